import QtQuick
import Halcyte.Ui

// One slice of a batch's rounded card: the header rounds the top, the batch's last row the
// bottom, rows in between are square.
Item {
    id: root
    property bool roundTop: false
    property bool roundBottom: false
    property real radius: 16
    property color color: Theme.rowSurface

    Rectangle {
        anchors.fill: parent
        radius: (root.roundTop || root.roundBottom) ? root.radius : 0
        color: root.color
    }
    Rectangle {
        visible: !root.roundTop && root.roundBottom
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: Math.min(root.radius, parent.height)
        color: root.color
    }
    Rectangle {
        visible: root.roundTop && !root.roundBottom
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: Math.min(root.radius, parent.height)
        color: root.color
    }
}
