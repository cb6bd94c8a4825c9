import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte
import Halcyte.Ui

// The password change: three hidden fields and the save button over the blurred tab.
BottomSheet {
    id: root
    // The open sheet's state from ProfileTab; null when closed.
    property ChangePasswordSheet sheet
    title: qsTr("تغيير كلمة المرور")
    Material.background: Theme.surface
    Material.foreground: Theme.bodyText
    font.family: Fonts.cairo

    onAboutToShow: oldField.forceActiveFocus()

    Label {
        width: parent.width
        text: root.title
        horizontalAlignment: Text.AlignHCenter
        font.family: Fonts.cairo
        font.pixelSize: Theme.fontTitleLarge
        font.weight: Font.Bold
        color: Theme.displayText
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    PasswordField {
        id: oldField
        objectName: "oldPasswordField"
        width: parent.width
        caption: qsTr("كلمة المرور القديمة")
        text: root.sheet ? root.sheet.oldPassword : ""
        onTextEdited: if (root.sheet) root.sheet.oldPassword = text
    }
    PasswordField {
        objectName: "newPasswordField"
        width: parent.width
        caption: qsTr("كلمة المرور الجديدة")
        text: root.sheet ? root.sheet.newPassword : ""
        onTextEdited: if (root.sheet) root.sheet.newPassword = text
    }
    PasswordField {
        objectName: "confirmationField"
        width: parent.width
        caption: qsTr("تأكيد كلمة المرور")
        text: root.sheet ? root.sheet.confirmation : ""
        onTextEdited: if (root.sheet) root.sheet.confirmation = text
        onAccepted: saveButton.clicked()
    }
    footer: ActionButton {
        id: saveButton
        objectName: "savePasswordButton"
        width: parent.width
        height: 52
        text: qsTr("حفظ التغييرات 🔒")
        readonly property bool saving: root.sheet !== null && root.sheet.saving
        Material.background: Theme.primary
        Material.foreground: Theme.onPrimary
        font.family: Fonts.cairo
        font.pixelSize: Theme.fontSubtitle
        font.weight: Font.Bold
        onClicked: if (root.sheet && !saving) root.sheet.save()
        contentItem: Item {
            implicitHeight: 24
            Label {
                anchors.centerIn: parent
                visible: !saveButton.saving
                text: saveButton.text
                font: saveButton.font
                color: Theme.onPrimary
                Accessible.ignored: true
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: saveButton.saving
                running: visible
                width: 26; height: 26
                Material.accent: Theme.onPrimary
                Accessible.name: qsTr("جار الحفظ")
            }
        }
    }
}
