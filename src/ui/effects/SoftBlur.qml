import QtQuick

// A wide blur of `source`, in its place: the source item is hidden; only the blur shows.
// `radius` is in the item's own pixels.
Blur {
    hideSource: true
}
