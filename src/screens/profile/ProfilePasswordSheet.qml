import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte

// The password change: three hidden fields and the save button over the blurred tab.
BottomSheet {
    id: root
    // The open sheet's state from ProfileTab; null when closed.
    property ChangePasswordSheet sheet
    title: "تغيير كلمة المرور"
    Material.background: Theme.surface
    Material.foreground: Theme.bodyText
    font.family: Fonts.cairo

    onAboutToShow: oldField.forceActiveFocus()

    Label {
        width: parent.width
        text: root.title
        horizontalAlignment: Text.AlignHCenter
        font.family: Fonts.cairo
        font.pixelSize: 20
        font.weight: Font.Bold
        color: Theme.displayText
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    ProfilePasswordField {
        id: oldField
        objectName: "oldPasswordField"
        width: parent.width
        label: "كلمة المرور القديمة"
        text: root.sheet ? root.sheet.oldPassword : ""
        onTextEdited: if (root.sheet) root.sheet.oldPassword = text
    }
    ProfilePasswordField {
        objectName: "newPasswordField"
        width: parent.width
        label: "كلمة المرور الجديدة"
        text: root.sheet ? root.sheet.newPassword : ""
        onTextEdited: if (root.sheet) root.sheet.newPassword = text
    }
    ProfilePasswordField {
        objectName: "confirmationField"
        width: parent.width
        label: "تأكيد كلمة المرور"
        text: root.sheet ? root.sheet.confirmation : ""
        onTextEdited: if (root.sheet) root.sheet.confirmation = text
        onAccepted: saveButton.clicked()
    }
    Button {
        id: saveButton
        objectName: "savePasswordButton"
        width: parent.width
        height: 52
        text: "حفظ التغييرات 🔒"
        readonly property bool saving: root.sheet !== null && root.sheet.saving
        Material.background: Theme.primary
        Material.foreground: Theme.onPrimary
        font.family: Fonts.cairo
        font.pixelSize: 16
        font.weight: Font.Bold
        onClicked: if (root.sheet && !saving) root.sheet.save()
        Accessible.name: text
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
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
                Accessible.name: "جار الحفظ"
            }
        }
    }
    Item { width: 1; height: 8 }
}
