import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte.Ui

// One price plan: icon, name and validity on one side, the price and the edit button on the other.
Rectangle {
    id: root
    property string title
    property string validity
    property string price
    property bool named: true
    signal editRequested()
    // The edit button took the keyboard focus; the list scrolls the card into view.
    signal editFocused()

    implicitHeight: 92
    radius: 18
    color: Theme.surface
    Behavior on color { ColorAnimation { duration: Theme.changeDuration } }
    border.width: 1
    border.color: Theme.cardBorder

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 10
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            radius: 14
            color: Theme.withAlpha(Theme.primary, 0.14)
            Icon { anchors.centerIn: parent; name: "wifi"; size: 26; color: Theme.primary }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: root.title
                font.pixelSize: Theme.fontSubtitle
                font.weight: Font.Bold
                color: Theme.displayText
                opacity: root.named ? 1 : 0.7
                elide: Text.ElideRight
                Accessible.name: text
            }
            Label {
                Layout.fillWidth: true
                objectName: "serviceValidity"
                text: root.validity
                font.pixelSize: Theme.fontCaption
                color: Theme.bodyText
                opacity: 0.7
                // Two lines before it is cut: the card keeps its height in the grid.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.name: text
            }
        }
        ColumnLayout {
            spacing: -4
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: root.price
                font.family: Fonts.outfit
                font.pixelSize: Theme.fontHeadlineLarge
                font.weight: Font.Bold
                color: Theme.primary
                Accessible.name: text + " EGP"
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "EGP"
                font.family: Fonts.outfit
                font.pixelSize: Theme.fontTiny
                font.letterSpacing: 1
                color: Theme.bodyText
                opacity: 0.6
                Accessible.ignored: true
            }
        }
        ActionButton {
            id: edit
            objectName: "editServiceButton"
            //: Button: edit this plan
            text: qsTr("تعديل")
            flat: true
            font.pixelSize: Theme.fontCaption
            Material.foreground: Theme.primary
            Accessible.description: root.title
            onClicked: root.editRequested()
            onActiveFocusChanged: if (activeFocus) root.editFocused()
        }
    }
}
