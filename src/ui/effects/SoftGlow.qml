import QtQuick

// A disc of `color` seen through a Gaussian blur of `sigma` points. The item has the disc's size;
// the soft edge spreads past it. The disc is blurred once into a texture (again when its colour
// or size changes), not every frame.
Item {
    id: root
    property color color: "white"
    property real sigma: 40
    readonly property real spread: 3 * sigma
    Accessible.ignored: true

    Item {
        id: disc
        anchors.fill: parent
        anchors.margins: -root.spread
        Rectangle {
            x: root.spread
            y: root.spread
            width: root.width
            height: root.height
            radius: width / 2
            color: root.color
        }
    }
    // The kit's blur of a radius r is as soft as a Gaussian of about r / 5.
    SoftBlur {
        id: blur
        anchors.fill: disc
        source: disc
        radius: 5 * root.sigma
        live: false
    }
    onColorChanged: blur.scheduleUpdate()
    onWidthChanged: blur.scheduleUpdate()
    onHeightChanged: blur.scheduleUpdate()
    onSigmaChanged: blur.scheduleUpdate()
}
