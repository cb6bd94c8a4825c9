import QtQuick

// Fades its content in while it moves into place from (dx, dy), once.
// - `delay`: how long after being made it starts (ms);
// - `startAt`: instead, the clock time it starts at (ms since the epoch). A row of a list made again
//   later by scrolling keeps that schedule: once its time has passed it shows at once rather than
//   playing the entrance a second time;
// - `animate` false: the content is simply there;
// - a change of `round` plays the entrance again, as if the content had just been made.
Item {
    id: root
    property int delay: 0
    property real startAt: 0
    property int duration: 800
    property real dx: 0
    property real dy: 30
    property bool animate: true
    property int round: 0
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    // Read once, when the entrance is made: a clock is no binding.
    readonly property real _wait: startAt > 0 ? startAt - Date.now() : delay
    readonly property bool _over: !animate || _wait + duration <= 0

    onRoundChanged: {
        if (!animate)
            return
        entrance.stop()
        holder.opacity = 0
        shift.x = dx
        shift.y = dy
        entrance.start()
    }

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: root._over ? 1 : 0
        transform: Translate { id: shift; x: root._over ? 0 : root.dx; y: root._over ? 0 : root.dy }
    }
    SequentialAnimation {
        id: entrance
        running: !root._over
        PauseAnimation { duration: Math.max(0, root._wait) }
        ParallelAnimation {
            NumberAnimation { target: holder; property: "opacity"; to: 1; duration: root.duration; easing.type: Easing.OutCubic }
            NumberAnimation { target: shift; property: "x"; to: 0; duration: root.duration; easing.type: Easing.OutCubic }
            NumberAnimation { target: shift; property: "y"; to: 0; duration: root.duration; easing.type: Easing.OutCubic }
        }
    }
}
