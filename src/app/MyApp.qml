import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte

// The root window: both themes, the screen stack and the notice overlay.
ApplicationWindow {
    id: app
    title: "HALCYTE"
    width: 460
    height: 880
    minimumWidth: 380
    minimumHeight: 640
    // Shown once it has its place (app_start.cpp): mapped at its final size, it is laid out and
    // drawn once instead of at this size first.
    visible: false
    color: Theme.frameBackground

    Material.theme: Theme.isLight ? Material.Light : Material.Dark
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.screenBackground
    Material.foreground: Theme.bodyText
    font.family: Fonts.cairo

    // Reading the language makes this engine's texts follow a switch at once.
    readonly property string language: Language.code

    // Every view that lays itself out for wide windows reads the width class from here.
    Binding { target: SizeClass; property: "windowWidth"; value: app.width }

    readonly property NoticeCenter notices: noticeCenter
    NoticeCenter { id: noticeCenter }

    // Navigation used by every screen.
    function showMain() {
        stack.replace(null, mainScreen(), { notices: noticeCenter, navigator: app },
                      StackView.Immediate)
    }
    function showLogin() {
        stack.replace(null, loginComponent, {}, StackView.Immediate)
    }
    function pushScreen(component, properties) {
        return stack.push(component, properties || {})
    }
    function popScreen() {
        if (stack.depth > 1)
            stack.pop()
    }
    function leaveScreen() {
        const cardDesigner = stack.currentItem as CardDesignerScreenView
        const hotspotDesigner = stack.currentItem as HotspotDesignerScreenView
        if (cardDesigner)
            cardDesigner.goBack()
        else if (hotspotDesigner)
            hotspotDesigner.goBack()
        else
            popScreen()
    }

    Component {
        id: loginComponent
        LoginScreenView {
            notices: noticeCenter
            onLoggedIn: app.showMain()
        }
    }
    // The main screen and all it imports (the chart among them) load once the login screen is
    // on screen, in the background, instead of holding up the first frame.
    readonly property url mainScreenUrl: "qrc:/Halcyte/screens/main/MainScreenView.qml"
    property Component mainComponent: null
    function mainScreen() {
        if (!mainComponent || mainComponent.status !== Component.Ready)
            mainComponent = Qt.createComponent(mainScreenUrl)
        return mainComponent
    }
    Connections {
        target: app
        enabled: app.mainComponent === null
        function onFrameSwapped() {
            if (!app.mainComponent)
                app.mainComponent = Qt.createComponent(app.mainScreenUrl, Component.Asynchronous)
        }
    }

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: loginComponent
        focus: true
        // Escape or the back key closes a full screen shown over the main screen, as its back
        // button does (a designer with unsaved changes asks first).
        Keys.onEscapePressed: event => {
            if (depth > 1) { app.leaveScreen(); event.accepted = true }
        }
    }

    // Closing while cards are printing would cut the batch short: ask first.
    property bool quitWhilePrinting: false
    onClosing: close => {
        if (PrintingActivity.busy && !quitWhilePrinting) {
            close.accepted = false
            quitDialog.open()
        }
    }
    LazyPopup {
        id: quitDialog
        owner: stack
        popup: ConfirmDialog {
            objectName: "quitWhilePrintingDialog"
            title: "الطباعة جارية"
            message: "ما زالت كروت المجموعة تُطبع. هل تريد الخروج وإيقاف الطباعة؟"
            confirmText: "خروج"
            cancelText: "متابعة الطباعة"
            onAnswered: yes => {
                if (yes) {
                    app.quitWhilePrinting = true
                    app.close()
                }
            }
        }
    }

    // In the overlay layer, so notices stay readable above dialogs and sheets.
    NoticeBar {
        center: noticeCenter
        parent: Overlay.overlay
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // Clear of the floating tab bar of the main screen, which it would hide.
        anchors.bottomMargin: (stack.currentItem as MainScreenView)?.noticeLift ?? 0
        z: 1000
    }
}
