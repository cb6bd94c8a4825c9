import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// What a card search has found so far, with its progress ("n of N batches") and a way to stop
// it. The list is virtualised: a search that matches thousands of cards makes only the lines in
// view.
ColumnLayout {
    id: root
    property CardSearch search
    // A result was chosen: its batch opens at the card.
    signal openRequested(int row)
    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        BusyIndicator {
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            running: root.search !== null && root.search.running
            visible: running
        }
        Label {
            objectName: "cardSearchProgress"
            Layout.fillWidth: true
            text: root.search ? root.search.progressText : ""
            font.pixelSize: Theme.fontSmall
            color: Theme.bodyText
            opacity: 0.8
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        ActionButton {
            objectName: "cardSearchStop"
            visible: root.search !== null && root.search.running
            flat: true
            text: qsTr("إيقاف البحث")
            onClicked: root.search.stop()
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        Label {
            objectName: "cardSearchNothing"
            anchors.centerIn: parent
            width: parent.width
            visible: root.search !== null && !root.search.running && root.search.resultCount === 0
            text: qsTr("لا توجد كروت مطابقة")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontBodyLarge
            color: Theme.bodyText
            opacity: 0.7
            Accessible.name: text
        }
        ListView {
            id: list
            objectName: "cardSearchResults"
            anchors.fill: parent
            clip: true
            spacing: 8
            cacheBuffer: 400
            model: root.search ? root.search.results : null
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: qsTr("نتائج البحث")
            FocusInView { flickable: list }

            delegate: CardsSearchResultLine {
                required property int index
                required username
                required password
                required usernameOnly
                required status
                required plan
                required router
                required batchDate
                objectName: "cardSearchResult"
                width: ListView.view ? ListView.view.width : 0
                onOpenRequested: root.openRequested(index)
                onCopyRequested: withPassword => root.search.copyResult(index, withPassword)
            }
        }
    }
}
