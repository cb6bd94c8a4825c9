import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The cards tab: a header with the printer and plus buttons over the list of batches. Its
// dialogs live here rather than in the rows, so that a refresh of the list (which makes every
// row anew) does not cut a PDF export short.
Page {
    id: root
    property NoticeCenter notices
    property var navigator
    readonly property alias backend: backend
    readonly property color cyan: Theme.accent
    readonly property color orange: Theme.orange
    // On an expanded window the batches stand in a list beside the cards of the one opened last.
    readonly property bool twoPanes: SizeClass.expanded
    readonly property bool hasList: !backend.loading && backend.batchCount > 0
    // A search has text: its results stand in place of the batch list (beside the cards pane on
    // a wide window). On a compact one, opening a result puts the list back until the operator
    // returns to the field.
    readonly property bool searching: backend.search.query !== ""
    property bool resultsShown: true
    readonly property bool resultsInView: root.hasList && root.searching
                                          && (root.twoPanes || root.resultsShown)
    background: Rectangle {
        color: Theme.screenBackground
        Behavior on color { ColorAnimation { duration: Theme.changeDuration } }
    }
    Accessible.name: qsTr("مجموعات الكروت")

    CardsTab {
        id: backend
        objectName: "cardsBackend"
        notices: root.notices
        onExportingPdfChanged: exportingPdf ? root.showProgress(pdfProgress) : progressDialog.close()
    }
    Component.onCompleted: backend.fetchBatches()
    Connections {
        target: backend
        function onCardRevealed(tile, card) {
            Qt.callLater(() => (root.twoPanes ? detailList : batchList).showCard(tile, card))
        }
    }
    Connections {
        target: backend.csvExport
        function onRunningChanged() {
            if (backend.csvExport.running) {
                csvProgressDialog.get().progress = backend.csvExport.progress
                csvProgressDialog.open()
            } else {
                csvProgressDialog.close()
            }
        }
    }
    function openFoundCard(row) {
        if (!root.twoPanes)
            root.resultsShown = false
        backend.openFoundCard(row)
    }
    Connections {
        target: backend.deleteQuestion
        function onOpenChanged() {
            if (backend.deleteQuestion.open)
                deleteDialog.open()
        }
    }

    CardsSheetPrinter {
        id: sheetPrinter
        objectName: "sheetPrinter"
        notices: root.notices
        onPreparingChanged: preparing ? root.showProgress(progress) : progressDialog.close()
    }

    function showProgress(progress) {
        progressDialog.get().progress = progress
        progressDialog.open()
    }

    function showGenerateCardsSheet() {
        const form = backend.showGenerateCardsSheet()
        const sheet = sheetComponent.createObject(root, { form: form })
        sheet.open()
    }

    // A fresh chooser each time: it loads the paired devices anew when it opens.
    function showPrinterDialog() {
        const dialog = printerComponent.createObject(root)
        // Connected to the object's own slot: no closure keeps a reference that outlives it.
        dialog.closed.connect(dialog.destroy)
        dialog.open()
    }

    function showPdfOptions(tile) {
        if (!tile)
            return
        const dialog = pdfDialog.get()
        dialog.batchNumber = tile.batchNumber
        dialog.tile = tile
        dialog.open()
    }

    Component {
        id: printerComponent
        PrinterSelectionDialogView {
            notices: root.notices
            blurSource: page
        }
    }
    Component {
        id: sheetComponent
        CardsGenerateSheet {
            id: sheet
            blurSource: page
            onClosed: {
                backend.releaseGenerateCardsForm(sheet.form)
                sheet.destroy()
            }
        }
    }

    // The list has no refresh button; F5 reloads it as pulling it down does (and, with nothing to
    // pull, tries again after a failed load).
    Shortcut {
        sequences: [StandardKey.Refresh]
        enabled: root.visible && !backend.loading
        onActivated: backend.fetchBatches()
    }
    Shortcut {
        sequences: [StandardKey.Find]
        enabled: root.visible && root.hasList
        onActivated: searchField.focusField()
    }
    Shortcut {
        sequence: StandardKey.New
        enabled: root.visible
        onActivated: root.showGenerateCardsSheet()
    }

    TabPage {
        id: page
        anchors.fill: parent
        title: qsTr("مجموعات الكروت")
        subtitle: qsTr("إدارة وتوليد كروت الواي فاي")
        slide: 60
        detail: Label {
            objectName: "connectedPrinterText"
            Layout.fillWidth: true
            text: ConnectedPrinter.summary
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            font.pixelSize: Theme.fontSmall
            color: ConnectedPrinter.connected ? root.orange : Theme.bodyText
            opacity: ConnectedPrinter.connected ? 1 : 0.55
            Accessible.name: ConnectedPrinter.summary
        }
        actions: Row {
            id: buttons
            spacing: 10
            IconButton {
                shape: "square"
                objectName: "printerButton"
                text: qsTr("اختيار الطابعة")
                iconName: "print"
                tint: root.orange
                onClicked: root.showPrinterDialog()
            }
            IconButton {
                shape: "square"
                objectName: "generateCardsButton"
                text: qsTr("إنشاء كروت جديدة")
                iconName: "add"
                tint: root.cyan
                shortcut: "Ctrl+N"
                onClicked: root.showGenerateCardsSheet()
            }
        }

        CardsSearchField {
            id: searchField
            Layout.fillWidth: true
            visible: root.hasList
            search: backend.search
            onEngaged: root.resultsShown = true
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "listLoading"
                anchors.centerIn: parent
                running: backend.loading
                visible: running
                Accessible.name: qsTr("جاري التحميل")
            }
            Label {
                objectName: "emptyText"
                anchors.centerIn: parent
                visible: !backend.loading && backend.batchCount === 0
                text: qsTr("لا توجد مجموعات حالياً.")
                font.pixelSize: Theme.fontBodyLarge
                color: Theme.bodyText
                opacity: 0.7
                Accessible.name: text
            }
            CardsBatchList {
                id: batchList
                objectName: "batchList"
                anchors.fill: parent
                visible: !root.twoPanes && root.hasList && !root.resultsInView
                model: backend.rows
                shownAt: backend.rowsShownAt
                onRefreshRequested: backend.fetchBatches()
                onShareRequested: tile => root.showPdfOptions(tile)
                onPrintRequested: tile => batchPrintDialog.get().show(tile)
            }
            CardsBatchList {
                id: masterList
                objectName: "batchMasterList"
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                // Half the width: whole titles beside a pane of cards that needs no more.
                width: Math.round((parent.width - 24) / 2)
                visible: root.twoPanes && root.hasList && !root.resultsInView
                model: backend.headerRows
                chosenTile: backend.chosen
                wholeTitles: true
                shownAt: backend.rowsShownAt
                onRefreshRequested: backend.fetchBatches()
                onShareRequested: tile => root.showPdfOptions(tile)
                onPrintRequested: tile => batchPrintDialog.get().show(tile)
            }
            CardsSearchResults {
                objectName: "cardSearchPane"
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: root.twoPanes ? masterList.width : parent.width
                visible: root.resultsInView
                search: backend.search
                onOpenRequested: row => root.openFoundCard(row)
            }
            CardsBatchList {
                id: detailList
                objectName: "batchDetailList"
                anchors.left: masterList.right
                anchors.leftMargin: 24
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                visible: root.twoPanes && root.hasList && backend.chosen !== null
                model: backend.chosenRows
                shownAt: backend.rowsShownAt
                onRefreshRequested: backend.fetchBatches()
                onShareRequested: tile => root.showPdfOptions(tile)
                onPrintRequested: tile => batchPrintDialog.get().show(tile)
            }
            Label {
                objectName: "noChosenBatch"
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: (masterList.width + 24) / 2
                visible: root.twoPanes && root.hasList && backend.chosen === null
                text: qsTr("اختر مجموعة لعرض كروتها")
                font.pixelSize: 15
                color: Theme.bodyText
                opacity: 0.7
                Accessible.name: text
            }
        }

        // Keeps the last row clear of the floating tab bar.
        Item { Layout.fillWidth: true; Layout.preferredHeight: 100 }
    }

    // The dialogs are made on first opening.
    LazyPopup {
        id: deleteDialog
        owner: root
        popup: ConfirmDialog {
            id: deleteDialogView
            objectName: "deleteDialog"
            title: qsTr("حذف المجموعة")
            message: qsTr("هل أنت متأكد من حذف هذه المجموعة بالكامل؟ لا يمكن التراجع عن هذا الإجراء.")
            //: Button: delete for good
            confirmText: qsTr("حذف")
            cancelText: qsTr("إلغاء")
            confirmColor: Theme.failure
            blurSource: page
            Material.background: Theme.surface
            header: Label {
                text: deleteDialogView.title
                padding: 20
                bottomPadding: 0
                horizontalAlignment: Text.AlignRight
                font.pixelSize: Theme.fontTitle
                font.weight: Font.Bold
                color: Theme.failure
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            onAnswered: yes => backend.deleteQuestion.answer(yes)
        }
    }

    LazyPopup {
        id: pdfDialog
        owner: root
        popup: CardsPdfDialog {
            objectName: "pdfDialog"
            property string batchNumber
            // The batch the dialog was opened for; gone (null) if the batch goes meanwhile.
            property BatchExpansionTile tile
            blurSource: page
            onCsvChosen: backend.csvExport.exportTile(tile)
            onChosen: (columns, rows) => backend.downloadPdf(batchNumber, columns, rows)
            onPrintChosen: (columns, rows) => sheetPrinter.printSheet(batchNumber, columns, rows)
        }
    }

    LazyPopup {
        id: batchPrintDialog
        owner: root
        popup: CardsBatchPrintDialog {
            objectName: "batchPrintDialog"
            notices: root.notices
            blurSource: page
        }
    }

    LazyPopup {
        id: csvProgressDialog
        owner: root
        popup: CardsCsvProgressDialog {
            objectName: "csvProgressDialog"
        }
    }

    LazyPopup {
        id: progressDialog
        owner: root
        popup: CardsProgressDialog {
            objectName: "pdfProgressDialog"
        }
    }
}
