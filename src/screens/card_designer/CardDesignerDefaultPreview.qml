import QtQuick
import QtQuick.Controls
import Halcyte
import Halcyte.Ui

// The default layout: a white card with an accent header band and a soft accent glow.
Item {
    id: root
    property string title: "WiFi Card"
    property color accent: Theme.cardAccent
    property bool showPassword: true
    property bool showLogo: false
    property bool qrEnabled: false
    property bool showPrice: false
    width: 280
    height: 160

    CornerGlow {
        anchors.fill: card
        anchors.margins: -2
        glowRadius: 10
        spread: 0.1
        cornerRadius: 17 + glowRadius
        color: Theme.withAlpha(root.accent, 0.3)
    }
    Rectangle {
        id: card
        anchors.fill: parent
        radius: 15
        color: "white"

        Rectangle {
            id: band
            width: parent.width
            height: 40
            radius: 15
            color: root.accent
            // Only the top corners are round.
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 15; color: parent.color }
            Label {
                objectName: "titleLabel"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 80)
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                text: root.title
                font.family: Fonts.cairo
                font.pixelSize: 14
                font.bold: true
                color: "white"
                Accessible.name: text
            }
        }
        CardDesignerCardContent {
            objectName: "cardContent"
            x: 20
            y: 50
            width: parent.width - 40
            height: parent.height - 60
            accent: root.accent
            showPassword: root.showPassword
            qrEnabled: root.qrEnabled
            showPrice: root.showPrice
        }
        CardDesignerLogoBadge {
            objectName: "logoBadge"
            visible: root.showLogo
            anchors.top: parent.top
            anchors.topMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 10
        }
    }
}
