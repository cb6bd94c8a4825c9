import QtQuick
import QtQuick.Controls
import Halcyte
import Halcyte.Ui

// The batches and the cards of the open ones, as one virtualised list. Pulling it down past its
// top reloads the batches.
ListView {
    id: root
    property real shownAt: Date.now()
    // The batch whose cards stand beside this list, marked in it; none in a single list.
    property BatchExpansionTile chosenTile: null
    // Titles take up to two lines before they are cut (the list beside the cards pane).
    property bool wholeTitles: false
    signal refreshRequested()
    signal shareRequested(BatchExpansionTile tile)
    signal printRequested(BatchExpansionTile tile)
    // The card line of `card` in `tile` is in view: it takes the keyboard.
    signal cardShown(BatchExpansionTile tile, int card)


    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds
    cacheBuffer: 400
    ScrollBar.vertical: ScrollBar {}
    Accessible.role: Accessible.List
    Accessible.name: qsTr("مجموعات الكروت")

    // Tab moving past the rows in view scrolls the list to the focused control.
    FocusInView { flickable: root }

    // Brings the card `card` of `tile` to the middle of the list and gives it the keyboard.
    function showCard(tile, card) {
        const row = root.model ? root.model.rowOfCard(tile, card) : -1
        if (row < 0)
            return
        root.positionViewAtIndex(row, ListView.Center)
        root.cardShown(tile, card)
    }

    PullToRefresh {
        view: root
        onRefreshRequested: root.refreshRequested()
    }

    delegate: Item {
        id: row
        required property int kind
        required property BatchExpansionTile tile
        required property int batchIndex
        required property int cardIndex
        required property string username
        required property string status
        required property bool lastInBatch
        readonly property bool isHeader: kind === BatchRowsModel.Header
        readonly property real gap: isHeader && batchIndex > 0 ? 12 : 0
        Connections {
            target: root
            function onCardShown(tile, card) {
                const line = loader.item as Item
                if (row.kind === BatchRowsModel.Card && row.tile === tile && row.cardIndex === card
                        && line)
                    line.forceActiveFocus()
            }
        }
        width: ListView.view ? ListView.view.width : 0
        height: gap + (loader.item ? loader.item.implicitHeight : 0)

        Loader {
            id: loader
            y: row.gap
            width: row.width
            height: item ? item.implicitHeight : 0
            sourceComponent: row.kind === BatchRowsModel.Header ? headerComponent
                           : row.kind === BatchRowsModel.Card ? cardComponent
                           : row.kind === BatchRowsModel.More ? moreComponent
                           : progressComponent
        }

        Component {
            id: headerComponent
            Entrance {
                implicitHeight: header.implicitHeight
                startAt: root.shownAt + 100 * row.batchIndex
                CardsBatchHeader {
                    id: header
                    objectName: "batchHeader"
                    width: parent.width
                    height: implicitHeight
                    tile: row.tile
                    lastInBatch: row.lastInBatch
                    chosen: root.chosenTile !== null && row.tile === root.chosenTile
                    titleLines: root.wholeTitles ? 2 : 1
                    onShareRequested: root.shareRequested(row.tile)
                    onPrintRequested: root.printRequested(row.tile)
                }
            }
        }
        Component {
            id: cardComponent
            CardsCardLine {
                tile: row.tile
                cardIndex: row.cardIndex
                username: row.username
                status: row.status
                lastInBatch: row.lastInBatch
            }
        }
        Component {
            id: moreComponent
            CardsMoreRow { tile: row.tile; lastInBatch: row.lastInBatch }
        }
        Component {
            id: progressComponent
            CardsProgressRow { lastInBatch: row.lastInBatch }
        }
    }
}
