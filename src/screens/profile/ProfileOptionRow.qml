import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte.Ui

// One option of the profile tab: accent icon, title with its subtitle, forward arrow. A button,
// so that assistive technology announces it as one.
Pressable {
    id: root
    property color accent: Theme.primary
    property string iconName
    property string title
    property string subtitle
    // Pale accents read badly on white; the light theme takes a darker shade.
    readonly property color shade: Theme.isLight ? Qt.darker(accent, 1.6) : accent

    implicitHeight: 76
    padding: 0
    Accessible.name: title
    Accessible.description: subtitle

    background: Rectangle {
        radius: 18
        color: root.down ? Qt.darker(Theme.surface, Theme.isLight ? 1.05 : 1.2) : Theme.surface
        border.color: root.visualFocus ? root.shade
                                       : Theme.outline
        border.width: root.visualFocus ? 2 : 1
    }

    contentItem: RowLayout {
        spacing: 14
        Rectangle {
            Layout.leftMargin: 14
            width: 46; height: 46; radius: 14
            color: Theme.withAlpha(root.accent, 0.16)
            Icon { anchors.centerIn: parent; name: root.iconName; size: 24; color: root.shade }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                text: root.title
                font.family: Fonts.cairo
                font.pixelSize: Theme.fontSubtitle
                font.weight: Font.Bold
                color: Theme.displayText
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Label {
                Layout.fillWidth: true
                text: root.subtitle
                font.family: Fonts.cairo
                font.pixelSize: Theme.fontSmall
                color: Theme.subtleText
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
        Icon {
            Layout.rightMargin: 14
            name: "arrow_forward_ios"
            size: 16
            color: Theme.hintText
        }
    }
}
