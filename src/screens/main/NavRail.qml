import QtQuick
import Halcyte
import Halcyte.Ui

// The navigation rail of wide windows: the tab bar's five items stacked on the leading edge.
GlassPanel {
    id: root
    property var items: []
    property int currentIndex: 0
    signal itemPressed(int index)
    width: 80
    height: column.implicitHeight + 24
    radius: 26
    tint: Theme.barTint
    borderColor: Theme.withAlpha(Theme.onDark, 0.12)
    Accessible.role: Accessible.PageTabList
    Accessible.name: qsTr("التنقل")

    Column {
        id: column
        anchors.centerIn: parent
        Repeater {
            model: root.items
            delegate: NavItem {
                required property var modelData
                required property int index
                objectName: "navTab" + index
                width: root.width
                height: 72
                icon: modelData.icon
                label: modelData.label
                shortcut: "Ctrl+" + (index + 1)
                selected: root.currentIndex === index
                onPressed: root.itemPressed(index)
            }
        }
    }
}
