import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte.Ui

// One router: status badge, name and status line, and the tag with its card count. Pressing it
// copies the router's remote-access address.
Pressable {
    id: root
    property string name
    property bool connected
    property string cardsText
    readonly property color statusColor: connected ? Theme.success : Theme.failure
    implicitHeight: 76
    hoverEnabled: true
    //: Separator between the parts of a name a screen reader speaks
    Accessible.name: name + qsTr("، ") + statusLine.text + qsTr("، ") + cardsText
    Accessible.description: qsTr("نسخ عنوان الدخول")

    background: Rectangle {
        radius: 18
        color: root.down ? Theme.pressedSurface : root.hovered ? Theme.hoveredSurface : Theme.restingSurface
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? Theme.primary
                                       : Theme.withAlpha(root.statusColor, 0.22)
    }

    contentItem: RowLayout {
        spacing: 14
        anchors.leftMargin: 14

        Item {
            Layout.leftMargin: 14
            Layout.preferredWidth: 46
            Layout.preferredHeight: 46
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: root.connected ? Theme.withAlpha(Theme.success, 0.18) : "transparent"
                border.width: root.connected ? 0 : 1.5
                border.color: root.statusColor
                Icon { anchors.centerIn: parent; name: "router"; size: 24; color: root.statusColor }
            }
            Rectangle {
                visible: root.connected
                width: 12; height: 12; radius: 6
                color: Theme.success
                border.width: 2
                border.color: Theme.screenBackground
                anchors.right: parent.right
                anchors.bottom: parent.bottom
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                text: root.name
                font.pixelSize: Theme.fontBodyLarge
                font.weight: Font.Bold
                color: Theme.bodyText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                Accessible.ignored: true
            }
            Label {
                id: statusLine
                Layout.fillWidth: true
                text: root.connected ? qsTr("مستقر وجاهز للعمل") : qsTr("فشل الاتصال بالراوتر")
                font.pixelSize: Theme.fontSmall
                color: root.connected ? Theme.bodyText : Theme.failure
                opacity: root.connected ? 0.6 : 1
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                Accessible.ignored: true
            }
        }

        Rectangle {
            Layout.rightMargin: 14
            Layout.preferredWidth: tag.implicitWidth + 20
            Layout.preferredHeight: 28
            radius: 10
            color: Theme.withAlpha(Theme.cyan, Theme.isLight ? 0.22 : 0.12)
            border.width: 1
            border.color: Theme.withAlpha(Theme.cyan, 0.35)
            Label {
                id: tag
                anchors.centerIn: parent
                text: root.cardsText
                font.pixelSize: Theme.fontSmall
                font.weight: Font.Bold
                color: Theme.strongAccent
                Accessible.ignored: true
            }
        }
    }
}
