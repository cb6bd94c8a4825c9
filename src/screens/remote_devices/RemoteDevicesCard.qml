import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte.Ui

// One device: icon, name, local address, router, the outside address as a link that copies,
// then open and delete. A line whose data the server did not send is left out.
Rectangle {
    id: root
    property var deviceId: -1
    property bool hasId: false
    property string name
    property string ipLine
    property string routerLine // empty: the device names no router
    property string url
    property bool hasUrl: false
    signal copyRequested(string address)
    signal openRequested(string address)
    signal deleteRequested(var id)

    implicitHeight: row.implicitHeight + 28
    radius: 16
    color: Theme.surface
    border.color: Theme.outline
    border.width: 1
    Accessible.role: Accessible.ListItem
    Accessible.name: name

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 14
        anchors.rightMargin: 8
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignTop
            width: 48; height: 48; radius: 14
            color: Theme.withAlpha(Theme.primary, 0.14)
            Icon { anchors.centerIn: parent; name: "videocam"; size: 26; color: Theme.primary }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                text: root.name
                font.family: Fonts.cairo
                font.pixelSize: Theme.fontSubtitle
                font.weight: Font.Bold
                color: Theme.displayText
                elide: Text.ElideRight
                Accessible.name: text
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                objectName: "deviceIpLine"
                text: root.ipLine
                font.family: Fonts.cairo
                font.pixelSize: Theme.fontCaption
                color: Theme.detailText
                // The address and its port are never cut: a narrow card puts them on a line of
                // their own.
                wrapMode: Text.Wrap
                Accessible.name: text
            }
            Label {
                Layout.fillWidth: true
                visible: root.routerLine !== ""
                horizontalAlignment: Text.AlignRight
                text: root.routerLine
                font.family: Fonts.cairo
                font.pixelSize: Theme.fontCaption
                color: Theme.detailText
                elide: Text.ElideRight
                Accessible.name: text
            }
            Label {
                id: link
                objectName: "deviceLink"
                Layout.fillWidth: true
                visible: root.hasUrl
                // Break chances where an address has them; the text copied is the address itself.
                text: root.url.replace(/(:\/\/|[./?&=:])/g, "$1\u200B")
                // Lines up with the Arabic lines above it.
                horizontalAlignment: Text.AlignRight
                font.family: Fonts.cairo
                font.pixelSize: Theme.fontSmall
                font.underline: true
                color: Theme.link
                // The whole address stays readable, however narrow the card: it breaks where an
                // address may (after "//", a dot or a colon), and mid-word only when it must.
                wrapMode: Text.Wrap
                activeFocusOnTab: true
                Accessible.role: Accessible.Link
                Accessible.name: root.url
                Accessible.description: qsTr("انسخ الرابط")
                Tip {
                    visible: linkHover.hovered
                    delay: 600
                    text: qsTr("%1 — انقر لنسخ الرابط").arg(root.url)
                }
                Accessible.onPressAction: root.copyRequested(root.url)
                Keys.onReturnPressed: root.copyRequested(root.url)
                Keys.onSpacePressed: root.copyRequested(root.url)
                HoverHandler { id: linkHover }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.copyRequested(root.url)
                }
            }
        }

        IconButton {
            objectName: "openButton"
            Layout.alignment: Qt.AlignVCenter
            text: qsTr("فتح الرابط")
            iconName: "open_in_browser"
            iconSize: 24
            tint: Theme.goodStatus
            onClicked: root.openRequested(root.url)
        }
        IconButton {
            objectName: "deleteButton"
            Layout.alignment: Qt.AlignVCenter
            enabled: root.hasId
            opacity: enabled ? 1 : 0.4
            text: qsTr("حذف الجهاز")
            iconName: "delete"
            iconSize: 24
            tint: Theme.failure
            onClicked: root.deleteRequested(root.deviceId)
        }
    }
}
