import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// Shown while a batch is exported: by default a PDF sheet being prepared, how much has arrived
// (of how much, once the server has said); and a way to stop it ("إلغاء" or Escape). A tap
// outside does not close it, so a second export cannot start meanwhile.
DialogFrame {
    id: root
    // The work under way.
    property DownloadProgress progress
    // How far it is, as the operator reads it.
    property string amountShown: root.amountText()
    // Its controls are named <names>ProgressBar, <names>ProgressAmount, <names>ProgressCancel.
    property string names: "pdf"
    readonly property real received: progress ? progress.received : 0
    readonly property real total: progress ? progress.total : -1
    readonly property bool known: total > 0

    title: qsTr("جاري تجهيز ملف PDF...")
    width: Math.min(parent ? parent.width - 48 : 340, 340)
    closePolicy: Popup.CloseOnEscape
    onRejected: if (root.progress) root.progress.cancel()
    // Holds the keyboard while the sheet is prepared, so no key reaches the page behind.
    focus: true
    header: null
    scrimColor: root.Material.backgroundDimColor

    // Sizes as an operator reads them: kilobytes below one megabyte, then megabytes.
    function size(bytes, unitOf) {
        const base = unitOf === undefined ? bytes : unitOf
        if (base < 1024 * 1024)
            return qsTr("%1 كيلوبايت").arg(Math.max(bytes / 1024, bytes > 0 ? 1 : 0).toFixed(0))
        return qsTr("%1 ميغابايت").arg((bytes / (1024 * 1024)).toFixed(1))
    }
    function amountText() {
        if (root.received <= 0)
            return qsTr("بانتظار رد الخادم...")
        if (!root.known)
            return qsTr("تم استلام %1").arg(root.size(root.received))
        return qsTr("تم استلام %1 من %2 (%3%)").arg(root.size(root.received, root.total))
                .arg(root.size(root.total)).arg(Math.floor(100 * root.received / root.total))
    }

    body: ColumnLayout {
        spacing: 14
        Label {
            Layout.fillWidth: true
            text: root.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontBodyLarge
            font.weight: Font.Bold
            color: Theme.bodyText
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        ProgressBar {
            objectName: root.names + "ProgressBar"
            Layout.fillWidth: true
            indeterminate: !root.known
            from: 0
            to: root.known ? root.total : 1
            value: root.known ? root.received : 0
            Material.accent: Theme.accent
            Accessible.name: amount.text
        }
        Label {
            id: amount
            objectName: root.names + "ProgressAmount"
            Layout.fillWidth: true
            text: root.amountShown
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontSmall
            color: Theme.bodyText
            opacity: 0.75
            Accessible.name: text
        }
        ActionButton {
            objectName: root.names + "ProgressCancel"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("إلغاء")
            flat: true
            enabled: root.progress !== null && !root.progress.cancelled
            onClicked: root.progress.cancel()
        }
    }
}
