import QtQuick
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The floating frosted strip of five icon-only items.
GlassPanel {
    id: root
    property int currentIndex: 0
    signal itemPressed(int index)
    height: 68
    radius: 26
    // The items are white and cyan in both themes; over a light page the glass is darker, or
    // they would stand on a pale grey strip with little contrast.
    tint: Theme.barTint
    borderColor: Theme.withAlpha(Theme.onDark, 0.12)
    Accessible.role: Accessible.PageTabList
    Accessible.name: qsTr("التنقل")

    property var items: []

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 0
        Repeater {
            model: root.items
            delegate: NavItem {
                required property var modelData
                required property int index
                objectName: "navTab" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                icon: modelData.icon
                label: modelData.label
                selected: root.currentIndex === index
                onPressed: root.itemPressed(index)
            }
        }
    }
}
