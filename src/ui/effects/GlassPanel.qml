import QtQuick

// A frosted-glass panel: what lies behind it in `backdrop` shows through, blurred, under a pale
// tint and a thin light border.
Item {
    id: root
    property Item backdrop
    property real radius: 24
    property real blurRadius: 40
    property color tint: Qt.rgba(1, 1, 1, 0.08)
    property color borderColor: Qt.rgba(1, 1, 1, 0.18)
    default property alias content: inner.data

    Blur {
        anchors.fill: parent
        source: root.backdrop
        // mapToItem is not reactive: name the geometry so the rect follows layout changes.
        sourceRect: {
            if (!root.backdrop)
                return Qt.rect(0, 0, 0, 0)
            void (root.x + root.y + root.width + root.height + root.backdrop.width + root.backdrop.height)
            return root.mapToItem(root.backdrop, 0, 0, root.width, root.height)
        }
        radius: root.blurRadius
        cornerRadius: root.radius
        visible: root.backdrop !== null
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.tint
        border.color: root.borderColor
        border.width: 1
    }
    Item {
        id: inner
        anchors.fill: parent
    }
}
