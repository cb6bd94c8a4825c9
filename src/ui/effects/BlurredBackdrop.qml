import QtQuick
import Halcyte

// What a dialog or sheet puts behind itself: the page `source`, blurred and dimmed. `live` false
// for a page that stands still while the dialog is open: the blur is then worked out once.
Item {
    id: root
    property Item source
    property bool live: true

    Blur {
        anchors.fill: parent
        source: root.source
        radius: 24
        live: root.live
        visible: root.source !== null
    }
    Rectangle { anchors.fill: parent; color: Theme.scrim }
}
