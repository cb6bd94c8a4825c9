import QtQuick
import QtQuick.Controls
import Halcyte.Ui

// One template tile: its symbol above its name, lit in the primary colour while current.
Pressable {
    id: root
    property string iconName
    property bool current: false
    property color primary: Theme.cyan
    implicitWidth: 110
    implicitHeight: 90
    checkable: false
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: current

    background: Rectangle {
        radius: 20
        color: root.current ? Theme.withAlpha(root.primary, 0.2)
                            : Theme.withAlpha(Theme.onDark, 0.03)
        border.width: root.visualFocus ? 2 : 1
        border.color: root.current ? root.primary
                                   : (root.visualFocus ? Theme.withAlpha(Theme.onDark, 0.6) : Theme.withAlpha(Theme.onDark, 0.05))
        Behavior on color { ColorAnimation { duration: 300 } }
        Behavior on border.color { ColorAnimation { duration: 300 } }
    }
    contentItem: Column {
        spacing: 6
        topPadding: (root.availableHeight - implicitHeight) / 2
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.iconName
            size: 28
            color: root.current ? root.primary : Theme.withAlpha(Theme.onDark, 0.38)
            Behavior on color { ColorAnimation { duration: 300 } }
        }
        Label {
            width: parent.width
            text: root.text
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Fonts.tajawal
            font.pixelSize: Theme.fontTiny
            font.bold: root.current
            color: root.current ? "white" : Theme.withAlpha(Theme.onDark, 0.6)
            Behavior on color { ColorAnimation { duration: 300 } }
            Accessible.ignored: true
        }
    }
}
