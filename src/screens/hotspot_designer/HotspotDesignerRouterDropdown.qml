import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte.Ui

// The router choice: one item per router, labelled by its name.
ComboBox {
    id: root
    property color primary: Theme.cyan
    textRole: "label"
    implicitHeight: 64
    font.family: Fonts.tajawal
    font.pixelSize: Theme.fontBodyLarge
    leftPadding: 48
    topPadding: 8
    bottomPadding: 8
    // The list opens on the window's overlay and takes this control's theme, not the window's:
    // it stays dark on this dark screen under both themes.
    Material.theme: Material.Dark
    Material.accent: Theme.cyan
    Accessible.name: "الراوتر"
    Accessible.description: displayText

    background: Rectangle {
        radius: 15
        color: Theme.withAlpha(Theme.onDark, 0.05)
        border.width: root.visualFocus ? 1.5 : 1
        border.color: root.visualFocus ? root.primary : Theme.withAlpha(Theme.onDark, 0.1)
        Icon {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "router"
            size: 22
            color: Theme.withAlpha(root.primary, 0.7)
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
            font.pixelSize: Theme.fontSmall
            color: Theme.withAlpha(Theme.onDark, 0.3)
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
    // The list is drawn here in the screen's own dark colours: it opens on the window's overlay,
    // where it would otherwise follow the window's theme.
    popup: Popup {
        y: root.height + 4
        width: root.width
        height: Math.min(list.contentHeight + 16, 320)
        padding: 8
        background: Rectangle {
            radius: 15
            color: Theme.darkPopup
            border.width: 1
            border.color: Theme.withAlpha(Theme.onDark, 0.1)
        }
        contentItem: ListView {
            id: list
            clip: true
            model: root.delegateModel
            currentIndex: root.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
            ScrollIndicator.vertical: ScrollIndicator {}
        }
    }
    delegate: ItemDelegate {
        id: item
        required property int index
        required property string label
        objectName: "choice" + index
        width: ListView.view ? ListView.view.width : implicitWidth
        text: label
        highlighted: root.highlightedIndex === index
        Accessible.role: Accessible.ListItem
        Accessible.name: label
        Accessible.selected: index === root.currentIndex
        Accessible.onPressAction: clicked()
        background: Rectangle {
            radius: 10
            color: item.highlighted || item.down ? Theme.withAlpha(Theme.onDark, 0.08) : "transparent"
        }
        contentItem: Label {
            text: item.label
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font.family: Fonts.tajawal
            font.pixelSize: Theme.fontBodyLarge
            font.bold: item.index === root.currentIndex
            color: item.index === root.currentIndex ? root.primary : "white"
        }
    }
}
