import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte

// The profile tab: header, avatar, four option rows and the logout button, each fading in.
Page {
    id: root
    property NoticeCenter notices
    property var navigator
    property alias backend: backend
    Accessible.name: "حسابي"
    background: Rectangle {
        color: Theme.screenBackground
        Behavior on color { ColorAnimation { duration: Theme.changeDuration } }
    }

    ProfileTab {
        id: backend
        objectName: "profileBackend"
        notices: root.notices
        onCardDesignerRequested: {
            if (root.navigator)
                // By address: the designer and what it imports load when it first opens.
                root.navigator.pushScreen(Qt.resolvedUrl("../card_designer/CardDesignerScreenView.qml"),
                                          { notices: root.notices, navigator: root.navigator })
        }
        onLoggedOut: {
            if (root.navigator)
                root.navigator.showLogin()
        }
        onPasswordSheetChanged: {
            if (passwordSheet) passwordSheetView.open()
            else passwordSheetView.close()
        }
    }

    Flickable {
        id: page
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 40 + 110
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            y: 24
            width: Math.min(page.width - 40, 560)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14

            Entrance {
                Layout.fillWidth: true
                Layout.preferredHeight: headerColumn.implicitHeight
                dx: 40; dy: 0
                ColumnLayout {
                    id: headerColumn
                    width: parent.width
                    spacing: 2
                    Label {
                        text: "حسابي"
                        Layout.alignment: Qt.AlignRight
                        font.family: Fonts.cairo
                        font.pixelSize: Theme.fontDisplay
                        font.weight: Font.Bold
                        color: Theme.displayText
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Label {
                        text: "إدارة الملف الشخصي والإعدادات"
                        Layout.alignment: Qt.AlignRight
                        font.family: Fonts.cairo
                        font.pixelSize: Theme.fontBody
                        color: Theme.subtleText
                        Accessible.name: text
                    }
                }
            }

            Entrance {
                Layout.fillWidth: true
                Layout.preferredHeight: 128
                Layout.topMargin: 6
                dy: -30
                // The avatar is centred in the entrance: the entrance's natural width is the
                // avatar's size, not the span of where it sits, which follows that width.
                implicitWidth: avatar.implicitWidth
                ProfileAvatar { id: avatar; anchors.horizontalCenter: parent.horizontalCenter; y: 4 }
            }

            Repeater {
                model: backend.options
                delegate: Entrance {
                    id: entry
                    required property int index
                    // The name of the row's Theme colour.
                    required property string accent
                    required property string iconName
                    required property string title
                    required property string subtitle
                    Layout.fillWidth: true
                    Layout.preferredHeight: 76
                    delay: [200, 250, 300, 400][index] || 400
                    ProfileOptionRow {
                        objectName: "profileOption" + entry.index
                        width: parent.width
                        accent: Theme[entry.accent]
                        iconName: entry.iconName
                        title: entry.title
                        subtitle: entry.subtitle
                        onClicked: backend.activateOption(entry.index)
                    }
                }
            }

            // The program's language: applies at once and is remembered. Each language is
            // named in itself, so that a person who reads only one finds it.
            Entrance {
                Layout.fillWidth: true
                Layout.preferredHeight: languageChoice.implicitHeight
                Layout.topMargin: 6
                delay: 450
                Dropdown {
                    id: languageChoice
                    objectName: "languageChoice"
                    width: parent.width
                    caption: qsTr("اللغة")
                    captionAlignment: Language.isEnglish ? Text.AlignLeft : Text.AlignRight
                    textAlignment: captionAlignment
                    model: ["العربية", "English"]
                    selectedIndex: Language.isEnglish ? 1 : 0
                    box.font.family: Fonts.cairo
                    onPicked: index => Language.choose(index === 1 ? "en" : "ar")
                }
            }

            Entrance {
                Layout.fillWidth: true
                Layout.preferredHeight: 54
                Layout.topMargin: 12
                delay: 500
                ActionButton {
                    id: logoutButton
                    objectName: "logoutButton"
                    width: parent.width
                    height: 54
                    text: "تسجيل الخروج"
                    Material.background: Theme.failure
                    Material.foreground: "white"
                    font.family: Fonts.cairo
                    font.pixelSize: Theme.fontSubtitle
                    font.weight: Font.Bold
                    onClicked: backend.logout()
                    contentItem: RowLayout {
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        Icon { name: "logout"; size: 22; color: "white" }
                        Label {
                            text: logoutButton.text
                            font: logoutButton.font
                            color: "white"
                            Accessible.ignored: true
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
            }
        }
    }

    // Tab moving past what is in view scrolls the page to the focused control, clear of the tab
    // bar on a phone-shaped window.
    FocusInView { flickable: page; roomAbove: 16; roomBelow: SizeClass.wide ? 16 : 110 }

    // Made on first opening.
    LazyPopup {
        id: passwordSheetView
        owner: root
        popup: ProfilePasswordSheet {
            objectName: "passwordSheet"
            sheet: backend.passwordSheet
            blurSource: page
            // Swiped away, Escape or a tap outside: the typed texts go with it.
            onClosed: backend.closePasswordSheet()
        }
    }
}
