import QtQuick

// `source` cut to this item's rectangle with corners rounded by `radius`; also as an item's
// `layer.effect`, which rounds that item's corners.
ShaderEffect {
    id: root
    property var source
    property real radius: 0
    // The shape, drawn as a rectangle is drawn, so that its edge is smoothed the same way.
    readonly property var maskSource: ShaderEffectSource {
        width: root.width
        height: root.height
        sourceItem: Rectangle { width: root.width; height: root.height; radius: root.radius }
    }
    fragmentShader: "qrc:/ui/shaders/mask.frag.qsb"
}
