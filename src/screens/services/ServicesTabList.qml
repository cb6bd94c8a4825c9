import QtQuick
import QtQuick.Controls
import Halcyte
import Halcyte.Ui

// The plan cards, one under another on a phone-shaped window and as a grid on a wide one;
// pulling the list down past its top reloads it.
GridView {
    id: root
    signal editRequested(int row)
    signal refreshRequested()

    // Card n fades in 100 ms × n after the list appears; a card created later by scrolling
    // keeps that schedule instead of waiting its whole delay again.
    readonly property real shownAt: Date.now()

    readonly property real spacing: 12
    readonly property int columns: SizeClass.wide ? Math.max(1, Math.floor((width + spacing) / 400)) : 1
    clip: true
    // Whole points: the view fits as many cells as wholly fit its width.
    cellWidth: Math.floor(width / columns)
    cellHeight: 92 + spacing
    boundsBehavior: Flickable.DragAndOvershootBounds
    ScrollBar.vertical: ScrollBar {}
    Accessible.role: Accessible.List
    Accessible.name: qsTr("الباقات")
    // The floating tab bar covers the bottom of the tab; the last card must scroll clear of it.
    footer: Item { width: 1; height: 110 }

    PullToRefresh {
        view: root
        onRefreshRequested: root.refreshRequested()
    }

    delegate: Entrance {
        id: slot
        required property int index
        required property string title
        required property string validity
        required property string price
        required property bool named
        width: root.columns > 1 ? root.cellWidth - root.spacing : root.cellWidth
        height: card.implicitHeight
        dx: 50
        dy: 0
        delay: Math.max(0, 100 * index - (Date.now() - root.shownAt))

        ServicesTabCard {
            id: card
            width: slot.width
            height: implicitHeight
            title: slot.title
            validity: slot.validity
            price: slot.price
            named: slot.named
            onEditRequested: root.editRequested(slot.index)
            onEditFocused: root.positionViewAtIndex(slot.index, GridView.Contain)
        }
    }
}
