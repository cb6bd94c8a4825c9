import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte.Ui

// A yes/no question. A tap outside or Escape counts as no.
DialogFrame {
    id: root
    property string message
    property string confirmText: qsTr("نعم")
    property string cancelText: qsTr("إلغاء")
    property color confirmColor: Theme.failure
    signal answered(bool yes)

    property bool _answered: false
    onAboutToShow: _answered = false
    onClosed: if (!_answered) answered(false)

    body: Label {
        text: root.message
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignRight
        font.family: Fonts.cairo
        Accessible.name: text
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        ActionButton {
            text: root.cancelText
            flat: true
            onClicked: { root._answered = true; root.close(); root.answered(false) }
        }
        ActionButton {
            text: root.confirmText
            Material.background: root.confirmColor
            Material.foreground: "white"
            onClicked: { root._answered = true; root.close(); root.answered(true) }
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
        }
    }
}
