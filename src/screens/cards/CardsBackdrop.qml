import QtQuick
import Halcyte

// What a cards-tab dialog puts behind itself: the page, blurred and dimmed.
Item {
    id: root
    property Item source
    Blur {
        anchors.fill: parent
        source: root.source
        radius: 24
        visible: root.source !== null
    }
    Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.45) }
}
