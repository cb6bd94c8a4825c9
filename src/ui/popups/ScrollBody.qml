import QtQuick
import QtQuick.Controls

// The body of a sheet or dialog (or of a screen that must fit a short window): as tall as its
// content until the window is too short for it, then it scrolls, with its scroll bar shown for as
// long as there is more than fits. A control that takes the keyboard (Tab, a click, a field
// focused by the sheet) is scrolled into view.
Flickable {
    id: body
    default property alias content: column.data
    property alias spacing: column.spacing
    // What holds the content, for an item given to the body after it was made.
    readonly property alias contentColumn: column
    // Off while the popup is closed, so that its fields taking the keyboard move nothing.
    property bool keepsFocusInView: true
    // How far right of the body its scroll bar stands (in the popup's padding).
    property real barGap: 4
    // Room left above and below a control scrolled into view.
    property real revealMargin: 12
    readonly property bool overflows: contentHeight > height + 0.5

    implicitHeight: column.implicitHeight
    contentWidth: width
    contentHeight: column.implicitHeight
    clip: overflows
    boundsBehavior: Flickable.StopAtBounds

    ScrollBar.vertical: ScrollBar {
        parent: body.parent
        anchors.top: body.top
        anchors.bottom: body.bottom
        anchors.left: body.right
        anchors.leftMargin: body.barGap
        policy: body.overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }

    Column {
        id: column
        width: body.width
    }

    // Scrolls the least that brings `item` wholly into view, with the block of the body it
    // belongs to (a field with its caption, a row of fields) when that fits too.
    function reveal(item) {
        let shown = null
        let inside = item
        for (; inside && inside !== body.contentItem; inside = inside.parent) {
            if (inside.height > 0 && inside.height <= body.height - 2 * revealMargin)
                shown = inside
        }
        if (!inside || !shown || !overflows)
            return
        const top = shown.mapToItem(body.contentItem, 0, 0).y
        const bottom = top + shown.height
        if (top < contentY)
            contentY = Math.max(0, top - revealMargin)
        else if (bottom > contentY + height)
            contentY = Math.min(contentHeight - height, bottom - height + revealMargin)
    }

    Connections {
        target: body.keepsFocusInView ? body.Window.window : null
        function onActiveFocusItemChanged() {
            body.reveal(body.Window.window.activeFocusItem)
        }
    }
}
