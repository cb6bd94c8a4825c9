import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte.Ui

// The install button: a gradient of the primary colour with a glow below it; while the install
// runs, a progress indicator stands in for the label and presses do nothing.
AbstractButton {
    id: root
    property color primary: Theme.cyan
    property bool busy: false
    text: qsTr("تثبيت التحفة الفنية 🚀")
    implicitHeight: 60
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: busy ? qsTr("جار التثبيت") : text
    Accessible.onPressAction: if (!busy) clicked()
    Keys.onReturnPressed: if (!busy) clicked()
    Keys.onEnterPressed: if (!busy) clicked()

    background: Item {
        CornerGlow {
            anchors.fill: parent
            anchors.topMargin: 10
            anchors.bottomMargin: -10
            glowRadius: 10
            spread: 0
            cornerRadius: 20 + glowRadius
            color: Theme.withAlpha(root.primary, 0.2)
        }
        Rectangle {
            anchors.fill: parent
            radius: 20
            border.width: root.visualFocus ? 2 : 0
            border.color: "white"
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: root.primary }
                GradientStop { position: 1; color: Theme.withAlpha(root.primary, 0.7) }
            }
            opacity: root.pressed ? 0.85 : 1
        }
    }
    contentItem: Item {
        Label {
            anchors.centerIn: parent
            visible: !root.busy
            text: root.text
            font.family: Fonts.tajawal
            font.pixelSize: Theme.fontTitle
            font.weight: Font.Black
            color: "black"
            Accessible.ignored: true
        }
        BusyIndicator {
            objectName: "saveBusy"
            anchors.centerIn: parent
            visible: root.busy
            running: visible
            width: 32
            height: 32
            padding: 0
            Material.accent: "black"
        }
    }
}
