import QtQuick
import QtQuick.Controls
import Halcyte

// Placeholder full screen until this designer is built.
Page {
    property NoticeCenter notices
    property var navigator
    background: Rectangle { color: "#0F2027" }
}
