import QtQuick

// A Gaussian blur of `source` (of `sourceRect` inside it, when set), filling this item. It is
// worked out in two passes on a copy a few times smaller than the item and drawn scaled up: a
// soft picture has no detail the smaller copy could lose, and its textures stay small.
// `radius` is in this item's pixels; `cornerRadius` rounds the blurred picture's corners.
Item {
    id: root
    property Item source
    property rect sourceRect: Qt.rect(0, 0, 0, 0)
    property real radius: 24
    property real cornerRadius: 0
    // False for still content: the copy is then taken again only when asked to.
    property bool live: true
    property bool hideSource: false

    // The kernel spans four texels of the small copy each way, half the radius: as soft as the
    // usual fast blur of that radius. Past sixteen times smaller the taps are spread instead.
    readonly property real downscale: Math.max(1, Math.min(16, radius / 8))
    readonly property real spread: radius / (8 * downscale)
    readonly property int smallWidth: Math.max(1, Math.ceil(width / downscale))
    readonly property int smallHeight: Math.max(1, Math.ceil(height / downscale))
    readonly property url shader: "qrc:/ui/shaders/blur.frag.qsb"

    // Takes a fresh copy of a still source.
    function scheduleUpdate() { copy.scheduleUpdate() }

    ShaderEffectSource {
        id: copy
        width: root.smallWidth
        height: root.smallHeight
        sourceItem: root.source
        sourceRect: root.sourceRect
        textureSize: Qt.size(root.smallWidth, root.smallHeight)
        live: root.live
        hideSource: root.hideSource
        smooth: true
        visible: false
    }
    ShaderEffect {
        id: across
        width: root.smallWidth
        height: root.smallHeight
        visible: false
        property var source: copy
        property point texelStep: Qt.point(root.spread / root.smallWidth, 0)
        property size itemSize: Qt.size(width, height)
        property real cornerRadius: 0
        fragmentShader: root.shader
    }
    ShaderEffectSource {
        id: acrossCopy
        width: root.smallWidth
        height: root.smallHeight
        sourceItem: across
        textureSize: Qt.size(root.smallWidth, root.smallHeight)
        hideSource: true
        smooth: true
        visible: false
    }
    // Without rounded corners the second pass is worked out small too and drawn scaled up: each
    // frame then costs one filtered read per pixel, and the passes run again only when the
    // source changes.
    ShaderEffect {
        id: down
        width: root.smallWidth
        height: root.smallHeight
        visible: false
        property var source: acrossCopy
        property point texelStep: Qt.point(0, root.spread / root.smallHeight)
        property size itemSize: Qt.size(width, height)
        property real cornerRadius: 0
        fragmentShader: root.shader
    }
    ShaderEffectSource {
        anchors.fill: parent
        visible: root.cornerRadius <= 0
        sourceItem: visible ? down : null
        textureSize: Qt.size(root.smallWidth, root.smallHeight)
        hideSource: true
        smooth: true
    }
    // With rounded corners it runs at full size, so that the corners stay sharp.
    ShaderEffect {
        anchors.fill: parent
        visible: root.cornerRadius > 0
        property var source: acrossCopy
        property point texelStep: Qt.point(0, root.spread / root.smallHeight)
        property size itemSize: Qt.size(width, height)
        property real cornerRadius: root.cornerRadius
        fragmentShader: root.shader
    }
}
