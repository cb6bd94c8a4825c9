import QtQuick
import Qt5Compat.GraphicalEffects

// A soft shadow of `source` in `color`, `radius` wide and moved by `horizontalOffset` and
// `verticalOffset` (with no offset, a glow around the source's shape); also as an item's
// `layer.effect`. `samples` is the blur's number of taps, about twice the radius plus one.
DropShadow {
    Accessible.ignored: true
}
