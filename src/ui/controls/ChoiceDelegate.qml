import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte.Ui

// One row of a drop-down's open list. Its text follows the same natural alignment as the closed
// box's value (Arabic to the right), it reads as a named list item to a screen reader, and it
// can be found by its place ("choice0", "choice1", ...).
ItemDelegate {
    id: row
    // The row's place in the list and the drop-down it belongs to.
    required property int index
    readonly property int choiceIndex: index
    property ComboBox box
    // The fixed dark colours of a dark-painted drop-down.
    property bool dark: false
    objectName: "choice" + choiceIndex
    width: ListView.view ? ListView.view.width : implicitWidth
    text: box ? box.textAt(choiceIndex) : ""
    highlighted: box !== null && box.highlightedIndex === choiceIndex
    font: box ? box.font : Qt.application.font
    contentItem: Label {
        text: row.text
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        font: row.font
        color: row.box && row.choiceIndex === row.box.currentIndex ? (row.dark ? Theme.cyan : Theme.primary)
                                                                    : (row.dark ? Theme.onDark : Theme.bodyText)
    }
    Accessible.role: Accessible.ListItem
    Accessible.name: text
    Accessible.selected: box !== null && box.currentIndex === choiceIndex
    Accessible.onPressAction: if (enabled) clicked()
}
