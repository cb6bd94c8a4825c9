import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte

// The printer chooser: the Bluetooth devices paired with this computer, and a connection to the
// one the operator picks. Open it with open(); each opening loads the list afresh.
//   PrinterSelectionDialogView { id: printers; notices: root.notices; blurSource: page }
Dialog {
    id: root
    property alias notices: backend.notices
    // The page behind the dialog, shown blurred while the dialog is open.
    property Item blurSource: null
    readonly property color orange: "#FF9800"

    title: "الطابعات المقترنة"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min((parent ? parent.width : 420) - 48, 420)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Takes the keyboard on opening, so Tab stays inside and Escape reaches it.
    focus: true
    // A Dialog gives its title to screen readers itself.

    PrinterSelectionDialog {
        id: backend
        objectName: "printerSelectionBackend"
        onCloseRequested: root.close()
    }
    onAboutToShow: backend.dialogOpened()
    onClosed: backend.dialogClosed()

    Overlay.modal: Item {
        Blur {
            anchors.fill: parent
            source: root.blurSource
            radius: 24
            visible: root.blurSource !== null
        }
        Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.45) }
    }

    header: RowLayout {
        spacing: 10
        Icon {
            Layout.leftMargin: 24
            Layout.topMargin: 20
            name: "print"
            size: 26
            color: root.orange
        }
        Label {
            Layout.topMargin: 20
            Layout.fillWidth: true
            text: root.title
            // Beside its icon, not pushed to the far edge as Arabic text would be by itself.
            horizontalAlignment: Text.AlignLeft
            font.family: Fonts.cairo
            font.pixelSize: 19
            font.weight: Font.Bold
            color: Theme.bodyText
            Accessible.name: text
        }
    }

    contentItem: Item {
        implicitWidth: 360
        implicitHeight: backend.loading ? 100
                        : backend.deviceCount === 0 ? emptyText.implicitHeight + 16
                        : Math.min(deviceList.contentHeight, 320)

        BusyIndicator {
            objectName: "printerLoading"
            anchors.centerIn: parent
            visible: backend.loading
            running: visible
            Material.accent: root.orange
            Accessible.name: "جاري التحميل"
        }

        Label {
            id: emptyText
            objectName: "printerEmptyText"
            anchors.centerIn: parent
            width: parent.width
            visible: !backend.loading && backend.deviceCount === 0
            text: "لا توجد طابعات مقترنة. يرجى الاقتران بالطابعة من إعدادات البلوتوث أولاً."
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: Fonts.cairo
            color: Theme.bodyText
            Accessible.name: text
        }

        ListView {
            id: deviceList
            objectName: "printerList"
            anchors.fill: parent
            visible: !backend.loading && backend.deviceCount > 0
            model: backend.devices
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                id: row
                required property int index
                required property string name
                required property string address
                width: ListView.view.width
                padding: 8
                Accessible.name: name
                contentItem: RowLayout {
                    spacing: 8
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            Layout.fillWidth: true
                            text: row.name
                            elide: Text.ElideRight
                            font.family: Fonts.cairo
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: Theme.bodyText
                            Accessible.name: text
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.address
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: Theme.bodyText
                            opacity: 0.6
                            Accessible.name: text
                        }
                    }
                    Button {
                        text: "اتصال"
                        flat: true
                        font.family: Fonts.cairo
                        font.weight: Font.Bold
                        Material.foreground: root.orange
                        onClicked: backend.connectToDevice(row.index)
                        Accessible.name: text
                        Accessible.description: row.name
                        Accessible.onPressAction: clicked()
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                }
            }
        }
    }

    footer: RowLayout {
        spacing: 4
        Item { Layout.fillWidth: true }
        Button {
            objectName: "printerCloseButton"
            text: "إغلاق"
            flat: true
            font.family: Fonts.cairo
            onClicked: root.close()
            Accessible.name: text
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
        ToolButton {
            objectName: "printerRefreshButton"
            Layout.rightMargin: 12
            Layout.bottomMargin: 4
            contentItem: Icon { name: "refresh"; size: 24; color: root.orange }
            onClicked: backend.loadDevices()
            Accessible.name: "تحديث"
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            ToolTip.visible: hovered
            ToolTip.text: "تحديث"
        }
    }
}
