import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte

// One row of a drop-down's open list. Its text follows the same natural alignment as the closed
// box's value (Arabic to the right), it reads as a named list item to a screen reader, and it
// can be found by its place ("choice0", "choice1", ...).
ItemDelegate {
    id: row
    required property int index
    // The drop-down this row belongs to.
    property ComboBox box
    objectName: "choice" + index
    width: ListView.view ? ListView.view.width : implicitWidth
    text: box ? box.textAt(index) : ""
    highlighted: box !== null && box.highlightedIndex === index
    font: box ? box.font : Qt.application.font
    contentItem: Label {
        text: row.text
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        font: row.font
        color: row.box && row.index === row.box.currentIndex ? Theme.primary : Theme.bodyText
    }
    Accessible.role: Accessible.ListItem
    Accessible.name: text
    Accessible.selected: box !== null && box.currentIndex === index
    Accessible.onPressAction: clicked()
}
