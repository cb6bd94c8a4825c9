import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte.Ui

// How many cards go across and down each page of a batch's PDF sheet. Every opening starts
// from 3 and 10; closing it any way but "تحميل و مشاركة" answers nothing. Beside the PDF, the
// batch can also go out as a spreadsheet ("تصدير CSV").
DialogFrame {
    id: root
    // Columns and rows as typed; the batch row reads them.
    signal chosen(string columnsText, string rowsText)
    // The same sheet, to the office printer through the system's print dialog.
    signal printChosen(string columnsText, string rowsText)
    // Every card of the batch into a CSV file.
    signal csvChosen()

    title: qsTr("إعدادات الطباعة 🖨️")

    onAboutToShow: {
        columnsField.text = "3"
        rowsField.text = "10"
    }
    onOpened: columnsField.field.forceActiveFocus()

    header: Label {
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
        spacing: 14
        Label {
            Layout.fillWidth: true
            text: qsTr("حدد تقسيم الكروت في الصفحة الواحدة:")
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            color: Theme.bodyText
            Accessible.name: text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            CaptionedField {
                id: columnsField
                objectName: "columnsField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                caption: qsTr("الأعمدة")
                captionAlignment: Qt.AlignHCenter
                captionSize: 0
                captionOpacity: 0.8
                numeric: true
                textSize: 18
                iconName: "view_column"
            }
            CaptionedField {
                id: rowsField
                objectName: "rowsField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                caption: qsTr("الصفوف")
                captionAlignment: Qt.AlignHCenter
                captionSize: 0
                captionOpacity: 0.8
                numeric: true
                textSize: 18
                iconName: "table_rows"
            }
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("سيتم إنشاء ملف PDF مرتب وجاهز للطباعة")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontSmall
            color: Theme.bodyText
            opacity: 0.6
            Accessible.name: text
        }
        ActionButton {
            objectName: "csvButton"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("تصدير CSV")
            flat: true
            Material.foreground: Theme.accent
            onClicked: {
                root.close()
                root.csvChosen()
            }
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        ActionButton {
            objectName: "pdfCancelButton"
            text: qsTr("إلغاء")
            flat: true
            onClicked: root.close()
        }
        Button {
            objectName: "pdfPrintButton"
            text: qsTr("طباعة 🖨️")
            flat: true
            Material.foreground: Theme.orange
            Accessible.name: qsTr("طباعة على طابعة مكتبية")
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: {
                const columns = columnsField.text
                const rows = rowsField.text
                root.close()
                root.printChosen(columns, rows)
            }
        }
        ActionButton {
            objectName: "pdfDownloadButton"
            text: qsTr("تحميل و مشاركة")
            Material.background: Theme.accent
            Material.foreground: Theme.onPrimary
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            onClicked: {
                const columns = columnsField.text
                const rows = rowsField.text
                root.close()
                root.chosen(columns, rows)
            }
        }
    }
}
