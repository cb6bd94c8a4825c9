import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte.Ui

// The wide entry to the hotspot login page designer.
Pressable {
    id: root
    implicitHeight: 88
    text: qsTr("مصمم صفحات الهوت سبوت")
    Accessible.description: qsTr("صمم واجهة دخول شبكتك بلمسة جمالية")

    readonly property color startColor: Theme.bannerStart
    readonly property color endColor: Theme.bannerEnd
    readonly property color ink: Theme.bannerInk

    background: Rectangle {
        radius: 20
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.startColor }
            GradientStop { position: 1; color: root.endColor }
        }
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.bodyText
        opacity: root.down ? 0.85 : 1
    }

    contentItem: RowLayout {
        spacing: 14
        Rectangle {
            Layout.leftMargin: 16
            Layout.preferredWidth: 52
            Layout.preferredHeight: 52
            radius: 16
            color: Theme.withAlpha(Theme.onDark, 0.22)
            Icon { anchors.centerIn: parent; name: "palette"; size: 28; color: root.ink }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: root.text
                font.pixelSize: Theme.fontButton
                font.weight: Font.Bold
                color: root.ink
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("صمم واجهة دخول شبكتك بلمسة جمالية")
                font.pixelSize: Theme.fontCaption
                color: root.ink
                opacity: 0.8
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
        Icon {
            Layout.rightMargin: 18
            name: "arrow_forward_ios"
            size: 20
            color: root.ink
        }
    }
}
