import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte
import Halcyte.Ui

// The custom-image layout: a background picture (picked, stored, or a placeholder), a shade over
// a picture, and the five elements placed where the operator drags them.
Item {
    id: root
    property string title: "WiFi Card"
    property color accent: Theme.cardAccent
    property bool showPassword: true
    property bool showLogo: false
    property bool qrEnabled: false
    property bool showPrice: false
    property url pickedPictureUrl
    property string storedPictureAddress
    // Empty when the stored address is not one the preview may fetch.
    property url storedPictureUrl
    property point titlePosition: Qt.point(0.5, 0.1)
    property point userPosition: Qt.point(0.5, 0.4)
    property point passwordPosition: Qt.point(0.5, 0.6)
    property point qrPosition: Qt.point(0.8, 0.8)
    property point pricePosition: Qt.point(0.2, 0.8)
    signal elementPanned(string element, real dx, real dy)
    width: 280
    height: 160

    readonly property bool hasPicked: pickedPictureUrl.toString() !== ""
    readonly property bool hasPicture: hasPicked || storedPictureAddress !== ""
    readonly property url pictureSource: hasPicked ? pickedPictureUrl
                                                   : (storedPictureAddress !== "" ? storedPictureUrl : "")
    // "none", "loading", "shown" or "failed"
    readonly property string pictureState: !hasPicture ? "none"
        : pictureSource.toString() === "" ? "failed"
        : picture.status === Image.Ready ? "shown"
        : picture.status === Image.Error ? "failed" : "loading"

    CornerGlow {
        anchors.fill: card
        anchors.margins: -2
        glowRadius: 10
        spread: 0.1
        cornerRadius: 17 + glowRadius
        color: Theme.withAlpha(root.accent, 0.3)
    }

    Item {
        id: card
        anchors.fill: parent
        layer.enabled: true
        layer.smooth: true
        layer.effect: RoundedMask { radius: 15 }

        // ---- background ---------------------------------------------------------------------
        GradientFill {
            objectName: "placeholder"
            anchors.fill: parent
            visible: root.pictureState !== "shown"
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            gradient: Gradient {
                GradientStop { position: 0; color: root.accent }
                GradientStop { position: 1; color: Theme.withAlpha(root.accent, 0.6) }
            }
        }
        Column {
            objectName: "placeholderHint"
            anchors.centerIn: parent
            visible: root.pictureState === "none" || root.pictureState === "failed"
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: root.pictureState === "failed" ? "broken_image" : "image"
                size: 40
                color: Theme.withAlpha(Theme.onDark, 0.7)
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.pictureState === "failed" ? qsTr("تعذر عرض الصورة") : qsTr("ارفع صورة")
                font.family: Fonts.cairo
                font.pixelSize: 12
                color: Theme.withAlpha(Theme.onDark, 0.8)
                Accessible.name: text
            }
        }
        BusyIndicator {
            objectName: "pictureBusy"
            anchors.centerIn: parent
            width: 32
            height: 32
            running: root.pictureState === "loading"
            visible: running
            Material.accent: "white"
        }
        Image {
            id: picture
            objectName: "picture"
            anchors.centerIn: parent
            source: root.pictureSource
            asynchronous: true
            cache: false
            visible: status === Image.Ready
            // Decoded no larger than the card needs; a smaller picture keeps its own size.
            sourceSize: Qt.size(root.width * Screen.devicePixelRatio, root.height * Screen.devicePixelRatio)
            readonly property real fit: implicitWidth > 0 && implicitHeight > 0
                                        ? Math.min(1, root.width / implicitWidth, root.height / implicitHeight) : 0
            width: implicitWidth * fit
            height: implicitHeight * fit
            Accessible.ignored: true
        }
        Rectangle {
            objectName: "shade"
            anchors.fill: parent
            visible: root.hasPicture
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.withAlpha(Theme.shadow, 0.5) }
                GradientStop { position: 0.5; color: Theme.withAlpha(Theme.shadow, 0.2) }
                GradientStop { position: 1.0; color: Theme.withAlpha(Theme.shadow, 0.5) }
            }
        }

        // ---- the five elements, later ones above earlier ones ---------------------------------
        CardDesignerDraggable {
            objectName: "titleElement"
            //: Element of the card that can be moved: its title
            elementName: qsTr("العنوان")
            position: root.titlePosition
            onPanned: (dx, dy) => root.elementPanned("title", dx, dy)
            Label {
                text: root.title
                font.family: Fonts.cairo
                font.pixelSize: 14
                font.bold: true
                color: "white"
                Accessible.name: text
                layer.enabled: true
                layer.effect: Shadow { radius: 4; samples: 9; color: Theme.withAlpha(Theme.shadow, 0.54) }
            }
        }
        CardDesignerDraggable {
            objectName: "userElement"
            elementName: qsTr("اسم المستخدم")
            position: root.userPosition
            onPanned: (dx, dy) => root.elementPanned("user", dx, dy)
            Row {
                spacing: 4
                Label { text: "Halcyte_User"; font.family: Fonts.outfit; font.pixelSize: 16; font.bold: true; color: "white"; Accessible.name: text }
                Label { anchors.verticalCenter: parent.verticalCenter; text: ":User"; font.family: Fonts.cairo; font.pixelSize: 10; color: Theme.withAlpha(Theme.onDark, 0.7); Accessible.name: text }
            }
        }
        CardDesignerDraggable {
            objectName: "passwordElement"
            elementName: qsTr("كلمة المرور")
            visible: root.showPassword
            enabled: visible
            position: root.passwordPosition
            onPanned: (dx, dy) => root.elementPanned("pass", dx, dy)
            Row {
                spacing: 4
                Label { text: "86029371"; font.family: Fonts.outfit; font.pixelSize: 16; font.bold: true; color: "white"; Accessible.name: text }
                Label { anchors.verticalCenter: parent.verticalCenter; text: ":Pass"; font.family: Fonts.cairo; font.pixelSize: 10; color: Theme.withAlpha(Theme.onDark, 0.7); Accessible.name: text }
            }
        }
        CardDesignerDraggable {
            objectName: "qrElement"
            elementName: qsTr("رمز QR")
            visible: root.qrEnabled
            enabled: visible
            position: root.qrPosition
            onPanned: (dx, dy) => root.elementPanned("qr", dx, dy)
            Icon { name: "qr_code"; size: 40; color: "white" }
        }
        CardDesignerDraggable {
            objectName: "priceElement"
            elementName: qsTr("السعر")
            visible: root.showPrice
            enabled: visible
            position: root.pricePosition
            onPanned: (dx, dy) => root.elementPanned("price", dx, dy)
            Column {
                Label { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("السعر"); font.family: Fonts.cairo; font.pixelSize: 10; color: Theme.withAlpha(Theme.onDark, 0.7); Accessible.name: text }
                Label { anchors.horizontalCenter: parent.horizontalCenter; text: "10.00"; font.family: Fonts.outfit; font.pixelSize: 16; font.bold: true; color: "white"; Accessible.name: text }
            }
        }

        CardDesignerLogoBadge {
            objectName: "logoBadge"
            visible: root.showLogo
            anchors.top: parent.top
            anchors.topMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 10
            color: Theme.withAlpha(Theme.onDark, 0.3)
            iconSize: 18
            iconColor: "white"
        }
    }
}
