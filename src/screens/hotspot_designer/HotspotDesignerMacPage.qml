import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The desktop-window page: a photo wallpaper, a frosted login window over it and a dock below.
Item {
    id: root
    property color primary: Theme.cyan
    property string welcomeText
    property string logoAddress
    property bool usernameOnly: true
    property url photoUrl

    // Everything the window blurs.
    Item {
        id: wallpaper
        anchors.fill: parent
        // Shown until the photo arrives, and instead of it when it cannot be fetched, so that the
        // glass window still has something to frost.
        Rectangle {
            anchors.fill: parent
            visible: photo.status !== Image.Ready
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.scaled(root.primary, 0.35) }
                GradientStop { position: 1; color: Theme.pageNight }
            }
        }
        Image {
            id: photo
            objectName: "macPhoto"
            anchors.fill: parent
            source: root.photoUrl
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: true
            Accessible.ignored: true
        }
    }

    Item {
        id: window
        objectName: "macWindow"
        width: 190
        height: content.implicitHeight
        anchors.centerIn: parent

        // The wallpaper behind the window, frosted, in the window's rounded shape.
        Blur {
            anchors.fill: parent
            source: wallpaper
            sourceRect: Qt.rect(window.x, window.y, window.width, window.height)
            radius: 50
            cornerRadius: 12
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.withAlpha(Theme.onDark, 0.6)
            border.width: 1
            border.color: Theme.withAlpha(Theme.onDark, 0.5)
        }

        ColumnLayout {
            id: content
            width: parent.width
            spacing: 0

            // Title bar.
            Item {
                Layout.fillWidth: true
                implicitHeight: titleRow.implicitHeight + 12
                RowLayout {
                    id: titleRow
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    anchors.topMargin: 6
                    anchors.bottomMargin: 6
                    spacing: 0
                    Row {
                        spacing: 4
                        Repeater {
                            model: [Theme.failure, Theme.yellow, Theme.successMaterial]
                            Rectangle { required property color modelData; width: 6; height: 6; radius: 3; color: modelData }
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Login.app"
                        horizontalAlignment: Text.AlignHCenter
                        font.family: Fonts.tajawal
                        font.pixelSize: 8
                        font.bold: true
                        color: Theme.withAlpha(Theme.shadow, 0.54)
                        Accessible.name: text
                    }
                    Item { Layout.preferredWidth: 20 }
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: Theme.withAlpha(Theme.shadow, 0.1)
                }
            }

            // Body.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 12
                spacing: 0
                HotspotDesignerLogo {
                    objectName: "macLogo"
                    Layout.alignment: Qt.AlignHCenter
                    address: root.logoAddress
                    primary: root.primary
                    color: "white"
                    radius: 8
                    size: 40
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 8
                    text: "مرحباً بك"
                    font.family: Fonts.tajawal
                    font.pixelSize: 12
                    font.bold: true
                    color: "black"
                    Accessible.name: text
                }
                Label {
                    objectName: "macWelcome"
                    Layout.fillWidth: true
                    text: root.welcomeText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    // Every letter typed shows: the line wraps as long as it needs.
                    font.family: Fonts.tajawal
                    font.pixelSize: 8
                    color: Theme.withAlpha(Theme.shadow, 0.54)
                    Accessible.name: text
                }
                Loader {
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    sourceComponent: inputBox
                    onLoaded: item.text = "رقم الكارت"
                }
                Loader {
                    objectName: "macSecondInput"
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    active: !root.usernameOnly
                    visible: active
                    sourceComponent: inputBox
                    onLoaded: item.text = "كلمة المرور"
                }
                Rectangle {
                    objectName: "macButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    implicitHeight: enterLabel.implicitHeight + 16
                    radius: 6
                    color: root.primary
                    Label {
                        id: enterLabel
                        anchors.centerIn: parent
                        text: "دخول"
                        font.family: Fonts.tajawal
                        font.pixelSize: 10
                        font.bold: true
                        color: "white"
                        Accessible.name: text
                    }
                }
            }
        }
    }

    Component {
        id: inputBox
        Rectangle {
            property alias text: boxLabel.text
            implicitHeight: boxLabel.implicitHeight + 12
            radius: 6
            color: Theme.withAlpha(Theme.onDark, 0.8)
            border.width: 1
            border.color: Theme.withAlpha(Theme.shadow, 0.12)
            Label {
                id: boxLabel
                anchors.centerIn: parent
                font.family: Fonts.tajawal
                font.pixelSize: 9
                color: Theme.withAlpha(Theme.shadow, 0.38)
                Accessible.name: text
            }
        }
    }

    // The dock.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 10
        height: 25 + 12
        radius: 12
        color: Theme.withAlpha(Theme.onDark, 0.3)
        border.width: 1
        border.color: Theme.withAlpha(Theme.onDark, 0.4)
        Row {
            anchors.centerIn: parent
            spacing: 10
            Rectangle {
                width: 25; height: 25; radius: 6; color: "white"
                Icon { objectName: "dockWifi"; anchors.centerIn: parent; name: "wifi"; size: 14; color: root.primary }
            }
            Rectangle {
                width: 25; height: 25; radius: 6; color: "white"
                Icon { anchors.centerIn: parent; name: "settings"; size: 14; color: Theme.yellow }
            }
        }
    }
}
