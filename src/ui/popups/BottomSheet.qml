import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte.Ui

// A sheet that rises from the bottom over a dimmed, blurred page. It never grows past the
// window: its body scrolls when it does not fit, while its action row (`footer`) stays in view
// at the bottom. A tap outside, Escape or dragging it down by its top closes it.
Popup {
    id: root
    property Item blurSource
    property real maxHeightRatio: 0.9
    default property alias sheetContent: body.content
    property alias sheetSpacing: body.spacing
    // The action row, below the body, always in view; its items span it (`width: parent.width`).
    property alias footer: actionRow.data
    // What a screen reader announces when the sheet opens.
    property string title
    // How far the sheet is lowered below its resting place, as a share of its height: 1 while it
    // is hidden, 0 when it rests. The transitions and the drag move this, never `y`, so that `y`
    // stays bound to the height: a sheet whose content grows after it opened still rises fully.
    property real lowered: 0
    // The drag-to-close gesture's current offset in pixels.
    property real dragOffset: 0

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
    // Full width on a phone-shaped window; on a wider one at most 640, centred at the bottom edge.
    width: parent ? Math.min(parent.width, SizeClass.sheetMaxWidth) : 400
    x: parent ? (parent.width - width) / 2 : 0
    height: Math.min(body.contentHeight + actionRow.room + topPadding + bottomPadding,
                     (parent ? parent.height : 800) * maxHeightRatio)
    y: (parent ? parent.height : 800) - height + lowered * height + dragOffset
    padding: 20
    topPadding: 28

    onAboutToShow: dragOffset = 0

    Overlay.modal: BlurredBackdrop { source: root.blurSource }

    enter: Transition { NumberAnimation { property: "lowered"; from: 1; to: 0; duration: 250; easing.type: Easing.OutCubic } }
    exit: Transition { NumberAnimation { property: "lowered"; from: 0; to: 1; duration: 200; easing.type: Easing.InCubic } }

    NumberAnimation {
        id: settle
        target: root
        property: "dragOffset"
        to: 0
        duration: 150
        easing.type: Easing.OutCubic
    }

    background: Rectangle {
        color: Theme.surface
        radius: 24
        Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 24; color: parent.color }
        Rectangle {
            width: 40; height: 4; radius: 2
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top; anchors.topMargin: 10
            color: Theme.withAlpha(Theme.neutral, 0.5)
        }
        // The strip above the content, handle included, drags the sheet down; let go past a
        // quarter of its height (or flung down) it closes, else it settles back.
        Item {
            objectName: "sheetDragArea"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: root.topPadding
            DragHandler {
                id: drag
                target: null
                xAxis.enabled: false
                onActiveChanged: {
                    if (active) {
                        settle.stop()
                        return
                    }
                    if (root.dragOffset > root.height / 4 || centroid.velocity.y > 800)
                        root.close()
                    else
                        settle.start()
                }
                onTranslationChanged: if (active) root.dragOffset = Math.max(0, translation.y)
            }
        }
    }

    contentItem: Item {
        ScrollBody {
            id: body
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: actionRow.top
            anchors.bottomMargin: actionRow.room - actionRow.height
            keepsFocusInView: root.opened
            barGap: (root.rightPadding - 8) / 2
            spacing: 14
        }
        // A hairline over the action row while the body scrolls beneath it.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: actionRow.top
            anchors.bottomMargin: (actionRow.room - actionRow.height) / 2
            height: 1
            visible: body.overflows && actionRow.height > 0
            color: Theme.bodyText
            opacity: 0.15
        }
        Column {
            id: actionRow
            // Its height and the gap above it, nothing while it is empty or hidden.
            readonly property real room: height > 0 ? height + body.spacing : 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: 8
        }
    }
}
