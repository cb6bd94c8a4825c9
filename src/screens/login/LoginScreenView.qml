import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The sign-in screen: fixed dark background with two drifting blurred circles, the logo,
// the headline and a frosted card holding the form.
Page {
    id: root
    property alias notices: backend.notices
    signal loggedIn()
    background: Rectangle { color: Theme.frameBackground }
    Material.theme: Material.Dark
    Accessible.name: qsTr("تسجيل الدخول")

    LoginScreen {
        id: backend
        objectName: "loginBackend"
        onLoggedIn: root.loggedIn()
    }
    // Set once the first frame is on screen. What is not needed to draw it waits for it: the
    // keyring, the connections to the service and the blurred circles.
    property bool shown: false
    Connections {
        target: root.Window.window
        enabled: !root.shown
        function onFrameSwapped() {
            root.shown = true
            backend.screenShown()
        }
    }

    // ---- the moving background -------------------------------------------------------------
    // Each circle is blurred once into a small texture that is then only moved: a frame of the
    // drift costs two textured squares, not a blur of the window.
    component BlurredCircle: Item {
        id: glow
        property real diameter
        property color color
        property real circleOpacity
        // The blur spreads past the circle's edge; the texture leaves room for it.
        readonly property real margin: 96
        width: diameter + 2 * margin
        height: diameter + 2 * margin
        Item {
            id: shape
            anchors.fill: parent
            Rectangle {
                x: glow.margin; y: glow.margin
                width: glow.diameter; height: glow.diameter; radius: glow.diameter / 2
                color: glow.color; opacity: glow.circleOpacity
            }
        }
        SoftBlur { anchors.fill: parent; source: shape; radius: 64; live: false }
    }
    Item {
        id: backdrop
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: Theme.frameBackground }
        Item {
            id: circles
            anchors.fill: parent
            // Blurring the circles is the dearest part of the first frame: they join from the
            // second frame on and fade in with the form's entrance.
            visible: root.shown
            opacity: visible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 400 } }
            // One slow turn a minute, moved twice a second: each step shifts a circle by about
            // three points, which under a blur this wide does not show, and an idle sign-in screen
            // draws two frames a second instead of twenty (on a large window under software
            // rendering each frame is dear). Nothing moves while the window is minimised or hidden.
            property real phase: 0
            readonly property bool onScreen: root.Window.visibility !== Window.Minimized
                                             && root.Window.visibility !== Window.Hidden
            Timer {
                interval: 500
                repeat: true
                running: circles.visible && circles.onScreen
                onTriggered: circles.phase = (circles.phase + 1 / 120) % 1
            }
            BlurredCircle {
                diameter: 320; color: Theme.cyan; circleOpacity: 0.28
                x: -110 + 60 * Math.sin(circles.phase * 2 * Math.PI) - margin
                y: -90 + 50 * Math.cos(circles.phase * 2 * Math.PI) - margin
            }
            BlurredCircle {
                diameter: 360; color: Theme.loginGlow; circleOpacity: 0.35
                x: circles.width - 230 - 60 * Math.cos(circles.phase * 2 * Math.PI) - margin
                y: circles.height - 260 + 50 * Math.sin(circles.phase * 2 * Math.PI) - margin
            }
        }
    }

    // ---- the content -------------------------------------------------------------------------
    // Centred, the logo and the headline above the card. A window too short for that shows them
    // beside the card when it is wide enough, or else smaller above it, so that the whole form
    // is in view; shorter still, the form scrolls and keeps the control taking the keyboard in
    // view.
    ScrollBody {
        id: flick
        anchors.fill: parent
        // The scroll bar stands inside the window's edge.
        barGap: -ScrollBar.vertical.width
        readonly property real margin: 24
        readonly property real cardWidth: 420
        readonly property real brandGap: 64
        // What the logo and the headline above the card take, at their full size.
        readonly property real stackedHeight: logoSlot.fullSize + headlineSlot.fullGap
                                              + headline.implicitHeight + tagline.implicitHeight
                                              + cardSlot.fullGap + cardSlot.Layout.preferredHeight
                                              + 2 * margin
        readonly property bool sideBySide: height < stackedHeight
                                           && width >= brand.implicitWidth + brandGap + cardWidth + 40
        readonly property bool smallBrand: height < stackedHeight && !sideBySide

        // Room above and below the content, which stands in the middle of a window taller than it.
        Item {
            id: above
            width: 1
            height: Math.max(flick.margin, (flick.height - column.implicitHeight) / 2)
        }
        GridLayout {
            id: column
            width: flick.sideBySide ? implicitWidth : Math.min(flick.width - 40, flick.cardWidth)
            anchors.horizontalCenter: parent.horizontalCenter
            columns: flick.sideBySide ? 2 : 1
            // Side by side, the logo and the headline stand on the leading side.
            layoutDirection: Qt.RightToLeft
            columnSpacing: flick.brandGap
            rowSpacing: 0

            ColumnLayout {
                id: brand
                Layout.alignment: Qt.AlignCenter
                spacing: 0

                Entrance {
                    id: logoSlot
                    readonly property real fullSize: 96
                    readonly property real size: flick.smallBrand ? 64 : fullSize
                    delay: 0; duration: 400
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: size; Layout.preferredHeight: size
                    Rectangle {
                        width: logoSlot.size; height: logoSlot.size; radius: logoSlot.size / 2
                        color: Theme.withAlpha(Theme.cyan, 0.08)
                        border.color: Theme.withAlpha(Theme.cyan, 0.45)
                        border.width: 1.5
                        Icon { anchors.centerIn: parent; name: "wifi"; size: Math.round(logoSlot.size * 0.52); color: Theme.cyan }
                    }
                }
                Entrance {
                    id: headlineSlot
                    readonly property real fullGap: 18
                    delay: 200; duration: 400
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: flick.smallBrand ? 8 : fullGap
                    Layout.preferredWidth: headline.implicitWidth; Layout.preferredHeight: headline.implicitHeight
                    Label {
                        id: headline
                        text: "HALCYTE"
                        font.family: Fonts.outfit
                        font.pixelSize: Theme.fontHero
                        font.weight: Font.Black
                        font.letterSpacing: 4
                        color: "white"
                        Accessible.name: text
                    }
                }
                Entrance {
                    delay: 350; duration: 400
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: tagline.implicitWidth; Layout.preferredHeight: tagline.implicitHeight
                    Label {
                        id: tagline
                        text: "Premium Network Manager"
                        font.family: Fonts.outfit
                        font.pixelSize: Theme.fontBody
                        font.letterSpacing: 1.5
                        color: Theme.withAlpha(Theme.onDark, 0.55)
                        Accessible.name: text
                    }
                }
            }

            Entrance {
                id: cardSlot
                readonly property real fullGap: 32
                delay: 500; duration: 550; dy: 60
                Layout.fillWidth: !flick.sideBySide
                Layout.preferredWidth: flick.cardWidth
                Layout.alignment: Qt.AlignVCenter
                Layout.topMargin: flick.sideBySide ? 0 : flick.smallBrand ? 16 : fullGap
                Layout.preferredHeight: form.implicitHeight + 56
                // No backdrop to blur again: behind the card lie only the dark ground and the
                // already blurred glow, which a second blur would leave as it is, and which would
                // then be blurred anew for every step of the drift.
                GlassPanel {
                    objectName: "loginCard"
                    width: cardSlot.width
                    height: cardSlot.height
                    radius: 24

                    ColumnLayout {
                        id: form
                        anchors.fill: parent
                        anchors.margins: 28
                        spacing: 16

                        Label {
                            text: qsTr("تسجيل الدخول")
                            Layout.alignment: Qt.AlignHCenter
                            font.pixelSize: Theme.fontHeadline
                            font.weight: Font.Bold
                            color: "white"
                            Accessible.name: text
                        }

                        CaptionedField {
                            id: usernameField
                            objectName: "usernameField"
                            Layout.fillWidth: true
                            dark: true
                            placeholder: qsTr("اسم المستخدم")
                            text: backend.username
                            onEdited: value => backend.username = value
                            // Return or Enter signs in, as the button does.
                            onAccepted: if (!backend.loading) backend.login()
                            textAlignment: TextInput.AlignRight
                            fieldIcon: "person"
                            fieldIconColor: Theme.withAlpha(Theme.onDark, 0.7)
                        }

                        PasswordField {
                            id: passwordField
                            objectName: "passwordField"
                            Layout.fillWidth: true
                            placeholderText: qsTr("كلمة المرور")
                            text: backend.password
                            onTextEdited: backend.password = text
                            hidden: backend.passwordHidden
                            revealable: true
                            onRevealRequested: backend.togglePasswordHidden()
                            onAccepted: if (!backend.loading) backend.login()
                            textColor: "white"
                            iconColor: Theme.withAlpha(Theme.onDark, 0.7)
                            iconSize: 22
                        }

                        SwitchRow {
                            Layout.alignment: Qt.AlignRight
                            spacing: 0
                            text: qsTr("تذكرني")
                            tick: true
                            indicatorName: "rememberBox"
                            textColor: Theme.withAlpha(Theme.onDark, 0.85)
                            checked: backend.rememberMe
                            onToggled: value => backend.rememberMe = value
                            Material.accent: Theme.cyan
                        }

                        ActionButton {
                            id: loginButton
                            objectName: "loginButton"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 52
                            //: The sign-in button.
                            text: qsTr("دخول")
                            Material.background: Theme.cyan
                            Material.foreground: "black"
                            font.pixelSize: Theme.fontButton
                            font.weight: Font.Bold
                            onClicked: if (!backend.loading) backend.login()
                            contentItem: Item {
                                implicitHeight: 24
                                Label {
                                    anchors.centerIn: parent
                                    visible: !backend.loading
                                    text: loginButton.text
                                    font: loginButton.font
                                    color: "black"
                                }
                                BusyIndicator {
                                    anchors.centerIn: parent
                                    visible: backend.loading
                                    running: visible
                                    width: 26; height: 26
                                    Material.accent: "black"
                                }
                            }
                        }
                    }
                }
            }
        }
        Item { width: 1; height: above.height }
    }
}
