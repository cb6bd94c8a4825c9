import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The remote-devices tab: a top bar with add and refresh, then a progress indicator, the empty
// state or one card per device.
Page {
    id: root
    property NoticeCenter notices
    property var navigator
    property alias backend: backend
    Accessible.name: qsTr("الأجهزة المحلية")
    background: Rectangle {
        color: Theme.screenBackground
        Behavior on color { ColorAnimation { duration: Theme.changeDuration } }
    }

    RemoteDevicesScreen {
        id: backend
        objectName: "remoteDevicesBackend"
        notices: root.notices
    }
    Component.onCompleted: backend.load()

    Shortcut {
        sequence: StandardKey.New
        enabled: root.visible
        onActivated: backend.showAddDialog()
    }
    Shortcut {
        sequences: [StandardKey.Refresh]
        enabled: root.visible && !backend.loading
        onActivated: backend.load()
    }

    header: ToolBar {
        Material.background: Theme.screenBackground
        Material.elevation: 0
        height: 60
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            spacing: 4
            Label {
                text: qsTr("الأجهزة المحلية (Remote Access)")
                Layout.fillWidth: true
                elide: Text.ElideRight
                font.family: Fonts.cairo
                font.pixelSize: Theme.fontTitle
                font.weight: Font.Bold
                color: Theme.displayText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            IconButton {
                objectName: "addButton"
                text: qsTr("إضافة جهاز")
                iconName: "add_circle_outline"
                iconSize: 26
                tint: Theme.primary
                onClicked: backend.showAddDialog()
                shortcut: "Ctrl+N"
            }
            IconButton {
                objectName: "refreshButton"
                //: Button: load the list again
                text: qsTr("تحديث")
                iconName: "refresh"
                iconSize: 26
                tint: Theme.primary
                onClicked: backend.load()
                shortcut: "F5"
            }
        }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: backend.loading
        running: visible
        Material.accent: Theme.primary
        Accessible.name: qsTr("جار التحميل")
    }

    ColumnLayout {
        objectName: "emptyState"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -40
        visible: !backend.loading && backend.deviceCount === 0
        spacing: 14
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "router"
            size: 96
            color: Theme.emptyIcon
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("لا توجد أجهزة محلية مضافة")
            font.family: Fonts.cairo
            font.pixelSize: Theme.fontButton
            color: Theme.emptyText
            Accessible.name: text
        }
        ActionButton {
            objectName: "emptyAddButton"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("إضافة جهاز جديد")
            Material.background: Theme.primary
            Material.foreground: Theme.onPrimary
            font.family: Fonts.cairo
            font.weight: Font.Bold
            leftPadding: 20
            rightPadding: 20
            contentItem: RowLayout {
                spacing: 8
                Icon { name: "add"; size: 20; color: Theme.onPrimary }
                Label {
                    text: qsTr("إضافة جهاز جديد")
                    font.family: Fonts.cairo
                    font.weight: Font.Bold
                    color: Theme.onPrimary
                    Accessible.ignored: true
                }
            }
            onClicked: backend.showAddDialog()
        }
    }

    // One card under another on a phone-shaped window, side by side on a wide one (a row as tall
    // as its tallest card). An account has a handful of devices: all are made at once.
    Flickable {
        id: list
        objectName: "deviceList"
        anchors.fill: parent
        visible: !backend.loading && backend.deviceCount > 0
        clip: true
        topMargin: 8
        // Room for the floating tab bar.
        bottomMargin: 104
        contentWidth: width
        contentHeight: cards.height
        // A column holds a whole outside address on one line beside the card's buttons.
        readonly property int columns: SizeClass.wide ? Math.max(1, Math.floor((cards.width + cards.spacing) / 500)) : 1
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: qsTr("الأجهزة")
        Flow {
            id: cards
            x: 16
            width: list.width - 32
            spacing: 12
            Repeater {
                model: backend.devices
                delegate: RemoteDevicesCard {
                    required property var model
                    width: Math.floor((cards.width - (list.columns - 1) * cards.spacing) / list.columns)
                    deviceId: model.deviceId
                    hasId: model.hasId
                    name: model.name
                    ipLine: model.ipLine
                    routerLine: model.routerLine
                    url: model.url
                    hasUrl: model.hasUrl
                    onCopyRequested: address => backend.copyUrl(address)
                    onOpenRequested: address => backend.openUrl(address)
                    onDeleteRequested: id => backend.deleteDevice(id)
                }
            }
        }
    }

    // The dialogs are made on first opening; the add dialog then follows the screen's state.
    LazyPopup {
        id: addDialog
        owner: root
        popup: RemoteDevicesAddDialog {
            objectName: "addDialog"
            backend: root.backend
        }
    }

    LazyPopup {
        id: deleteDialog
        owner: root
        popup: ConfirmDialog {
            objectName: "deleteDialog"
            title: qsTr("تأكيد الحذف")
            message: qsTr("هل أنت متأكد من حذف هذا الجهاز؟ سيتوقف الوصول إليه من الخارج.")
            //: Button: delete for good
            confirmText: qsTr("حذف")
            cancelText: qsTr("إلغاء")
            Material.background: Theme.surface
            scrimColor: Theme.modalScrim
            onAnswered: yes => backend.deleteQuestion.answer(yes)
        }
    }
    Connections {
        target: backend.deleteQuestion
        function onOpenChanged() {
            if (backend.deleteQuestion.open)
                deleteDialog.open()
        }
    }
    Connections {
        target: backend
        function onAddDialogOpenChanged() {
            if (backend.addDialogOpen)
                addDialog.open()
        }
    }
}
