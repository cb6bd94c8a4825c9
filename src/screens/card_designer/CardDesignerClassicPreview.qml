import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte.Ui

// The classic layout: a cream card with an accent strip on the left; logo and positions do not
// apply here.
Item {
    id: root
    property string title: "WiFi Card"
    property color accent: Theme.cardAccent
    property bool showPassword: true
    property bool qrEnabled: false
    property bool showPrice: false
    width: 280
    height: 160

    CornerGlow {
        anchors.fill: card
        anchors.margins: -1
        glowRadius: 5
        spread: 0.1
        cornerRadius: 11 + glowRadius
        color: Theme.withAlpha(Theme.shadow, 0.08)
    }
    Rectangle {
        id: card
        anchors.fill: parent
        radius: 10
        color: Theme.cardPaper
        border.width: 1
        border.color: Theme.cardRule

        // A wider rounded bar cut down to 6 points keeps only its rounded left side.
        Item {
            width: 6
            height: parent.height
            clip: true
            Rectangle { width: 26; height: parent.height; radius: 10; color: root.accent }
        }

        ColumnLayout {
            x: 6 + 16
            y: 12
            width: parent.width - x - 16
            height: parent.height - 24
            spacing: 0

            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                Icon { name: "wifi"; size: 16; color: root.accent }
                Label {
                    objectName: "titleLabel"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    text: root.title
                    font.family: Fonts.cairo
                    font.pixelSize: 13
                    font.bold: true
                    color: Theme.cardInk
                    Accessible.name: text
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 12
                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: 1; color: Theme.cardRule }
            }
            Text {
                objectName: "userLine"
                textFormat: Text.RichText
                text: root.line("Username: ", "Halcyte_User")
                Accessible.role: Accessible.StaticText
                Accessible.name: "Username: Halcyte_User"
            }
            Text {
                objectName: "passwordLine"
                Layout.topMargin: 4
                visible: root.showPassword
                textFormat: Text.RichText
                text: root.line("Password: ", "86029371")
                Accessible.role: Accessible.StaticText
                Accessible.name: "Password: 86029371"
            }
            Item { Layout.fillHeight: true }
            Row {
                objectName: "bottomRow"
                Layout.alignment: Qt.AlignRight
                visible: root.showPrice || root.qrEnabled
                spacing: 10
                Label {
                    objectName: "priceLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.showPrice
                    text: "10.00 EGP"
                    font.family: Fonts.outfit
                    font.pixelSize: 13
                    font.bold: true
                    color: root.accent
                    Accessible.name: text
                }
                Icon {
                    objectName: "qrSymbol"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.qrEnabled
                    name: "qr_code"
                    size: 28
                    color: Theme.cardFaintInk
                }
            }
        }
    }

    // Label and sample value share one baseline, in their own fonts.
    function line(caption, value) {
        return "<span style=\"font-family:'" + Fonts.cairo + "'; font-size:11px; color:" + Theme.grey + ";\">"
                + caption + "</span><span style=\"font-family:'" + Fonts.outfit
                + "'; font-size:14px; font-weight:600; color:" + Theme.cardInk + ";\">" + value + "</span>"
    }
}
