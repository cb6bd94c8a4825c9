import QtQuick
import Halcyte.Ui

// One colour choice: a circle of the colour, ringed in white with a check mark while chosen.
Pressable {
    id: root
    property color swatch: "white"
    property bool current: false
    implicitWidth: 50
    implicitHeight: 50
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: current

    background: Rectangle {
        radius: width / 2
        color: root.swatch
        border.width: root.current ? 3 : (root.visualFocus ? 2 : 0)
        border.color: root.current ? "white" : Theme.withAlpha(Theme.onDark, 0.6)
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            visible: root.current
            name: "check"
            size: 24
            color: "black"
        }
    }
}
