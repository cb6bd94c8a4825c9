import QtQuick
import Qt5Compat.GraphicalEffects

// A gradient from `start` to `end` (points in this item) filling the item or, with `source`,
// the source's shape.
LinearGradient {
    Accessible.ignored: true
}
