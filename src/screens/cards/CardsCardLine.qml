import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// One voucher card of an open batch: its user name, a print button and its status.
Item {
    id: root
    property BatchExpansionTile tile
    property int cardIndex: -1
    property string username
    property string status
    property bool lastInBatch: false
    implicitHeight: 52

    CardsRowBackground {
        anchors.fill: parent
        roundBottom: root.lastInBatch
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 16; rightMargin: 16 }
        height: 1
        color: Theme.bodyText
        opacity: 0.08
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.rightMargin: 14
        spacing: 10

        Icon { name: "qr_code_2"; size: 22; color: Theme.bodyText; opacity: 0.6 }
        Label {
            Layout.fillWidth: true
            text: root.username
            font.family: Fonts.outfit
            font.pixelSize: Theme.fontSubtitle
            font.weight: Font.DemiBold
            color: Theme.bodyText
            elide: Text.ElideRight
            Accessible.name: text
        }
        IconButton {
            objectName: "printButton"
            text: qsTr("طباعة الكرت %1").arg(root.username)
            iconName: "print"
            tint: Theme.orange
            onClicked: if (root.tile) root.tile.printCard(root.cardIndex)
        }
        // The chip keeps one width whatever the status says, so the print buttons of all lines
        // stand in one column.
        TextMetrics {
            id: widestStatus
            font: statusLabel.font
            text: "EXPIRED"
        }
        Rectangle {
            Layout.preferredHeight: 22
            Layout.preferredWidth: Math.max(widestStatus.advanceWidth, statusLabel.implicitWidth) + 14
            opacity: root.status.length > 0 ? 1 : 0
            radius: 6
            color: Theme.withAlpha(Theme.neutral, 0.16)
            Label {
                id: statusLabel
                anchors.centerIn: parent
                text: root.status
                font.family: Fonts.outfit
                font.pixelSize: Theme.fontTiny
                font.weight: Font.DemiBold
                color: Theme.bodyText
                Accessible.name: text
            }
        }
    }
}
