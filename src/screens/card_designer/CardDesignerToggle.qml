import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte

// One display option: its label across the row and a switch at the end. The row has one fixed
// height and centres both on it; the label does not wrap, so its height cannot go stale when the
// window is resized and spill over the neighbouring options.
Item {
    id: root
    property string label
    property bool checked: false
    signal toggled(bool value)
    implicitHeight: Math.max(knob.implicitHeight, caption.implicitHeight)
    implicitWidth: caption.implicitWidth + 12 + knob.implicitWidth

    // A press anywhere on the row beside the switch turns it too.
    MouseArea {
        anchors.fill: parent
        onClicked: root.toggled(!root.checked)
        Label {
            id: caption
            objectName: "toggleLabel"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.rightMargin: knob.width + 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            font.family: Fonts.cairo
            font.pixelSize: Theme.fontBody
            color: "white"
            Accessible.ignored: true
        }
    }
    ToggleSwitch {
        id: knob
        objectName: "switch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        checked: root.checked
        onToggled: root.toggled(checked)
        Material.accent: Theme.cyan
        Accessible.name: root.label
    }
}
