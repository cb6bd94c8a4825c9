import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// Shown while a batch is written out as CSV: how many cards are written of how many, and a way
// to stop ("إلغاء" or Escape), which leaves no file. A tap outside does not close it.
DialogFrame {
    id: root
    // Cards written (received) of the batch's count (total).
    property DownloadProgress progress
    readonly property real written: progress ? progress.received : 0
    readonly property real total: progress ? progress.total : -1
    readonly property bool known: total > 0

    title: qsTr("جاري تصدير الكروت إلى CSV...")
    width: Math.min(parent ? parent.width - 48 : 340, 340)
    closePolicy: Popup.CloseOnEscape
    onRejected: if (root.progress) root.progress.cancel()
    focus: true
    header: null
    scrimColor: root.Material.backgroundDimColor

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
            objectName: "csvProgressBar"
            Layout.fillWidth: true
            indeterminate: !root.known
            from: 0
            to: root.known ? root.total : 1
            value: root.known ? root.written : 0
            Material.accent: Theme.accent
            Accessible.name: amount.text
        }
        Label {
            id: amount
            objectName: "csvProgressAmount"
            Layout.fillWidth: true
            text: root.known ? qsTr("تمت كتابة %1 من %2 كرت").arg(root.written).arg(root.total)
                             : qsTr("تمت كتابة %1 كرت").arg(root.written)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontSmall
            color: Theme.bodyText
            opacity: 0.75
            Accessible.name: text
        }
        ActionButton {
            objectName: "csvProgressCancel"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("إلغاء")
            flat: true
            enabled: root.progress !== null && !root.progress.cancelled
            onClicked: root.progress.cancel()
        }
    }
}
