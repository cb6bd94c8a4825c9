import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte.Ui

// Asked before leaving a screen whose edits are not stored yet: store them and leave, leave
// without them, or stay. A tap outside or Escape counts as staying.
//   UnsavedChangesDialog { message: "..."; saveText: "حفظ"; onSaveChosen: ...; onDiscardChosen: ... }
DialogFrame {
    id: root
    property string message
    //: Button: store the changes and leave
    property string saveText: qsTr("حفظ")
    property string discardText: qsTr("خروج دون حفظ")
    //: Button: stay on the screen with the changes
    property string stayText: qsTr("البقاء")
    signal saveChosen()
    signal discardChosen()

    title: qsTr("تغييرات غير محفوظة")
    liveBackdrop: false

    header: Label {
        text: root.title
        padding: 20
        bottomPadding: 0
        horizontalAlignment: Text.AlignRight
        font.pixelSize: Theme.fontTitle
        font.weight: Font.Bold
        color: Theme.bodyText
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    contentItem: Label {
        text: root.message
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignRight
        font.family: Fonts.cairo
        color: Theme.bodyText
        Accessible.name: text
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        ActionButton {
            objectName: "stayButton"
            text: root.stayText
            flat: true
            onClicked: root.close()
        }
        ActionButton {
            objectName: "discardButton"
            text: root.discardText
            flat: true
            Material.foreground: Theme.failure
            onClicked: { root.close(); root.discardChosen() }
        }
        ActionButton {
            objectName: "saveChangesButton"
            text: root.saveText
            Material.background: Theme.cyan
            Material.foreground: "black"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            onClicked: { root.close(); root.saveChosen() }
        }
    }
}
