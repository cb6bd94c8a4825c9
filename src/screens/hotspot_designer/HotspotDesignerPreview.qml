import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The live preview panel: a heading and the phone-shaped frame showing the current template.
// It only reads the design; a tap on the VIP card asks for the other side.
Rectangle {
    id: root
    property int templateId: 0
    property color primary: Theme.cyan
    property string welcomeText
    property string logoAddress
    property bool usernameOnly: true
    property bool flipped: false
    property url photoUrl
    signal flipRequested()

    implicitHeight: 16 + heading.implicitHeight + 16 + frame.height + 16
    color: Theme.withAlpha(Theme.onDark, 0.03)
    border.width: 1
    border.color: Theme.withAlpha(Theme.onDark, 0.05)
    radius: 24

    RowLayout {
        id: heading
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 8
        Icon { name: "visibility"; size: 18; color: root.primary }
        Label {
            Layout.fillWidth: true
            // The left-to-right mark keeps the Arabic words first, at the left.
            text: "\u200E" + qsTr("المعاينة الحية (Live Preview)")
            horizontalAlignment: Text.AlignLeft
            font.family: Fonts.tajawal
            font.pixelSize: Theme.fontCaption
            font.bold: true
            color: Theme.withAlpha(Theme.onDark, 0.7)
            Accessible.name: qsTr("المعاينة الحية (Live Preview)")
        }
    }

    Item {
        id: frame
        objectName: "previewFrame"
        width: 220
        height: 380
        anchors.horizontalCenter: parent.horizontalCenter
        y: heading.y + heading.implicitHeight + 16
        Accessible.role: Accessible.Pane
        Accessible.name: qsTr("المعاينة الحية")

        // What the page draws, cut to the frame's rounded shape.
        Item {
            id: page
            // The guests' page as the router will show it, in the page's own words.
            objectName: "previewPage"
            anchors.fill: parent
            layer.enabled: true
            layer.effect: RoundedMask { radius: 24 }

            Rectangle { anchors.fill: parent; color: Theme.previewBackdrop }

            Loader {
                id: pageLoader
                objectName: "templatePage"
                anchors.fill: parent
                sourceComponent: [vipPage, macPage, hudPage][Math.max(0, Math.min(2, root.templateId))]
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 24
            color: "transparent"
            border.width: 4
            border.color: Theme.withAlpha(Theme.onDark, 0.12)
        }
    }

    Component {
        id: vipPage
        Item {
            SoftGlow {
                x: 20
                y: 100
                width: 180
                height: 180
                sigma: 40
                color: Theme.withAlpha(root.primary, 0.2)
            }
            HotspotDesignerVipCard {
                objectName: "vipCard"
                anchors.centerIn: parent
                primary: root.primary
                welcomeText: root.welcomeText
                logoAddress: root.logoAddress
                usernameOnly: root.usernameOnly
                flipped: root.flipped
                onFlipRequested: root.flipRequested()
            }
        }
    }
    Component {
        id: macPage
        HotspotDesignerMacPage {
            objectName: "macPage"
            primary: root.primary
            welcomeText: root.welcomeText
            logoAddress: root.logoAddress
            usernameOnly: root.usernameOnly
            photoUrl: root.photoUrl
        }
    }
    Component {
        id: hudPage
        HotspotDesignerHudPage {
            objectName: "hudPage"
            primary: root.primary
            welcomeText: root.welcomeText
            usernameOnly: root.usernameOnly
        }
    }
}
