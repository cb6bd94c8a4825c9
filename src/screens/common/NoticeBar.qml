import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte
import Halcyte.Ui

// Shows the notices of a NoticeCenter one after another at the bottom of the window, above the
// floating tab bar where there is one. A notice takes no input: it may lie over sheets' buttons,
// whose clicks must reach them.
Item {
    id: root
    property NoticeCenter center
    // Out of the input's way altogether: the overlay it lives in would otherwise stop a press on
    // it while a sheet is open, even though the notice itself ignores presses.
    enabled: false
    property var queue: []
    height: bar.height + 32

    Connections {
        target: root.center
        function onNoticeShown(text, kind, durationMs, typeface) {
            // A new notice replaces the one on screen, as a snackbar does.
            root.queue = [{ text: text, kind: kind, duration: durationMs, typeface: typeface }]
            root.showNext()
        }
    }

    // The background of each kind of notice; text is dark on the light green, white on the rest.
    function background(kind) {
        switch (kind) {
        case NoticeCenter.Success: return Theme.success
        case NoticeCenter.SuccessDark: return Theme.successDark
        case NoticeCenter.SuccessMaterial: return Theme.successMaterial
        case NoticeCenter.Warning: return Theme.orange
        case NoticeCenter.Failure: return Theme.failure
        default: return Theme.noticeInfo
        }
    }
    // A warning asks for a step from the operator and stays longer.
    function duration(kind) { return kind === NoticeCenter.Warning ? 6000 : 4000 }
    function ink(kind) {
        switch (kind) {
        case NoticeCenter.Success: return Theme.shadow
        case NoticeCenter.Info: return Theme.onNoticeInfo
        default: return Theme.onDark
        }
    }

    function showNext() {
        if (queue.length === 0) return
        const notice = queue.shift()
        label.text = notice.text
        label.font.family = notice.typeface === NoticeCenter.Tajawal ? Fonts.tajawal : Fonts.cairo
        bar.color = background(notice.kind)
        label.color = ink(notice.kind)
        timer.interval = notice.duration > 0 ? notice.duration : duration(notice.kind)
        bar.opacity = 1
        timer.restart()
    }

    // As wide as a line one reads at a glance: on a wide window it stands centred, not across.
    readonly property real readableWidth: 560
    Rectangle {
        id: bar
        objectName: "noticeBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(root.width - 32, root.readableWidth)
        height: label.implicitHeight + 28
        radius: 10
        opacity: 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 180 } }
        // An alert, so that a screen reader speaks the notice as it appears. On the bar rather
        // than on the label: a Label takes back the role of plain text once a screen reader runs.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: label.text

        Label {
            id: label
            objectName: "noticeText"
            anchors.fill: parent
            anchors.margins: 14
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            font.family: Fonts.cairo
            font.pixelSize: Theme.fontBody
            Accessible.ignored: true
        }
    }

    Timer {
        id: timer
        objectName: "noticeTimer"
        onTriggered: bar.opacity = 0
    }
}
