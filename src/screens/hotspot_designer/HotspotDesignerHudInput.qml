import QtQuick
import QtQuick.Controls
import Halcyte.Ui

// An input box of the HUD page: a pale fill of the primary colour with two corner marks.
Rectangle {
    id: root
    property string text
    property color primary: Theme.cyan
    readonly property real mark: 5
    readonly property real line: 1.5
    implicitHeight: label.implicitHeight + 16
    color: Theme.withAlpha(primary, 0.1)

    Label {
        id: label
        anchors.centerIn: parent
        text: root.text
        font.family: Fonts.orbitron
        font.pixelSize: 9
        color: Theme.withAlpha(root.primary, 0.6)
        Accessible.name: text
    }
    // Top-left: along the top and down the left side.
    Rectangle { x: 0; y: 0; width: root.mark; height: root.line; color: root.primary }
    Rectangle { x: 0; y: 0; width: root.line; height: root.mark; color: root.primary }
    // Bottom-right: down the right side and along the bottom.
    Rectangle { x: root.width - root.line; y: root.height - root.mark; width: root.line; height: root.mark; color: root.primary }
    Rectangle { x: root.width - root.mark; y: root.height - root.line; width: root.mark; height: root.line; color: root.primary }
}
