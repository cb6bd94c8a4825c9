import QtQuick
import QtQuick.Controls
import Halcyte

// A circular header button: an icon on a faint disc of its own colour.
AbstractButton {
    id: root
    property string iconName
    property color tint: Theme.primary
    implicitWidth: 44
    implicitHeight: 44
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.down ? 0.28 : root.hovered ? 0.2 : 0.12)
        border.width: root.visualFocus ? 2 : 1
        border.color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.visualFocus ? 0.9 : 0.25)
        Behavior on color { ColorAnimation { duration: 120 } }
    }
    contentItem: Icon {
        name: root.iconName
        size: 22
        color: root.tint
    }
    // Its own tip rather than the shared attached one, which keeps the text it opened with: the
    // theme button's text changes under the pointer.
    ToolTip {
        objectName: "tip"
        visible: root.hovered
        delay: 600
        text: root.text
    }
}
