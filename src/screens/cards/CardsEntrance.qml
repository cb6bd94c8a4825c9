import QtQuick

// Fades its content in while it moves up into place, starting at the clock time `startAt`
// (ms since the epoch). A row made again later by scrolling keeps that schedule: once its time
// has passed it shows at once instead of playing the entrance a second time.
Item {
    id: root
    property real startAt: 0
    property int duration: 800
    property real dx: 0
    property real dy: 30
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    readonly property real _elapsed: Date.now() - startAt
    readonly property bool _done: _elapsed >= duration

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: root._done ? 1 : 0
        transform: Translate { id: shift; x: root._done ? 0 : root.dx; y: root._done ? 0 : root.dy }
    }
    SequentialAnimation {
        running: !root._done
        PauseAnimation { duration: Math.max(0, -root._elapsed) }
        ParallelAnimation {
            NumberAnimation { target: holder; property: "opacity"; to: 1; duration: root.duration; easing.type: Easing.OutCubic }
            NumberAnimation { target: shift; property: "x"; to: 0; duration: root.duration; easing.type: Easing.OutCubic }
            NumberAnimation { target: shift; property: "y"; to: 0; duration: root.duration; easing.type: Easing.OutCubic }
        }
    }
}
