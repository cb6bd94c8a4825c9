import QtQuick

// Fades its content in and slides it up into place once, after `delay` milliseconds.
Item {
    id: root
    property int delay: 0
    property int duration: 500
    property real distance: 30
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: 0
        transform: Translate { id: shift; y: root.distance }
    }
    SequentialAnimation {
        running: true
        PauseAnimation { duration: root.delay }
        ParallelAnimation {
            NumberAnimation { target: holder; property: "opacity"; to: 1; duration: root.duration; easing.type: Easing.OutCubic }
            NumberAnimation { target: shift; property: "y"; to: 0; duration: root.duration; easing.type: Easing.OutCubic }
        }
    }
}
