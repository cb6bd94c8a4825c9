import QtQuick
import QtQuick.Controls
import Halcyte

// A square, tinted icon button of the cards tab's header.
AbstractButton {
    id: root
    property string iconName
    property color tint: Theme.cyan
    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    ToolTip.visible: hovered
    ToolTip.text: text

    background: Rectangle {
        radius: 14
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.down ? 0.3 : (root.hovered ? 0.22 : 0.15))
        border.width: root.visualFocus ? 2 : 1
        border.color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.visualFocus ? 0.9 : 0.35)
    }
    contentItem: Icon { name: root.iconName; size: 26; color: root.tint }
}
