import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The print-card designer: a fixed dark screen with the live preview on top and the form below
// (on a wide window, beside it).
// Loads the stored design when it opens; saves on the app bar's button.
Page {
    id: root
    property alias notices: backend.notices
    property var navigator
    readonly property CardDesignerScreen backend: backend
    // The form beside its preview instead of under it, where two panes fit (expanded windows; a
    // medium one keeps one pane, as narrow as the phone-shaped layout's).
    readonly property bool sideBySide: SizeClass.expanded

    background: Rectangle { color: Theme.darkBackground }
    // Fixed dark in both themes; the window's light colours must not leak into the controls.
    Material.theme: Material.Dark
    Material.background: Theme.darkSurface
    Material.primary: Theme.cyan
    Material.accent: Theme.cyan
    Material.foreground: "white"
    font.family: Fonts.cairo
    Accessible.name: qsTr("مصمم الكروت")

    CardDesignerScreen {
        id: backend
        objectName: "cardDesignerBackend"
        onSaveFinished: stored => {
            if (root.leaveOnceSaved && stored)
                root.leave()
            root.leaveOnceSaved = false
        }
    }
    Component.onCompleted: backend.load()

    // Back, or Escape: a design changed since it was loaded or saved asks first.
    function goBack() {
        if (backend.hasUnsavedChanges())
            leaveDialog.open()
        else
            leave()
    }
    function leave() {
        if (root.navigator)
            root.navigator.popScreen()
    }
    property bool leaveOnceSaved: false
    LazyPopup {
        id: leaveDialog
        owner: root
        popup: UnsavedChangesDialog {
            objectName: "unsavedChangesDialog"
            message: qsTr("لم تحفظ التغييرات التي أجريتها على تصميم الكرت. هل تريد حفظها قبل الخروج؟")
            saveText: qsTr("حفظ")
            onSaveChosen: {
                root.leaveOnceSaved = true
                backend.save()
            }
            onDiscardChosen: root.leave()
        }
    }

    // A display option: its label across the row, not wrapping, and a switch at the end.
    component DisplayOption: SwitchRow {
        font.family: Fonts.cairo
        font.pixelSize: Theme.fontBody
        textColor: Theme.onDark
        textAlignment: Text.AlignLeft
        Material.accent: Theme.cyan
    }
    component Heading: Label {
        Layout.topMargin: 24
        Layout.bottomMargin: 12
        font.family: Fonts.cairo
        font.pixelSize: Theme.fontSubtitle
        font.bold: true
        color: Theme.withAlpha(Theme.onDark, 0.7)
        Accessible.name: text
    }

    header: ToolBar {
        Material.background: Theme.darkBackground
        Material.elevation: 0
        height: 56
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 8
            spacing: 4
            IconButton {
                objectName: "backButton"
                text: qsTr("رجوع")
                iconName: "arrow_back"
                iconSize: 24
                tint: "white"
                onClicked: root.goBack()
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("مصمم الكروت")
                // The screen is laid out left to right, Arabic text included.
                horizontalAlignment: Text.AlignLeft
                font.family: Fonts.cairo
                font.pixelSize: Theme.fontTitleLarge
                font.bold: true
                color: "white"
                elide: Text.ElideRight
                Accessible.name: text
            }
            ToolButton {
                id: saveButton
                objectName: "saveButton"
                visible: !backend.loading
                enabled: !backend.saving
                text: qsTr("حفظ")
                onClicked: if (!backend.saving) backend.save()
                Accessible.name: text
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: RowLayout {
                    spacing: 6
                    Item {
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        Icon { anchors.centerIn: parent; visible: !backend.saving; name: "check_circle"; size: 20; color: Theme.cyan }
                        BusyIndicator {
                            objectName: "saveBusy"
                            anchors.centerIn: parent
                            visible: backend.saving
                            running: visible
                            width: 15
                            height: 15
                            padding: 0
                            Material.accent: Theme.cyan
                        }
                    }
                    Label {
                        text: saveButton.text
                        font.family: Fonts.cairo
                        font.pixelSize: Theme.fontBodyLarge
                        font.bold: true
                        color: Theme.cyan
                        opacity: saveButton.enabled ? 1 : 0.6
                    }
                }
            }
        }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: backend.loading
        running: visible
        Accessible.name: qsTr("جار التحميل")
    }

    // Created once loading ends, so that the entrance animations start with the form.
    Loader {
        id: formLoader
        anchors.fill: parent
        active: !backend.loading
        sourceComponent: form
    }

    Component {
        id: form
        Flickable {
            id: flick
            objectName: "form"
            contentWidth: width
            contentHeight: column.y + column.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            // Above the form on a phone-shaped window; beside it on a wide one, where it stays in
            // view while the form scrolls.
            Entrance {
                objectName: "previewSlot"
                x: root.sideBySide ? column.x + column.width + 32 : column.x + (column.width - width) / 2
                y: root.sideBySide ? Math.min(Math.max(32, flick.contentY + 32), flick.contentHeight - height - 32) : 32
                z: 1
                width: 280
                height: 160
                duration: 800
                dy: -40
                CardDesignerPreview {
                    objectName: "preview"
                    templateType: backend.templateType
                    title: backend.title
                    accent: backend.accentColor
                    showPassword: backend.showPassword
                    showLogo: backend.showLogo
                    qrEnabled: backend.qrEnabled
                    showPrice: backend.showPrice
                    pickedPictureUrl: backend.pickedPictureUrl
                    storedPictureAddress: backend.storedPictureAddress
                    storedPictureUrl: backend.storedPictureUrl
                    titlePosition: backend.titlePosition
                    userPosition: backend.userPosition
                    passwordPosition: backend.passwordPosition
                    qrPosition: backend.qrPosition
                    pricePosition: backend.pricePosition
                    onElementPanned: (element, dx, dy) => backend.panElement(element, dx, dy)
                }
            }

            ColumnLayout {
                id: column
                x: root.sideBySide ? Math.max(24, (flick.width - width - 312) / 2) : 24
                y: root.sideBySide ? 24 : 24 + 8 + 160
                width: root.sideBySide ? Math.min(flick.width - 48 - 312, 600) : flick.width - 48
                spacing: 0

                Entrance {
                    id: settingsSlot
                    Layout.fillWidth: true
                    Layout.preferredHeight: settings.implicitHeight
                    Layout.topMargin: 8
                    duration: 800
                    dy: 40

                    ColumnLayout {
                        id: settings
                        width: settingsSlot.width
                        spacing: 0

                        Heading { text: qsTr("تصميم الكرت") }
                        CardDesignerTemplateSelector {
                            Layout.fillWidth: true
                            templateType: backend.templateType
                            hasPickedPicture: backend.hasPickedPicture
                            onTemplateChosen: value => backend.templateType = value
                            onPickRequested: backend.pickImage()
                        }

                        Heading { text: qsTr("إعدادات النص") }
                        CaptionedField {
                            Layout.fillWidth: true
                            dark: true
                            spacing: 0
                            caption: qsTr("عنوان الكرت")
                            captionAlignment: Qt.AlignLeft
                            captionSize: Theme.fontSmall
                            captionOpacity: 0.7
                            field.objectName: "titleField"
                            placeholder: qsTr("عنوان الكرت")
                            textAlignment: TextInput.AlignLeft
                            fieldIcon: "title"
                            text: backend.title
                            onEdited: text => backend.title = text
                        }

                        Heading { text: qsTr("الألوان") }
                        CardDesignerColorPicker {
                            objectName: "colorPicker"
                            Layout.fillWidth: true
                            colors: backend.presetColors
                            selectedIndex: backend.selectedPresetIndex
                            onChosen: index => backend.selectPreset(index)
                        }

                        Heading { text: qsTr("خيارات العرض") }
                        DisplayOption {
                            objectName: "showPasswordToggle"
                            Layout.fillWidth: true
                            text: qsTr("إظهار كلمة المرور")
                            checked: backend.showPassword
                            onToggled: value => backend.showPassword = value
                        }
                        DisplayOption {
                            objectName: "showLogoToggle"
                            Layout.fillWidth: true
                            text: qsTr("إظهار الشعار (Logo)")
                            checked: backend.showLogo
                            onToggled: value => backend.showLogo = value
                        }
                        DisplayOption {
                            objectName: "qrToggle"
                            Layout.fillWidth: true
                            text: qsTr("تفعيل QR Code")
                            checked: backend.qrEnabled
                            onToggled: value => backend.qrEnabled = value
                        }
                        DisplayOption {
                            objectName: "showPriceToggle"
                            Layout.fillWidth: true
                            text: qsTr("إظهار السعر")
                            checked: backend.showPrice
                            onToggled: value => backend.showPrice = value
                        }
                    }
                }
            }
        }
    }
}
