import QtQuick

// The dashboard's entrance: its content fades in while sliding from (dx, dy) into place, once,
// after `delay`. With `animate` false the content is simply there. A change of `round` plays the
// entrance again, as if the content had just been made.
Item {
    id: root
    property int delay: 0
    property int duration: 800
    property real dx: 0
    property real dy: 30
    property bool animate: true
    property int round: 0
    onRoundChanged: {
        if (!animate)
            return
        entrance.stop()
        holder.opacity = 0
        shift.x = dx
        shift.y = dy
        entrance.start()
    }
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: root.animate ? 0 : 1
        transform: Translate { id: shift; x: root.animate ? root.dx : 0; y: root.animate ? root.dy : 0 }
    }
    SequentialAnimation {
        id: entrance
        running: root.animate
        PauseAnimation { duration: root.delay }
        ParallelAnimation {
            NumberAnimation { target: holder; property: "opacity"; to: 1; duration: root.duration; easing.type: Easing.OutCubic }
            NumberAnimation { target: shift; property: "x"; to: 0; duration: root.duration; easing.type: Easing.OutCubic }
            NumberAnimation { target: shift; property: "y"; to: 0; duration: root.duration; easing.type: Easing.OutCubic }
        }
    }
}
