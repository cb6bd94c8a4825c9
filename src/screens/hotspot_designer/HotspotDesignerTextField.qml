import QtQuick
import QtQuick.Controls
import Halcyte.Ui

// A text field of the designer: its label above what is typed, its symbol at the left.
Rectangle {
    id: root
    property string label
    property string iconName
    property color primary: Theme.cyan
    property alias text: field.text
    property alias inputMethodHints: field.inputMethodHints
    property alias field: field
    signal edited(string text)
    implicitHeight: 64
    radius: 15
    color: Theme.withAlpha(Theme.onDark, 0.05)
    border.width: field.activeFocus ? 1.5 : 1
    border.color: field.activeFocus ? root.primary : Theme.withAlpha(Theme.onDark, 0.1)

    Icon {
        id: symbol
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: root.iconName
        size: 22
        color: Theme.withAlpha(root.primary, 0.7)
    }
    Label {
        id: caption
        anchors.left: symbol.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 14
        y: 8
        text: root.label
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        font.family: Fonts.tajawal
        font.pixelSize: Theme.fontSmall
        color: Theme.withAlpha(Theme.onDark, 0.3)
        Accessible.ignored: true
    }
    TextField {
        id: field
        anchors.left: caption.left
        anchors.right: caption.right
        anchors.top: caption.bottom
        anchors.bottom: parent.bottom
        topPadding: 2
        bottomPadding: 6
        leftPadding: 0
        rightPadding: 0
        background: null
        color: "white"
        selectByMouse: true
        font.family: Fonts.tajawal
        font.pixelSize: Theme.fontBodyLarge
        onTextEdited: root.edited(text)
        Accessible.name: root.label
    }
}
