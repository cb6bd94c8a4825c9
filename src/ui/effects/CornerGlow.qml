import QtQuick
import Qt5Compat.GraphicalEffects

// A glow around a rectangle with rounded corners, drawn without a source: the item is the
// rectangle, `glowRadius` how far the glow reaches past it, `spread` how much of it keeps its
// full strength, `cornerRadius` the corners' roundness (the rectangle's own plus the glow's).
RectangularGlow {
    Accessible.ignored: true
}
