import QtQuick
import Halcyte.Ui

// Pull-to-refresh for a list: dragging `view` down past its top by `distance` and letting go
// reports `refreshRequested`. A refresh icon in the gap above the first row fades in and turns
// as the list is pulled. Declare it inside the list and point `view` at the list.
Icon {
    id: root
    property Flickable view
    property real distance: 80
    property bool armed: false
    signal refreshRequested()
    readonly property real pulled: view ? view.originY - view.contentY : 0

    name: "refresh"
    size: 26
    color: Theme.primary
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    y: pulled - 40
    visible: pulled > 8
    opacity: Math.min(1, pulled / distance)
    rotation: 360 * Math.min(1, pulled / distance)

    Connections {
        target: root.view
        function onContentYChanged() {
            if (root.view.dragging && root.pulled > root.distance)
                root.armed = true
        }
        function onDraggingChanged() {
            if (!root.view.dragging && root.armed) {
                root.armed = false
                root.refreshRequested()
            }
        }
    }
}
