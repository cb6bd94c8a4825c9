import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The VIP card page: a card that turns over about its vertical centre line to show the login
// form on its back. The turn follows `flipped`; a tap asks for the other side.
Item {
    id: root
    property color primary: Theme.cyan
    property string welcomeText
    property string logoAddress
    property bool usernameOnly: true
    property bool flipped: false
    signal flipRequested()

    width: 190
    height: 280

    // 0 shows the front, pi the back. The curve overshoots a little at both ends.
    property real angle: flipped ? Math.PI : 0
    Behavior on angle { NumberAnimation { duration: 600; easing.type: Easing.InOutBack } }
    // 0 front colours, 1 back colours.
    property real backness: flipped ? 1 : 0
    Behavior on backness { NumberAnimation { duration: 600; easing.type: Easing.InOutBack } }
    // The side facing the viewer: the back once the card has turned past its edge.
    readonly property bool showingBack: Math.cos(angle) < 0

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: flipped ? qsTr("اقلب البطاقة إلى الوجه") : qsTr("اقلب البطاقة إلى الظهر")
    Accessible.onPressAction: root.flipRequested()
    Keys.onSpacePressed: root.flipRequested()
    Keys.onReturnPressed: root.flipRequested()

    // Turn about the vertical axis in perspective, around the card's centre. The depth row is
    // left out on purpose: it would clip the card against the scene's near plane.
    transform: Matrix4x4 {
        readonly property real c: Math.cos(root.angle)
        readonly property real k: 0.001 * Math.sin(root.angle)
        readonly property real cx: root.width / 2
        readonly property real cy: root.height / 2
        matrix: Qt.matrix4x4(c + cx * k, 0, 0, cx - c * cx - cx * cx * k,
                             cy * k,     1, 0, -cy * k * cx,
                             0,          0, 1, 0,
                             k,          0, 0, 1 - k * cx)
    }

    CornerGlow {
        anchors.fill: parent
        anchors.topMargin: 10
        anchors.bottomMargin: -10
        glowRadius: 10
        spread: 0
        cornerRadius: 16 + glowRadius
        color: Theme.withAlpha(Theme.shadow, 0.54)
    }

    // Front colours: a diagonal gradient from the top-left corner, in the card's rounded shape.
    Item {
        anchors.fill: parent
        opacity: 1 - Math.max(0, Math.min(1, root.backness))
        Rectangle { id: frontShape; anchors.fill: parent; radius: 16; visible: false }
        GradientFill {
            anchors.fill: parent
            source: frontShape
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.pageNight }
                GradientStop { position: 1; color: Theme.pageMidnight }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: Theme.withAlpha(Theme.onDark, 0.1)
        }
    }
    // Back colours.
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "white"
        opacity: Math.max(0, Math.min(1, root.backness))
        border.width: 1
        border.color: Theme.withAlpha(Theme.grey, 0.2)
    }

    // Front content.
    ColumnLayout {
        objectName: "vipFront"
        anchors.fill: parent
        anchors.margins: 16
        visible: !root.showingBack
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Rectangle {
                objectName: "vipChip"
                Layout.preferredWidth: 30
                Layout.preferredHeight: 25
                radius: 4
                color: Theme.yellow
            }
            Item { Layout.fillWidth: true }
            HotspotDesignerLogo {
                objectName: "vipLogo"
                address: root.logoAddress
                primary: root.primary
                color: Theme.withAlpha(Theme.onDark, 0.1)
                radius: 6
                size: 30
            }
        }
        Item { Layout.fillHeight: true }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: "INTERNET ACCESS"
                horizontalAlignment: Text.AlignHCenter
                font.family: Fonts.tajawal
                font.pixelSize: 12
                font.bold: true
                color: root.primary
                Accessible.name: text
            }
            Label {
                objectName: "vipWelcome"
                Layout.fillWidth: true
                text: root.welcomeText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                // Every letter typed shows: the line wraps as long as it needs.
                font.family: Fonts.tajawal
                font.pixelSize: 8
                color: Theme.withAlpha(Theme.onDark, 0.54)
                Accessible.name: text
            }
        }
        Item { Layout.fillHeight: true }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: tapLabel.implicitHeight + 16
            radius: 8
            color: Theme.withAlpha(Theme.onDark, 0.1)
            border.width: 1
            border.color: Theme.withAlpha(Theme.onDark, 0.2)
            Label {
                id: tapLabel
                anchors.centerIn: parent
                text: "انقر للتسجيل"
                font.family: Fonts.tajawal
                font.pixelSize: 10
                font.bold: true
                color: "white"
                Accessible.name: text
            }
        }
    }

    // Back content, mirrored so that it reads the right way round once the card has turned.
    Item {
        objectName: "vipBack"
        anchors.fill: parent
        visible: root.showingBack
        transform: Scale { origin.x: root.width / 2; xScale: -1 }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 0

            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "تسجيل الدخول"
                font.family: Fonts.tajawal
                font.pixelSize: 14
                font.bold: true
                color: "black"
                Accessible.name: text
            }
            Loader {
                Layout.fillWidth: true
                Layout.topMargin: 20
                sourceComponent: backInput
                onLoaded: item.text = "رقم البطاقة"
            }
            Loader {
                objectName: "vipSecondInput"
                Layout.fillWidth: true
                Layout.topMargin: 12
                active: !root.usernameOnly
                visible: active
                sourceComponent: backInput
                onLoaded: item.text = "الرقم السري"
            }
            Item { Layout.fillHeight: true }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: connectLabel.implicitHeight + 20
                radius: 8
                color: "black"
                Label {
                    id: connectLabel
                    anchors.centerIn: parent
                    text: "اتصال الان"
                    font.family: Fonts.tajawal
                    font.pixelSize: 10
                    font.bold: true
                    color: "white"
                    Accessible.name: text
                }
            }
        }
    }

    Component {
        id: backInput
        Item {
            property alias text: inputLabel.text
            implicitHeight: inputLabel.implicitHeight + 16
            Label {
                id: inputLabel
                anchors.centerIn: parent
                font.family: Fonts.tajawal
                font.pixelSize: 10
                color: Theme.withAlpha(Theme.shadow, 0.54)
                Accessible.name: text
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Theme.withAlpha(Theme.shadow, 0.26)
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            root.forceActiveFocus()
            root.flipRequested()
        }
    }
}
