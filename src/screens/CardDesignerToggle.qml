import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte

// One display option: its label across the row and a switch at the end.
RowLayout {
    id: root
    property string label
    property bool checked: false
    signal toggled(bool value)
    spacing: 12

    Label {
        Layout.fillWidth: true
        text: root.label
        horizontalAlignment: Text.AlignLeft
        font.family: Fonts.cairo
        font.pixelSize: 14
        color: "white"
        wrapMode: Text.Wrap
        Accessible.ignored: true
        MouseArea { anchors.fill: parent; onClicked: root.toggled(!root.checked) }
    }
    Switch {
        objectName: "switch"
        checked: root.checked
        onToggled: root.toggled(checked)
        Material.accent: Theme.cyan
        Accessible.name: root.label
        Accessible.onPressAction: root.toggled(!root.checked)
    }
}
