import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The printer chooser: Bluetooth devices paired with this computer, USB printers and network
// printers, in three sections, and a connection to the one the operator picks. Open it with
// open(); each opening loads the lists afresh.
//   PrinterSelectionDialogView { id: printers; notices: root.notices; blurSource: page }
DialogFrame {
    id: root
    property alias notices: backend.notices
    readonly property color orange: Theme.orange

    title: qsTr("الطابعات المقترنة")
    parent: Overlay.overlay
    width: Math.min((parent ? parent.width : 420) - 48, 420)

    PrinterSelectionDialog {
        id: backend
        objectName: "printerSelectionBackend"
        onCloseRequested: root.close()
    }
    onAboutToShow: {
        hostField.text = ""
        backend.dialogOpened()
    }
    onClosed: backend.dialogClosed()

    header: ColumnLayout {
        spacing: 2
        RowLayout {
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
        // The printer in use, whichever section it came from.
        Label {
            objectName: "connectedPrinterText"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            text: ConnectedPrinter.summary
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font.family: Fonts.cairo
            font.pixelSize: Theme.fontCaption
            font.weight: ConnectedPrinter.connected ? Font.Bold : Font.Normal
            color: ConnectedPrinter.connected ? root.orange : Theme.bodyText
            opacity: ConnectedPrinter.connected ? 1 : 0.7
            Accessible.name: text
        }
    }

    contentItem: Item {
        implicitWidth: 360
        implicitHeight: backend.loading ? 100 : Math.min(sections.implicitHeight, 440)

        BusyIndicator {
            objectName: "printerLoading"
            anchors.centerIn: parent
            visible: backend.loading
            running: visible
            Material.accent: root.orange
            Accessible.name: qsTr("جاري التحميل")
        }

        ScrollBody {
            id: flick
            objectName: "printerSections"
            anchors.fill: parent
            visible: !backend.loading
            keepsFocusInView: root.opened
            barGap: (root.rightPadding - 8) / 2

            ColumnLayout {
                id: sections
                width: flick.width
                spacing: 4

                PrinterSelectionSection {
                    Layout.fillWidth: true
                    first: true
                    title: qsTr("طابعات البلوتوث")
                    iconName: "bluetooth"
                }
                Label {
                    id: emptyText
                    objectName: "printerEmptyText"
                    Layout.fillWidth: true
                    visible: !backend.loading && backend.deviceCount === 0
                    text: backend.bluetoothEmptyText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: Fonts.cairo
                    color: Theme.bodyText
                    Accessible.name: text
                }
                ListView {
                    id: deviceList
                    objectName: "printerList"
                    Layout.fillWidth: true
                    Layout.preferredHeight: contentHeight
                    visible: !backend.loading && backend.deviceCount > 0
                    interactive: false
                    model: backend.devices
                    delegate: PrinterSelectionDeviceRow {
                        required property int index
                        required name
                        required address
                        width: ListView.view.width
                        onConnectRequested: backend.connectInSection(PrinterSelectionDialog.Bluetooth, index)
                    }
                }

                PrinterSelectionSection {
                    Layout.fillWidth: true
                    title: qsTr("طابعات USB")
                    iconName: "usb"
                }
                Label {
                    objectName: "usbEmptyText"
                    Layout.fillWidth: true
                    visible: backend.usbCount === 0
                    text: qsTr("لا توجد طابعة موصولة بمنفذ USB. صِل الطابعة وشغّلها ثم اضغط تحديث.")
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.family: Fonts.cairo
                    color: Theme.bodyText
                    opacity: 0.8
                    Accessible.name: text
                }
                Repeater {
                    objectName: "usbList"
                    model: backend.usbDevices
                    delegate: PrinterSelectionDeviceRow {
                        required property int index
                        required name
                        required address
                        required problem
                        Layout.fillWidth: true
                        onConnectRequested: backend.connectInSection(PrinterSelectionDialog.Usb, index)
                    }
                }

                PrinterSelectionSection {
                    Layout.fillWidth: true
                    title: qsTr("طابعات الشبكة")
                    iconName: "lan"
                }
                Repeater {
                    objectName: "networkList"
                    model: backend.networkPrinters
                    delegate: PrinterSelectionDeviceRow {
                        required property int index
                        required name
                        required address
                        Layout.fillWidth: true
                        canForget: true
                        onConnectRequested: backend.connectInSection(PrinterSelectionDialog.Network, index)
                        onForgetRequested: backend.forgetNetworkPrinter(index)
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    spacing: 8
                    TextField {
                        id: hostField
                        objectName: "networkAddressField"
                        Layout.fillWidth: true
                        placeholderText: qsTr("عنوان الطابعة (192.168.1.50)")
                        font.pixelSize: Theme.fontBody
                        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                        Accessible.name: qsTr("عنوان الطابعة")
                        onAccepted: networkConnect.clicked()
                    }
                    TextField {
                        id: portField
                        objectName: "networkPortField"
                        Layout.preferredWidth: 72
                        text: "9100"
                        //: Network port number of a printer
                        placeholderText: qsTr("المنفذ")
                        font.pixelSize: Theme.fontBody
                        horizontalAlignment: Text.AlignHCenter
                        inputMethodHints: Qt.ImhDigitsOnly
                        validator: IntValidator { bottom: 1; top: 65535 }
                        //: Network port number of a printer
                        Accessible.name: qsTr("المنفذ")
                        onAccepted: networkConnect.clicked()
                    }
                    ActionButton {
                        id: networkConnect
                        objectName: "networkConnectButton"
                        //: Button: connect to this printer
                        text: qsTr("اتصال")
                        flat: true
                        enabled: hostField.text.trim().length > 0 && !backend.connecting
                        font.family: Fonts.cairo
                        font.weight: Font.Bold
                        Material.foreground: root.orange
                        onClicked: backend.connectToNetworkPrinter(hostField.text, portField.text)
                        Accessible.name: qsTr("اتصال بطابعة الشبكة")
                    }
                }
                Label {
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    text: backend.connecting ? qsTr("جاري الاتصال بالطابعة...")
                                             : qsTr("اكتب عنوان الطابعة في الشبكة؛ المنفذ 9100 في أغلب الطابعات.")
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font.family: Fonts.cairo
                    font.pixelSize: Theme.fontSmall
                    color: Theme.bodyText
                    opacity: 0.6
                    Accessible.name: text
                }
            }
        }
    }

    footer: RowLayout {
        spacing: 4
        Item { Layout.fillWidth: true }
        ActionButton {
            objectName: "printerCloseButton"
            text: qsTr("إغلاق")
            flat: true
            font.family: Fonts.cairo
            onClicked: root.close()
        }
        IconButton {
            objectName: "printerRefreshButton"
            Layout.rightMargin: 12
            Layout.bottomMargin: 4
            text: qsTr("تحديث")
            iconName: "refresh"
            iconSize: 24
            tint: root.orange
            onClicked: backend.loadDevices()
        }
    }
}
