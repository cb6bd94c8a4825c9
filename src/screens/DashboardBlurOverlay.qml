import QtQuick
import Qt5Compat.GraphicalEffects

// What lies behind the dashboard's dialogs: the page, blurred and dimmed.
Item {
    id: root
    property Item source

    ShaderEffectSource {
        id: shot
        anchors.fill: parent
        sourceItem: root.source
        visible: false
        live: false
    }
    FastBlur {
        anchors.fill: parent
        source: shot
        radius: 24
        visible: root.source !== null
    }
    Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.45) }
}
