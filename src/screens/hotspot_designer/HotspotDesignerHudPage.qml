import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The HUD page: a square grid, two rings and a square-cornered panel, all in Orbitron.
Item {
    id: root
    property color primary: Theme.cyan
    property string welcomeText
    property bool usernameOnly: true

    function withAlpha(alpha) { return Theme.withAlpha(primary, alpha) }

    HexGridPainter {
        objectName: "hudGrid"
        anchors.fill: parent
        lineColor: Theme.withAlpha(Theme.onDark, 0.03)
    }
    Rectangle {
        anchors.centerIn: parent
        width: 160; height: 160; radius: 80
        color: "transparent"
        border.width: 1
        border.color: root.withAlpha(0.2)
    }
    Rectangle {
        anchors.centerIn: parent
        width: 140; height: 140; radius: 70
        color: "transparent"
        border.width: 1
        border.color: root.withAlpha(0.8)
    }

    Rectangle {
        objectName: "hudPanel"
        anchors.centerIn: parent
        width: 190
        height: column.implicitHeight + 32
        color: Theme.withAlpha(Theme.shadow, 0.6)
        border.width: 1
        border.color: root.withAlpha(0.4)

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 0

            Item {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: title.implicitWidth
                implicitHeight: title.implicitHeight
                Label {
                    id: title
                    text: "SYSTEM_AUTH"
                    font.family: Fonts.orbitron
                    font.pixelSize: 14
                    font.bold: true
                    color: "white"
                    Accessible.name: text
                }
                Shadow {
                    anchors.fill: title
                    source: title
                    horizontalOffset: 0
                    verticalOffset: 0
                    radius: 10
                    samples: 21
                    color: root.primary
                    z: -1
                }
            }
            Label {
                objectName: "hudWelcome"
                Layout.fillWidth: true
                text: root.welcomeText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                // Every letter typed shows: the line wraps as long as it needs.
                font.family: Fonts.orbitron
                font.pixelSize: 7
                font.letterSpacing: 1
                color: Theme.withAlpha(Theme.onDark, 0.54)
                Accessible.name: text
            }
            HotspotDesignerHudInput {
                Layout.fillWidth: true
                Layout.topMargin: 20
                text: "ACCESS_CODE"
                primary: root.primary
            }
            HotspotDesignerHudInput {
                objectName: "hudSecondInput"
                Layout.fillWidth: true
                Layout.topMargin: 10
                visible: !root.usernameOnly
                text: "PIN"
                primary: root.primary
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 20
                implicitHeight: initLabel.implicitHeight + 20
                color: "transparent"
                border.width: 1
                border.color: root.primary
                Label {
                    id: initLabel
                    anchors.centerIn: parent
                    text: "INITIALIZE"
                    font.family: Fonts.orbitron
                    font.pixelSize: 10
                    font.bold: true
                    font.letterSpacing: 2
                    color: root.primary
                    Accessible.name: text
                }
            }
        }
    }
}
