import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte.Ui

// One live figure: the icon, the title above the value, and a faint chevron.
Rectangle {
    id: root
    property string title
    property string value
    property string iconName
    property color tint: Theme.primary
    implicitHeight: 92
    radius: 20
    color: Theme.withAlpha(tint, Theme.isLight ? 0.10 : 0.08)
    border.width: 1
    border.color: Theme.withAlpha(tint, 0.25)
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ": " + value

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 16
        spacing: 16

        Rectangle {
            Layout.preferredWidth: 52
            Layout.preferredHeight: 52
            radius: 16
            color: Theme.withAlpha(root.tint, 0.15)
            Icon { anchors.centerIn: parent; name: root.iconName; size: 28; color: root.tint }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                text: root.title
                font.pixelSize: Theme.fontBody
                color: Theme.bodyText
                opacity: 0.7
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                Accessible.ignored: true
            }
            Label {
                Layout.fillWidth: true
                text: root.value
                font.family: Fonts.outfit
                font.pixelSize: Theme.fontDisplay
                font.weight: Font.Bold
                color: Theme.displayText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                Accessible.ignored: true
            }
        }
        Icon {
            name: "arrow_forward_ios"
            size: 16
            color: Theme.bodyText
            opacity: 0.25
        }
    }
}
