import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte.Ui

// A profit or data-volume figure: icon, title and the value on one line, cut with an ellipsis.
Rectangle {
    id: root
    property string title
    property string value
    property string iconName
    property color tint: Theme.primary
    implicitHeight: column.implicitHeight + 32
    radius: 20
    color: Theme.withAlpha(tint, Theme.isLight ? 0.12 : 0.10)
    border.width: 1
    border.color: Theme.withAlpha(tint, 0.25)
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ": " + value

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 16
        spacing: 6

        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 12
            color: Theme.withAlpha(root.tint, 0.15)
            Icon { anchors.centerIn: parent; name: root.iconName; size: 22; color: root.tint }
        }
        Label {
            Layout.fillWidth: true
            text: root.title
            font.pixelSize: Theme.fontCaption
            color: Theme.bodyText
            opacity: 0.7
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            Accessible.ignored: true
        }
        Label {
            objectName: "profitValue"
            Layout.fillWidth: true
            text: root.value
            font.family: Fonts.outfit
            font.pixelSize: Theme.fontTitleLarge
            font.weight: Font.Bold
            color: Theme.displayText
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            Accessible.ignored: true
        }
    }
}
