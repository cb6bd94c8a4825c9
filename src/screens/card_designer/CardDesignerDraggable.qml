import QtQuick
import Halcyte.Ui

// One element of the custom-image layout in its small box, placed at its position's share of
// the card and moved by the pointer. It reports each movement; the owner stores the new position
// and the box follows through `position`.
Rectangle {
    id: box
    property point position: Qt.point(0, 0)
    property real cardWidth: 280
    property real cardHeight: 160
    property string elementName
    default property alias content: inner.data
    signal panned(real dx, real dy)

    x: position.x * cardWidth
    y: position.y * cardHeight
    width: inner.childrenRect.width + 8
    height: inner.childrenRect.height + 4
    radius: 4
    color: Theme.withAlpha(Theme.shadow, 0.2)
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? Theme.cyan : Theme.withAlpha(Theme.onDark, 0.3)

    activeFocusOnTab: true
    Accessible.role: Accessible.Grip
    Accessible.name: elementName
    Accessible.description: qsTr("اسحب العنصر أو حركه بالأسهم")

    // Arrow keys move by one hundredth of the card, through the same path as the pointer.
    Keys.onLeftPressed: panned(-cardWidth / 100, 0)
    Keys.onRightPressed: panned(cardWidth / 100, 0)
    Keys.onUpPressed: panned(0, -cardHeight / 100)
    Keys.onDownPressed: panned(0, cardHeight / 100)

    Item {
        id: inner
        x: 4
        y: 2
        width: childrenRect.width
        height: childrenRect.height
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        // The form scrolls; a drag that starts on the element belongs to the element.
        preventStealing: true
        cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        // Tracked in the card's coordinates: the box itself moves under the pointer.
        property point last
        onPressed: mouse => last = mapToItem(box.parent, mouse.x, mouse.y)
        onPositionChanged: mouse => {
            const now = mapToItem(box.parent, mouse.x, mouse.y)
            const dx = now.x - last.x
            const dy = now.y - last.y
            last = now
            if (dx !== 0 || dy !== 0)
                box.panned(dx, dy)
        }
    }
}
