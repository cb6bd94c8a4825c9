import QtQuick
import Halcyte.Ui

// One tab-bar item: larger, cyan, with a dot and a pale background when selected.
Item {
    id: root
    property string icon
    property string label
    // Shown with the label in a tooltip on hover; none without one.
    property string shortcut
    property bool selected: false
    signal pressed()

    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selected: selected
    Accessible.onPressAction: root.pressed()
    Keys.onSpacePressed: root.pressed()
    Keys.onReturnPressed: root.pressed()

    property real t: selected ? 1 : 0
    Behavior on t { NumberAnimation { duration: 400; easing.type: Easing.OutBack; easing.overshoot: 1.4 } }

    Rectangle {
        anchors.centerIn: parent
        width: 54; height: 50; radius: 16
        color: Theme.withAlpha(Theme.cyan, 0.14)
        opacity: Math.max(0, Math.min(1, root.t))
        scale: 0.7 + 0.3 * root.t
        border.color: root.activeFocus ? Theme.cyan : "transparent"
    }
    Icon {
        id: glyph
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -4 * root.t
        name: root.icon
        size: 22 + 6 * root.t
        color: Theme.withAlpha(Theme.blend(Theme.onDark, Theme.cyan, root.t), 0.55 + 0.45 * root.t)
    }
    Rectangle {
        width: 5; height: 5; radius: 2.5
        color: Theme.cyan
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: glyph.bottom
        anchors.topMargin: 1
        opacity: Math.max(0, Math.min(1, root.t))
        scale: Math.max(0, root.t)
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: root.shortcut !== ""
        onClicked: root.pressed()
    }
    Tip {
        visible: mouse.containsMouse
        text: root.label + " (" + root.shortcut + ")"
    }
}
