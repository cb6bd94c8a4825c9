import QtQuick
import Qt5Compat.GraphicalEffects

// `source` cut to a rectangle with corners rounded by `radius`, the size of this item; also as
// an item's `layer.effect`, which rounds that item's corners.
OpacityMask {
    id: root
    property real radius: 0
    maskSource: Rectangle { width: root.width; height: root.height; radius: root.radius }
}
