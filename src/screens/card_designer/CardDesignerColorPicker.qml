import QtQuick
import Halcyte.Ui

// The eight preset accent colours as round swatches; the one equal to the accent carries a
// white ring, its own glow and a check mark.
Flow {
    id: root
    property var colors: []
    property int selectedIndex: -1
    signal chosen(int index)
    spacing: 12
    readonly property var names: [qsTr("برتقالي محروق"), qsTr("سماوي"), qsTr("بنفسجي"), qsTr("وردي"), qsTr("أخضر زمردي"),
                                  qsTr("كهرماني"), qsTr("أزرق"), qsTr("أحمر")]

    Repeater {
        model: root.colors
        delegate: Item {
            id: swatch
            required property var modelData
            required property int index
            readonly property bool selected: index === root.selectedIndex
            objectName: "swatch" + index
            width: 45
            height: 45
            activeFocusOnTab: true
            Accessible.role: Accessible.RadioButton
            Accessible.name: qsTr("اللون %1").arg(root.names[index] || (index + 1))
            Accessible.checkable: true
            Accessible.checked: selected
            Accessible.onPressAction: root.chosen(index)
            Accessible.onToggleAction: root.chosen(index)
            Keys.onSpacePressed: root.chosen(index)
            Keys.onReturnPressed: root.chosen(index)

            CornerGlow {
                anchors.fill: circle
                visible: swatch.selected
                glowRadius: 8
                spread: 0.2
                cornerRadius: circle.radius + glowRadius
                color: Theme.withAlpha(swatch.modelData, 0.5)
            }
            Rectangle {
                id: circle
                anchors.fill: parent
                radius: width / 2
                color: swatch.modelData
                border.width: swatch.selected ? 3 : (swatch.activeFocus ? 2 : 0)
                border.color: swatch.selected ? "white" : Theme.cyan
            }
            Icon {
                anchors.centerIn: parent
                visible: swatch.selected
                name: "check"
                size: 22
                color: "white"
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.chosen(swatch.index)
            }
        }
    }
}
