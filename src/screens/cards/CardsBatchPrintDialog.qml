import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// A whole batch, or a range of it, on the thermal printer: the range, then the progress
// ("n من N") with a way to stop, and when the printer fails a pause that can be resumed.
// It stays open while cards are printing; a refresh of the batch list does not touch it.
//   CardsBatchPrintDialog { notices: root.notices; blurSource: page }; dialog.show(tile)
DialogFrame {
    id: root
    property alias notices: printer.notices
    readonly property alias printer: printer
    readonly property color orange: Theme.orange
    readonly property int printState: printer.state

    function show(tile) {
        printer.setBatch(tile)
        if (printer.state !== CardsBatchPrinter.Printing && printer.state !== CardsBatchPrinter.Paused) {
            fromField.text = "1"
            toField.text = printer.batchSize > 0 ? String(printer.batchSize) : ""
        }
        open()
    }

    title: qsTr("طباعة المجموعة 🖨️")
    width: Math.min(parent ? parent.width - 48 : 380, 400)
    // The window's own colour, darker than the other dialogs' surface.
    Material.background: Theme.screenBackground
    closePolicy: printer.busy ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: if (!printer.busy) printer.reset()

    CardsBatchPrinter {
        id: printer
        objectName: "batchPrinter"
    }

    header: Label {
        objectName: "batchPrintTitle"
        text: root.title
        padding: 20
        bottomPadding: 0
        horizontalAlignment: Text.AlignRight
        font.pixelSize: Theme.fontTitle
        font.weight: Font.Bold
        color: Theme.bodyText
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    body: ColumnLayout {
        spacing: 12
        Label {
            Layout.fillWidth: true
            text: printer.title
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            font.weight: Font.DemiBold
            color: Theme.accent
            Accessible.name: text
        }

        // Choosing the range.
        ColumnLayout {
            Layout.fillWidth: true
            visible: root.printState === CardsBatchPrinter.Idle
            spacing: 10
            Label {
                Layout.fillWidth: true
                text: qsTr("اختر الكروت المراد طباعتها (%1 كرت في المجموعة):").arg(printer.batchSize)
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.Wrap
                color: Theme.bodyText
                Accessible.name: text
            }
            // Read from the right: "من" first, then "إلى".
            RowLayout {
                Layout.fillWidth: true
                layoutDirection: Qt.RightToLeft
                spacing: 16
                CaptionedField {
                    id: fromField
                    objectName: "batchPrintFrom"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("من الكرت")
                    captionAlignment: Qt.AlignHCenter
                    captionSize: 0
                    captionOpacity: 0.8
                    numeric: true
                    textSize: 18
                    iconName: "first_page"
                }
                CaptionedField {
                    id: toField
                    objectName: "batchPrintTo"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("إلى الكرت")
                    captionAlignment: Qt.AlignHCenter
                    captionSize: 0
                    captionOpacity: 0.8
                    numeric: true
                    textSize: 18
                    iconName: "last_page"
                }
            }
        }

        // Progress, pause and the end.
        ColumnLayout {
            Layout.fillWidth: true
            visible: root.printState !== CardsBatchPrinter.Idle
            spacing: 8
            Label {
                objectName: "batchPrintCount"
                Layout.alignment: Qt.AlignHCenter
                //: Cards printed so far, of all cards to print
                text: qsTr("%1 من %2").arg(printer.printed).arg(printer.total)
                font.family: Fonts.outfit
                font.pixelSize: Theme.fontDisplay
                font.weight: Font.Bold
                color: Theme.bodyText
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("تمت طباعة %1 من %2").arg(printer.printed).arg(printer.total)
            }
            ProgressBar {
                objectName: "batchPrintProgress"
                Layout.fillWidth: true
                from: 0
                to: Math.max(1, printer.total)
                value: printer.printed
                Material.accent: root.printState === CardsBatchPrinter.Paused ? Theme.failure : root.orange
                Accessible.name: qsTr("تقدم الطباعة")
            }
            Label {
                objectName: "batchPrintStatus"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.bodyText
                opacity: 0.8
                text: root.printState === CardsBatchPrinter.Printing ? qsTr("جاري طباعة الكرت رقم %1...").arg(printer.position)
                    : root.printState === CardsBatchPrinter.Paused ? qsTr("توقفت الطباعة عند الكرت رقم %1").arg(printer.position)
                    : root.printState === CardsBatchPrinter.Finished ? qsTr("اكتملت الطباعة ✅")
                    : qsTr("أُوقفت الطباعة")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Label {
                objectName: "batchPrintReason"
                Layout.fillWidth: true
                visible: root.printState === CardsBatchPrinter.Paused
                text: printer.pauseReason
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.failure
                font.weight: Font.DemiBold
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        ActionButton {
            objectName: "batchPrintClose"
            visible: !printer.busy
            text: root.printState === CardsBatchPrinter.Idle ? qsTr("إلغاء") : qsTr("إغلاق")
            flat: true
            onClicked: root.close()
        }
        ActionButton {
            objectName: "batchPrintCancel"
            visible: printer.busy
            text: qsTr("إيقاف الطباعة")
            flat: true
            Material.foreground: Theme.failure
            onClicked: printer.cancel()
        }
        ActionButton {
            objectName: "batchPrintStart"
            visible: root.printState === CardsBatchPrinter.Idle || root.printState === CardsBatchPrinter.Paused
            text: root.printState === CardsBatchPrinter.Paused ? qsTr("استئناف") : qsTr("بدء الطباعة")
            Material.background: root.orange
            Material.foreground: "black"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            onClicked: root.printState === CardsBatchPrinter.Paused ? printer.resume()
                                                                : printer.start(fromField.text, toField.text)
        }
    }
}
