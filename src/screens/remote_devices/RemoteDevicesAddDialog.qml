import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte

// The add dialog. Its texts live in the screen, so what was typed is still there when it opens
// again; only a successful add empties them.
DialogFrame {
    id: root
    property RemoteDevicesScreen backend
    title: "إضافة جهاز محلي جديد"
    width: Math.min(parent ? parent.width - 40 : 380, 420)
    Material.foreground: Theme.bodyText
    font.family: Fonts.cairo
    Overlay.modal: Rectangle { color: Theme.modalScrim }

    readonly property bool hasRouters: backend !== null && backend.routers.length > 0

    onAboutToShow: nameField.forceActiveFocus()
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

        RemoteDevicesCaption { visible: root.hasRouters; text: "الراوتر" }
        ComboBox {
            id: routerBox
            objectName: "routerBox"
            visible: root.hasRouters
            Layout.fillWidth: true
            model: root.backend ? root.backend.routers : []
            textRole: "label"
            valueRole: "value"
            // Follows the choice and the list alike: a reload may reorder or replace routers.
            currentIndex: {
                if (!root.backend)
                    return -1
                const list = root.backend.routers
                for (let i = 0; i < list.length; ++i) {
                    if (list[i].value === root.backend.routerChoice)
                        return i
                }
                return -1
            }
            onActivated: index => { if (root.backend) root.backend.routerChoice = valueAt(index) }
            delegate: ChoiceDelegate { box: routerBox }
            Accessible.name: "الراوتر"
            // The field inside shows the choice; it reads as the box's name, not as a nameless text.
            Binding { target: routerBox.contentItem; property: "Accessible.name"; value: routerBox.Accessible.name }
        }
        RemoteDevicesCaption { text: "اسم الجهاز (مثال: كاميرا 1)" }
        TextField {
            id: nameField
            objectName: "nameField"
            Layout.fillWidth: true
            text: root.backend ? root.backend.nameText : ""
            onTextEdited: if (root.backend) root.backend.nameText = text
            horizontalAlignment: TextInput.AlignRight
            Accessible.name: "اسم الجهاز (مثال: كاميرا 1)"
        }
        RemoteDevicesCaption { text: "الآي بي المحلي (Local IP)" }
        TextField {
            objectName: "ipField"
            Layout.fillWidth: true
            text: root.backend ? root.backend.ipText : ""
            onTextEdited: if (root.backend) root.backend.ipText = text
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            horizontalAlignment: TextInput.AlignRight
            Accessible.name: "الآي بي المحلي (Local IP)"
        }
        RemoteDevicesCaption { text: "البورت (غالباً 80)" }
        TextField {
            objectName: "portField"
            Layout.fillWidth: true
            text: root.backend ? root.backend.portText : ""
            onTextEdited: if (root.backend) root.backend.portText = text
            inputMethodHints: Qt.ImhDigitsOnly
            horizontalAlignment: TextInput.AlignRight
            Accessible.name: "البورت (غالباً 80)"
            Keys.onReturnPressed: addButton.clicked()
            Keys.onEnterPressed: addButton.clicked()
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        ActionButton {
            objectName: "cancelButton"
            text: "إلغاء"
            flat: true
            onClicked: root.close()
        }
        ActionButton {
            id: addButton
            objectName: "confirmAddButton"
            text: "إضافة"
            enabled: root.backend !== null && !root.backend.adding
            Material.background: Theme.primary
            Material.foreground: Theme.onPrimary
            onClicked: if (root.backend) root.backend.addDevice()
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
        }
    }
}
