import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// One voucher card of an open batch: its user name, copy and print buttons and its status.
// With the keyboard on the line, Ctrl+C copies the user name, Ctrl+Shift+C the user name and
// password.
FocusScope {
    id: root
    property BatchExpansionTile tile
    property int cardIndex: -1
    property string username
    property string status
    property bool lastInBatch: false
    // The card a search opened the batch at.
    readonly property bool revealed: tile !== null && tile.revealedCard === cardIndex
    readonly property bool hasPassword: tile !== null && tile.hasPassword(cardIndex)
    implicitHeight: 52
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: root.username
    Keys.onPressed: event => {
        if (event.key === Qt.Key_C && (event.modifiers & Qt.ControlModifier) && root.tile) {
            root.tile.copyCard(root.cardIndex, (event.modifiers & Qt.ShiftModifier) !== 0)
            event.accepted = true
        }
    }

    CardsRowBackground {
        anchors.fill: parent
        roundBottom: root.lastInBatch
    }
    Rectangle {
        objectName: "revealedMark"
        anchors.fill: parent
        anchors.margins: 3
        radius: 10
        visible: root.revealed || root.activeFocus
        color: root.revealed ? Theme.withAlpha(Theme.accent, 0.12) : "transparent"
        border.width: 2
        border.color: Theme.withAlpha(Theme.accent, root.activeFocus ? 0.9 : 0.5)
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
        IconButton {
            objectName: "copyUsernameButton"
            text: qsTr("نسخ اسم المستخدم") + " " + root.username
            iconName: "content_copy"
            tint: Theme.accent
            iconSize: 20
            shortcut: "Ctrl+C"
            onClicked: if (root.tile) root.tile.copyCard(root.cardIndex, false)
        }
        IconButton {
            objectName: "copyBothButton"
            visible: root.hasPassword
            text: qsTr("نسخ اسم المستخدم وكلمة المرور") + " " + root.username
            iconName: "vpn_key"
            tint: Theme.accent
            iconSize: 20
            shortcut: "Ctrl+Shift+C"
            onClicked: if (root.tile) root.tile.copyCard(root.cardIndex, true)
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
