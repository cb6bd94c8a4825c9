import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The hotspot login-page designer: the live preview on top (beside the form on a wide window),
// then the router, template, login method, colour and texts, and the install button. It starts
// from the defaults every time and closes itself once the page is installed.
Page {
    id: root
    property alias notices: backend.notices
    property var navigator
    readonly property HotspotDesignerScreen backend: backend
    readonly property color primary: backend.primaryColor
    // The form beside its preview instead of under it, where two panes fit (expanded windows; a
    // medium one keeps one pane, as narrow as the phone-shaped layout's).
    readonly property bool sideBySide: SizeClass.expanded

    // The screen keeps its dark look under both themes.
    background: Rectangle { color: Theme.frameBackground }
    Material.theme: Material.Dark
    Material.accent: Theme.cyan
    Material.foreground: "white"
    font.family: Fonts.tajawal
    Accessible.name: qsTr("مصمم صفحات الهوت سبوت")

    HotspotDesignerScreen {
        id: backend
        objectName: "hotspotBackend"
        onInstalled: root.leave()
    }
    Component.onCompleted: backend.fetchRouters()

    // Back, or Escape: a design changed since the screen opened asks first.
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
    LazyPopup {
        id: leaveDialog
        owner: root
        popup: UnsavedChangesDialog {
            objectName: "unsavedChangesDialog"
            message: qsTr("لم تثبّت التصميم الذي أعددته على الراوتر. هل تريد تثبيته قبل الخروج؟")
            //: The button that installs the designed page on the router.
            saveText: qsTr("تثبيت")
            // A successful install leaves the screen by itself.
            onSaveChosen: backend.install()
            onDiscardChosen: root.leave()
        }
    }

    readonly property var templates: [
        { name: qsTr("VIP البطاقة الفاخرة"), icon: "credit_card" },
        { name: qsTr("Mac OS نافذة نظام"), icon: "laptop" },
        { name: qsTr("AI واجهة الذكاء"), icon: "radar" }
    ]
    readonly property var colorNames: [qsTr("سماوي"), qsTr("بنفسجي"), qsTr("أخضر"), qsTr("برتقالي"), qsTr("وردي")]

    // The soft glow of the primary colour behind everything, spilling past the top-right corner.
    SoftGlow {
        parent: root.background
        x: parent.width - width + 100
        y: -100
        width: 300
        height: 300
        sigma: 60
        color: Theme.withAlpha(root.primary, 0.15)
    }

    header: ToolBar {
        Material.background: "transparent"
        Material.elevation: 0
        height: 56
        background: Item {}
        IconButton {
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("رجوع")
            iconName: "arrow_back"
            iconSize: 24
            tint: "white"
            onClicked: root.goBack()
        }
        Label {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 112)
            text: qsTr("مصمم صفحات الهوت سبوت")
            elide: Text.ElideRight
            font.family: Fonts.tajawal
            font.pixelSize: Theme.fontTitleLarge
            font.bold: true
            color: "white"
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    Flickable {
        id: flick
        objectName: "form"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(column.y + column.implicitHeight + 24, previewSlot.height + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        // Moving through the form with the keyboard brings the focused control into view.
        function ensureVisible(item) {
            let inForm = false
            for (let up = item; up && !inForm; up = up.parent)
                inForm = up === column
            if (!inForm)
                return
            const top = item.mapToItem(flick.contentItem, 0, 0).y - 16
            const bottom = top + item.height + 32
            if (top < contentY)
                contentY = Math.max(0, top)
            else if (bottom > contentY + height)
                contentY = Math.min(contentHeight - height, bottom - height)
        }
        Connections {
            target: root.Window.window
            function onActiveFocusItemChanged() { flick.ensureVisible(root.Window.activeFocusItem) }
        }

        Entrance {
            id: previewSlot
            x: root.sideBySide ? column.x + column.width + 32 : column.x
            y: root.sideBySide ? Math.min(Math.max(24, flick.contentY + 24), flick.contentHeight - height - 24) : 24
            z: 1
            width: root.sideBySide ? 380 : column.width
            height: preview.implicitHeight
            duration: 800
            dy: -40
            HotspotDesignerPreview {
                id: preview
                objectName: "livePreview"
                width: parent.width
                templateId: backend.templateId
                primary: root.primary
                welcomeText: backend.welcomeText
                logoAddress: backend.logoUrl
                usernameOnly: backend.usernameOnly
                flipped: backend.flipped
                photoUrl: backend.previewPhotoUrl
                onFlipRequested: backend.toggleFlipped()
            }
        }

        ColumnLayout {
            id: column
            x: root.sideBySide ? Math.max(24, (flick.width - width - 32 - previewSlot.width) / 2) : 24
            y: root.sideBySide ? 24 : 24 + previewSlot.height
            width: root.sideBySide ? Math.min(flick.width - 48 - 32 - previewSlot.width, 600) : flick.width - 48
            spacing: 0

            // 1. Router.
            Entrance {
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.preferredHeight: routerBlock.implicitHeight
                delay: 100
                duration: 800
                dy: 40
                ColumnLayout {
                    id: routerBlock
                    width: parent.width
                    spacing: 12
                    HotspotDesignerSectionTitle { title: qsTr("1. اختر الراوتر المستهدف") }
                    BusyIndicator {
                        objectName: "routersBusy"
                        Layout.alignment: Qt.AlignHCenter
                        visible: backend.loadingRouters
                        running: visible
                        Material.accent: Theme.cyan
                        Accessible.name: qsTr("جار تحميل الراوترات")
                    }
                    Dropdown {
                        Layout.fillWidth: true
                        visible: !backend.loadingRouters
                        boxed: true
                        caption: qsTr("الراوتر")
                        iconName: "router"
                        accent: root.primary
                        textAlignment: Text.AlignLeft
                        box.objectName: "routerDropdown"
                        model: backend.routers
                        textRole: "label"
                        selectedIndex: backend.selectedRouterIndex
                        onPicked: index => backend.selectedRouterIndex = index
                    }
                }
            }

            // 2. Template.
            Entrance {
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.preferredHeight: templateBlock.implicitHeight
                delay: 200
                duration: 800
                dy: 40
                ColumnLayout {
                    id: templateBlock
                    width: parent.width
                    spacing: 12
                    HotspotDesignerSectionTitle { title: qsTr("2. اختر القالب الفني") }
                    ListView {
                        objectName: "templateRow"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 90
                        orientation: ListView.Horizontal
                        spacing: 12
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: root.templates
                        delegate: HotspotDesignerTemplateTile {
                            required property var modelData
                            required property int index
                            objectName: "templateTile" + index
                            height: 90
                            text: modelData.name
                            iconName: modelData.icon
                            primary: root.primary
                            current: backend.templateId === index
                            onClicked: backend.chooseTemplate(index)
                        }
                    }
                }
            }

            // 3. Login method.
            Entrance {
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.preferredHeight: methodBlock.implicitHeight
                delay: 300
                duration: 800
                dy: 40
                ColumnLayout {
                    id: methodBlock
                    width: parent.width
                    spacing: 12
                    HotspotDesignerSectionTitle { title: qsTr("3. طريقة تسجيل الدخول") }
                    HotspotDesignerMethodSwitch {
                        objectName: "methodSwitch"
                        Layout.fillWidth: true
                        primary: root.primary
                        usernameOnly: backend.usernameOnly
                        onChosen: value => backend.usernameOnly = value
                    }
                }
            }

            // 4. Colour.
            Entrance {
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.preferredHeight: colorBlock.implicitHeight
                delay: 400
                duration: 800
                dy: 40
                ColumnLayout {
                    id: colorBlock
                    width: parent.width
                    spacing: 12
                    HotspotDesignerSectionTitle { title: qsTr("4. اللون الأساسي للصفحة") }
                    ListView {
                        objectName: "colorRow"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 50
                        orientation: ListView.Horizontal
                        spacing: 12
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: backend.colorChoices
                        delegate: HotspotDesignerColorCircle {
                            required property var modelData
                            required property int index
                            objectName: "colorCircle" + index
                            swatch: modelData
                            //: A colour swatch's name for screen readers: "colour <name>".
                            text: qsTr("اللون %1").arg(root.colorNames[index])
                            current: backend.selectedColorIndex === index
                            onClicked: backend.chooseColor(index)
                        }
                    }
                }
            }

            // 5. Texts and logo.
            Entrance {
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.preferredHeight: dataTitle.implicitHeight
                delay: 500
                duration: 800
                dy: 40
                HotspotDesignerSectionTitle { id: dataTitle; title: qsTr("5. البيانات واللوجو") }
            }
            Entrance {
                Layout.fillWidth: true
                Layout.topMargin: 12
                Layout.preferredHeight: fields.implicitHeight
                delay: 600
                duration: 800
                dy: 40
                ColumnLayout {
                    id: fields
                    width: parent.width
                    spacing: 16
                    CaptionedField {
                        objectName: "welcomeField"
                        Layout.fillWidth: true
                        boxed: true
                        caption: qsTr("رسالة الترحيب (مثال: أهلاً بك في شبكتنا)")
                        fieldIcon: "chat_bubble_outline"
                        accent: root.primary
                        text: backend.welcomeText
                        onEdited: value => backend.welcomeText = value
                    }
                    CaptionedField {
                        objectName: "phoneField"
                        Layout.fillWidth: true
                        boxed: true
                        caption: qsTr("رقم الدعم الفني")
                        fieldIcon: "phone"
                        accent: root.primary
                        hints: Qt.ImhDialableCharactersOnly
                        text: backend.contactPhone
                        onEdited: value => backend.contactPhone = value
                    }
                    CaptionedField {
                        objectName: "logoField"
                        Layout.fillWidth: true
                        boxed: true
                        caption: qsTr("رابط اللوجو (اختياري - URL)")
                        fieldIcon: "image"
                        accent: root.primary
                        hints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                        text: backend.logoUrl
                        onEdited: value => backend.logoUrl = value
                    }
                }
            }

            Entrance {
                Layout.fillWidth: true
                Layout.topMargin: 32
                Layout.preferredHeight: 60
                delay: 700
                duration: 800
                dy: 40
                HotspotDesignerSaveButton {
                    objectName: "installButton"
                    width: parent.width
                    primary: root.primary
                    busy: backend.saving
                    onClicked: if (!backend.saving) backend.install()
                }
            }
            // Room for the glow under the button.
            Item { Layout.preferredHeight: 16 }
        }
    }
}
