import QtQuick
import QtQuick.Controls
import Halcyte

// A round icon-only button inside a batch row; `text` is what it does, for tooltips and screen
// readers.
ToolButton {
    id: root
    property string iconName
    property color tint: Theme.bodyText
    property real iconSize: 22
    focusPolicy: Qt.StrongFocus
    contentItem: Icon { name: root.iconName; size: root.iconSize; color: root.tint }
    display: AbstractButton.IconOnly
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: text
}
