import QtQuick
import Qt5Compat.GraphicalEffects

// A wide blur of `source`, worked out at a fraction of the size and drawn scaled up. A soft blur
// has no detail a lower resolution could lose, and its textures then take a fraction of the
// memory. `radius` is in the item's own pixels. The source item is hidden; only the blur shows.
Item {
    id: root
    property Item source
    property real radius: 32
    // How many times smaller the blur is worked out.
    property int downscale: 4
    // Keep false for still content: the blur is then worked out once per change of the source.
    property bool live: true
    // Keeps the blurred result between frames, for a source that seldom changes.
    property bool cached: false

    ShaderEffectSource {
        id: shot
        width: root.width / root.downscale
        height: root.height / root.downscale
        sourceItem: root.source
        textureSize: Qt.size(Math.max(1, Math.ceil(width)), Math.max(1, Math.ceil(height)))
        hideSource: true
        live: root.live
        smooth: true
        visible: false
    }
    FastBlur {
        width: shot.width
        height: shot.height
        scale: root.downscale
        transformOrigin: Item.TopLeft
        smooth: true
        source: shot
        radius: root.radius / root.downscale
        cached: root.cached
    }
}
