import QtQuick
import Halcyte.Ui

// What a dialog or sheet puts behind itself: the page `source`, blurred and dimmed. `live` false
// for a page that stands still while the dialog is open: the blur is then worked out once. The
// blur lies exactly over the page, which on a wide window is narrower than the window and stands
// beside the navigation rail. Without a source it only dims, in `dim`.
Item {
    id: root
    property Item source
    property bool live: true
    property color dim: Theme.scrim

    Blur {
        // Worked out again when the window, and with it the page, changes size.
        readonly property point at: root.source && root.width >= 0 && root.height >= 0
                                    && root.source.width >= 0
                                    ? root.source.mapToItem(root, 0, 0) : Qt.point(0, 0)
        x: at.x
        y: at.y
        width: root.source ? root.source.width : root.width
        height: root.source ? root.source.height : root.height
        source: root.source
        radius: 24
        live: root.live
        visible: root.source !== null
    }
    Rectangle { anchors.fill: parent; color: root.dim }
}
