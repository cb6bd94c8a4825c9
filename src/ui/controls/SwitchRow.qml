import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte.Ui

// A label and a switch (with `tick`, a tick box) that turn together: a press on the label turns
// it as a press on the switch does, and either reports `toggled` with the new value. The switch
// carries the label as its name for screen readers; the label itself is not read. `checked`
// follows the caller's value again after every turn, so a value the caller refuses springs back.
// The switch is found by `indicatorName`, the label as "toggleLabel".
RowLayout {
    id: root
    property string text
    property bool checked: false
    property bool tick: false
    // The label wraps onto more lines instead of ending in an ellipsis.
    property bool wrap: false
    property color textColor: Theme.bodyText
    property int textAlignment: Text.AlignRight
    property alias font: caption.font
    property string indicatorName: "switch"
    readonly property Item indicator: tick ? tickBox : toggleSwitch
    signal toggled(bool value)
    spacing: 12

    function turn(value) {
        root.toggled(value)
        toggleSwitch.checked = Qt.binding(() => root.checked)
        tickBox.checked = Qt.binding(() => root.checked)
    }

    Label {
        id: caption
        objectName: "toggleLabel"
        Layout.fillWidth: true
        text: root.text
        color: root.textColor
        horizontalAlignment: root.textAlignment
        wrapMode: root.wrap ? Text.Wrap : Text.NoWrap
        elide: root.wrap ? Text.ElideNone : Text.ElideRight
        Accessible.ignored: true
        MouseArea {
            anchors.fill: parent
            enabled: root.enabled
            onClicked: root.turn(!root.checked)
        }
    }
    ToggleSwitch {
        id: toggleSwitch
        objectName: root.tick ? "" : root.indicatorName
        visible: !root.tick
        checked: root.checked
        onToggled: root.turn(checked)
        Accessible.name: root.text
    }
    TickBox {
        id: tickBox
        objectName: root.tick ? root.indicatorName : ""
        visible: root.tick
        checked: root.checked
        onToggled: root.turn(checked)
        Accessible.name: root.text
    }
}
