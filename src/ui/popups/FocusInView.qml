import QtQuick

// Keeps the control the keyboard moves to (Tab, Shift+Tab) in view on a scrolling page or list:
// the page scrolls the least that shows it whole, with room left above and below it (for what
// floats over the page's edge, such as the tab bar). Focus given back to a control another way,
// as when a dialog closes, moves nothing.
//
//     FocusInView { flickable: list; roomBelow: 110 }
Item {
    id: keeper
    property Flickable flickable
    property real roomAbove: 12
    property real roomBelow: 12

    function reveal(item) {
        const view = keeper.flickable
        if (!view || !item || !item.visible || (item.focusReason !== undefined
                && item.focusReason !== Qt.TabFocusReason && item.focusReason !== Qt.BacktabFocusReason))
            return
        let inside = false
        for (let p = item; p && !inside; p = p.parent)
            inside = p === view.contentItem
        if (!inside)
            return
        const top = item.mapToItem(view.contentItem, 0, 0).y
        const bottom = top + item.height
        let y = view.contentY
        if (top - roomAbove < y)
            y = top - roomAbove
        else if (bottom + roomBelow > y + view.height)
            y = bottom + roomBelow - view.height
        const lowest = view.originY + view.contentHeight + view.bottomMargin - view.height
        y = Math.max(view.originY - view.topMargin, Math.min(y, Math.max(view.originY - view.topMargin, lowest)))
        if (y !== view.contentY)
            view.contentY = y
    }

    Connections {
        target: keeper.flickable && keeper.flickable.visible ? keeper.Window.window : null
        function onActiveFocusItemChanged() { keeper.reveal(keeper.Window.window.activeFocusItem) }
    }
}
