import QtQuick
import Halcyte.Ui

// A disc of `color` seen through a Gaussian blur of `sigma` points. The item has the disc's size;
// the soft edge spreads past it. Drawn once per colour, not blurred every frame.
Item {
    id: root
    property color color: Theme.cyan
    property real sigma: 40
    readonly property real spread: 3 * sigma
    Accessible.ignored: true

    // Strength of the blurred disc at distance r from its centre, 0 to 1: the disc convolved with
    // the Gaussian, integrated numerically once.
    function profile(radius, sigma, steps) {
        const stops = []
        const outer = radius + 3 * sigma
        const rings = 48, turns = 48
        for (let i = 0; i <= steps; ++i) {
            const r = outer * i / steps
            let sum = 0
            for (let a = 0; a < rings; ++a) {
                const rho = radius * (a + 0.5) / rings
                for (let b = 0; b < turns; ++b) {
                    const theta = 2 * Math.PI * (b + 0.5) / turns
                    const d2 = rho * rho + r * r - 2 * rho * r * Math.cos(theta)
                    sum += rho * Math.exp(-d2 / (2 * sigma * sigma))
                }
            }
            const value = sum * (radius / rings) * (2 * Math.PI / turns) / (2 * Math.PI * sigma * sigma)
            stops.push({ at: i / steps, value: Math.min(1, value) })
        }
        return stops
    }
    readonly property var stops: width > 0 && sigma > 0 ? profile(width / 2, sigma, 16) : []

    Canvas {
        id: canvas
        anchors.fill: parent
        anchors.margins: -root.spread
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const cx = width / 2, cy = height / 2
            const gradient = ctx.createRadialGradient(cx, cy, 0, cx, cy, Math.min(cx, cy))
            const c = root.color
            for (const stop of root.stops)
                gradient.addColorStop(stop.at, Theme.withAlpha(c, c.a * stop.value))
            ctx.fillStyle = gradient
            ctx.fillRect(0, 0, width, height)
        }
    }
    onColorChanged: canvas.requestPaint()
    onStopsChanged: canvas.requestPaint()
}
