import QtQuick
import Qt5Compat.GraphicalEffects

// A frosted-glass panel: what lies behind it in `backdrop` shows through, blurred, under a pale
// tint and a thin light border.
Item {
    id: root
    property Item backdrop
    property real radius: 24
    property real blurRadius: 40
    property color tint: Qt.rgba(1, 1, 1, 0.08)
    property color borderColor: Qt.rgba(1, 1, 1, 0.18)
    default property alias content: inner.data

    // The blur is worked out at half the panel's size and drawn scaled up: it looks the same and
    // its textures take a quarter of the memory. The light border hides the softer rounded edge.
    readonly property int downscale: 2

    ShaderEffectSource {
        id: behind
        width: root.width / root.downscale
        height: root.height / root.downscale
        sourceItem: root.backdrop
        // mapToItem is not reactive: name the geometry so the rect follows layout changes.
        sourceRect: {
            if (!root.backdrop)
                return Qt.rect(0, 0, 0, 0)
            void (root.x + root.y + root.width + root.height + root.backdrop.width + root.backdrop.height)
            return root.mapToItem(root.backdrop, 0, 0, root.width, root.height)
        }
        textureSize: Qt.size(Math.max(1, Math.ceil(width)), Math.max(1, Math.ceil(height)))
        smooth: true
        visible: false
        live: true
        recursive: false
    }
    FastBlur {
        id: blur
        width: behind.width
        height: behind.height
        source: behind
        radius: root.blurRadius / root.downscale
        visible: false
    }
    Rectangle {
        id: mask
        width: behind.width
        height: behind.height
        radius: root.radius / root.downscale
        visible: false
    }
    OpacityMask {
        width: behind.width
        height: behind.height
        scale: root.downscale
        transformOrigin: Item.TopLeft
        smooth: true
        source: blur
        maskSource: mask
        visible: root.backdrop !== null
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.tint
        border.color: root.borderColor
        border.width: 1
    }
    Item {
        id: inner
        anchors.fill: parent
    }
}
