import QtQuick
import QtQuick.Controls
import Halcyte

// An open batch whose first page is still on its way.
Item {
    id: root
    property bool lastInBatch: true
    implicitHeight: 56
    CardsRowBackground {
        anchors.fill: parent
        roundBottom: root.lastInBatch
    }
    BusyIndicator {
        anchors.centerIn: parent
        width: 32; height: 32
        running: root.visible
        Accessible.name: qsTr("جاري تحميل الكروت")
    }
}
