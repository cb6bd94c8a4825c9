import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte

// The router choice: one item per router, labelled by its name.
ComboBox {
    id: root
    property color primary: Theme.cyan
    textRole: "label"
    implicitHeight: 64
    font.family: Fonts.tajawal
    font.pixelSize: 15
    leftPadding: 48
    topPadding: 8
    bottomPadding: 8
    Accessible.name: "الراوتر"
    Accessible.description: displayText

    background: Rectangle {
        radius: 15
        color: Qt.rgba(1, 1, 1, 0.05)
        border.width: root.visualFocus ? 1.5 : 1
        border.color: root.visualFocus ? root.primary : Qt.rgba(1, 1, 1, 0.1)
        Icon {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "router"
            size: 22
            color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.7)
        }
    }
    contentItem: Item {
        implicitHeight: 48
        Label {
            id: caption
            anchors.left: parent.left
            y: 0
            text: "الراوتر"
            font.family: Fonts.tajawal
            font.pixelSize: 12
            color: Qt.rgba(1, 1, 1, 0.3)
            Accessible.ignored: true
        }
        Label {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: caption.bottom
            anchors.topMargin: 2
            text: root.displayText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: root.font
            color: "white"
            Accessible.ignored: true
        }
    }
    delegate: MenuItem {
        required property int index
        required property string label
        width: ListView.view ? ListView.view.width : implicitWidth
        text: label
        font.family: Fonts.tajawal
        highlighted: root.highlightedIndex === index
        Accessible.name: label
    }
}
