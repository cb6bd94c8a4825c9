import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte

// A sheet that rises from the bottom over a dimmed, blurred page. Scrolls when its content does
// not fit. A tap outside or Escape closes it.
Popup {
    id: root
    property Item blurSource
    property real maxHeightRatio: 0.9
    default property alias sheetContent: column.data
    property alias sheetSpacing: column.spacing
    // What a screen reader announces when the sheet opens.
    property string title

    // A Popup takes no attached Accessible itself; its name goes on the item that shows it.
    Binding {
        target: root.background ? root.background.parent : null
        property: "Accessible.name"
        value: root.title
    }

    parent: Overlay.overlay
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Takes the keyboard on opening, so Tab stays inside and Escape reaches it.
    focus: true
    x: 0
    width: parent ? parent.width : 400
    height: Math.min(flick.contentHeight + topPadding + bottomPadding,
                     (parent ? parent.height : 800) * maxHeightRatio)
    y: (parent ? parent.height : 800) - height
    padding: 20
    topPadding: 28

    Overlay.modal: Item {
        Blur {
            anchors.fill: parent
            source: root.blurSource
            radius: 24
            visible: root.blurSource !== null
        }
        Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.45) }
    }

    // Both ends named: the exit leaves y below the window, so a reopening must say where to stop.
    enter: Transition { NumberAnimation { property: "y"; from: root.parent ? root.parent.height : 800; to: (root.parent ? root.parent.height : 800) - root.height; duration: 250; easing.type: Easing.OutCubic } }
    exit: Transition { NumberAnimation { property: "y"; to: root.parent ? root.parent.height : 800; duration: 200; easing.type: Easing.InCubic } }

    background: Rectangle {
        color: Theme.surface
        radius: 24
        Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 24; color: parent.color }
        Rectangle {
            width: 40; height: 4; radius: 2
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top; anchors.topMargin: 10
            color: Qt.rgba(0.5, 0.5, 0.5, 0.5)
        }
    }

    contentItem: Flickable {
        id: flick
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: column
            width: flick.width
            spacing: 14
        }
    }
}
