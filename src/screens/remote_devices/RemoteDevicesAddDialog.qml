import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The add dialog. Its texts live in the screen, so what was typed is still there when it opens
// again; only a successful add empties them.
DialogFrame {
    id: root
    property RemoteDevicesScreen backend
    title: qsTr("إضافة جهاز محلي جديد")
    width: Math.min(parent ? parent.width - 40 : 380, 420)
    Material.foreground: Theme.bodyText
    font.family: Fonts.cairo
    scrimColor: Theme.modalScrim

    readonly property bool hasRouters: backend !== null && backend.routers.length > 0

    onAboutToShow: nameField.field.forceActiveFocus()
    // Escape and a tap outside close it like "إلغاء".
    onClosed: if (backend) backend.addDialogOpen = false
    Connections {
        target: root.backend
        function onAddDialogOpenChanged() {
            if (root.backend.addDialogOpen) root.open()
            else root.close()
        }
    }

    body: ColumnLayout {
        id: form
        spacing: 10

        component Field: CaptionedField {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 10
            captionColor: Theme.mutedText
            captionOpacity: 1
            textAlignment: TextInput.AlignRight
        }

        Dropdown {
            visible: root.hasRouters
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 10
            caption: qsTr("الراوتر")
            captionColor: Theme.mutedText
            captionOpacity: 1
            box.objectName: "routerBox"
            box.valueRole: "value"
            model: root.backend ? root.backend.routers : []
            textRole: "label"
            // Follows the choice and the list alike: a reload may reorder or replace routers.
            selectedIndex: {
                if (!root.backend)
                    return -1
                const list = root.backend.routers
                for (let i = 0; i < list.length; ++i) {
                    if (list[i].value === root.backend.routerChoice)
                        return i
                }
                return -1
            }
            onPicked: index => { if (root.backend) root.backend.routerChoice = box.valueAt(index) }
        }
        Field {
            id: nameField
            caption: qsTr("اسم الجهاز (مثال: كاميرا 1)")
            field.objectName: "nameField"
            text: root.backend ? root.backend.nameText : ""
            onEdited: text => { if (root.backend) root.backend.nameText = text }
        }
        Field {
            caption: qsTr("الآي بي المحلي (Local IP)")
            field.objectName: "ipField"
            numeric: true
            decimals: true
            text: root.backend ? root.backend.ipText : ""
            onEdited: text => { if (root.backend) root.backend.ipText = text }
        }
        Field {
            id: portField
            caption: qsTr("البورت (غالباً 80)")
            field.objectName: "portField"
            numeric: true
            text: root.backend ? root.backend.portText : ""
            onEdited: text => { if (root.backend) root.backend.portText = text }
        }
        Connections {
            target: portField.field
            function onAccepted() { addButton.clicked() }
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        ActionButton {
            objectName: "cancelButton"
            text: qsTr("إلغاء")
            flat: true
            onClicked: root.close()
        }
        ActionButton {
            id: addButton
            objectName: "confirmAddButton"
            text: qsTr("إضافة")
            enabled: root.backend !== null && !root.backend.adding
            Material.background: Theme.primary
            Material.foreground: Theme.onPrimary
            onClicked: if (root.backend) root.backend.addDevice()
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
        }
    }
}
