import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte
import Halcyte.Ui

// Below an open batch's cards while the server has more of them.
Item {
    id: root
    property BatchExpansionTile tile
    property bool lastInBatch: true
    readonly property bool busy: tile ? tile.loading : false
    implicitHeight: 52

    CardsRowBackground {
        anchors.fill: parent
        roundBottom: root.lastInBatch
    }
    ActionButton {
        id: more
        objectName: "moreButton"
        anchors.centerIn: parent
        flat: true
        text: qsTr("عرض المزيد..")
        Material.foreground: Theme.accent
        onClicked: if (root.tile) root.tile.fetchCards()
        contentItem: Item {
            implicitWidth: moreLabel.implicitWidth
            implicitHeight: moreLabel.implicitHeight
            Label {
                id: moreLabel
                anchors.centerIn: parent
                visible: !root.busy
                text: more.text
                font: more.font
                color: more.Material.foreground
            }
            BusyIndicator {
                anchors.centerIn: parent
                width: 22; height: 22
                running: root.busy
                visible: running
            }
        }
    }
}
