import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The always visible part of a batch row: icon, title, subtitle, share, delete and the arrow.
// A press anywhere but on its buttons opens or closes the batch.
Item {
    id: root
    property BatchExpansionTile tile
    property bool lastInBatch: true
    // Beside the cards pane: this is the batch whose cards it shows.
    property bool chosen: false
    // Beside the cards pane a long title takes a second line; elsewhere it is cut short.
    property int titleLines: 1
    signal shareRequested()
    signal printRequested()
    readonly property color cyan: Theme.accent
    readonly property bool expanded: tile ? tile.expanded : false
    implicitHeight: Math.max(76, content.implicitHeight + 20)

    function toggle() { if (root.tile) root.tile.toggleExpanded() }

    CardsRowBackground {
        anchors.fill: parent
        roundTop: true
        roundBottom: root.lastInBatch
    }
    // The batch shown beside the list: tinted and framed in cyan.
    Rectangle {
        objectName: "chosenMark"
        anchors.fill: parent
        radius: 16
        visible: root.chosen
        color: Theme.withAlpha(root.cyan, 0.10)
        border.width: 2
        border.color: Theme.withAlpha(root.cyan, 0.8)
    }
    // The focus frame of the row itself (the buttons draw their own).
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 2
        border.color: root.cyan
        visible: opener.activeFocus
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggle()
    }
    // The keyboard and screen-reader side of "tap the row".
    Item {
        id: opener
        objectName: "batchOpener"
        anchors.fill: parent
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        //: Separator between the parts of a name a screen reader speaks
        Accessible.name: titleLabel.text + qsTr("، ") + subtitleLabel.text
        Accessible.description: root.chosen ? qsTr("كروتها معروضة بجانب القائمة")
                              : root.expanded ? qsTr("طي المجموعة") : qsTr("عرض كروت المجموعة")
        Accessible.selectable: root.chosen
        Accessible.selected: root.chosen
        Accessible.onPressAction: root.toggle()
        Keys.onSpacePressed: root.toggle()
        Keys.onReturnPressed: root.toggle()
        Keys.onEnterPressed: root.toggle()
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 8
        spacing: 10

        Rectangle {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 12
            color: Theme.withAlpha(root.cyan, 0.14)
            Icon { anchors.centerIn: parent; name: "sim_card"; size: 24; color: root.cyan }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                id: titleLabel
                Layout.fillWidth: true
                text: root.tile ? root.tile.title : ""
                color: root.cyan
                objectName: "batchTitle"
                font.pixelSize: Theme.fontBodyLarge
                font.weight: Font.Bold
                wrapMode: root.titleLines > 1 ? Text.Wrap : Text.NoWrap
                maximumLineCount: root.titleLines
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Label {
                id: subtitleLabel
                Layout.fillWidth: true
                text: root.tile ? root.tile.subtitle : ""
                color: Theme.bodyText
                opacity: 0.7
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
        IconButton {
            objectName: "printBatchButton"
            text: qsTr("طباعة المجموعة")
            iconName: "print"
            tint: Theme.orange
            onClicked: root.printRequested()
        }
        IconButton {
            objectName: "shareButton"
            text: qsTr("تصدير المجموعة PDF")
            iconName: "share"
            tint: root.cyan
            onClicked: root.shareRequested()
        }
        IconButton {
            objectName: "deleteButton"
            text: qsTr("حذف المجموعة")
            iconName: "delete_outline"
            tint: Theme.failure
            onClicked: if (root.tile) root.tile.requestDelete()
        }
        Icon {
            name: root.expanded ? "keyboard_arrow_up" : "keyboard_arrow_down"
            size: 26
            color: Theme.bodyText
            opacity: 0.8
        }
    }
}
