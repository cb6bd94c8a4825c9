import QtQuick
import QtQuick.Controls
import Halcyte

// Placeholder page until this tab is built.
Page {
    property NoticeCenter notices
    property var navigator
    background: Rectangle { color: Theme.screenBackground }
}
