import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte

// Shows the notices of a NoticeCenter one after another at the bottom of the window, above the
// floating tab bar where there is one. A notice takes no input: it may lie over sheets' buttons,
// whose clicks must reach them.
Item {
    id: root
    property NoticeCenter center
    // Out of the input's way altogether: the overlay it lives in would otherwise stop a press on
    // it while a sheet is open, even though the notice itself ignores presses.
    enabled: false
    readonly property int defaultDuration: 4000
    property var queue: []
    height: bar.height + 32

    Connections {
        target: root.center
        function onNoticeShown(text, color, durationMs, fontFamily) {
            // A new notice replaces the one on screen, as a snackbar does.
            root.queue = [{ text: text, color: color, duration: durationMs, family: fontFamily }]
            root.showNext()
        }
    }

    function luminance(c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b }

    function showNext() {
        if (queue.length === 0) return
        const notice = queue.shift()
        label.text = notice.text
        label.font.family = notice.family ? notice.family : Fonts.cairo
        bar.color = notice.color.valid ? notice.color : (Theme.isLight ? "#323232" : "#E0E0E0")
        // Dark text on pale backgrounds (the light green), white on the rest.
        label.color = notice.color.valid ? (luminance(notice.color) > 0.65 ? "black" : "white")
                                         : (Theme.isLight ? "white" : "black")
        timer.interval = notice.duration > 0 ? notice.duration : defaultDuration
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
        onTriggered: bar.opacity = 0
    }
}
