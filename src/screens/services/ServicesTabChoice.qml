import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte

// A captioned drop-down of the plan form. `currentIndex` -1 shows no selection.
ColumnLayout {
    id: root
    property string caption
    property alias model: box.model
    property alias textRole: box.textRole
    property int selectedIndex: -1
    signal picked(int index)
    signal focused(Item item)
    spacing: 2

    Label {
        Layout.fillWidth: true
        text: root.caption
        font.pixelSize: 13
        color: Theme.bodyText
        opacity: 0.75
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideLeft
        Accessible.ignored: true
    }
    ComboBox {
        id: box
        Layout.fillWidth: true
        onActivated: index => root.picked(index)
        delegate: ChoiceDelegate { box: box; choiceIndex: index }
        onActiveFocusChanged: if (activeFocus) root.focused(root)
        Accessible.name: root.caption
        // The field inside shows the choice; it reads as the box's name, not as a nameless text.
        Binding { target: box.contentItem; property: "Accessible.name"; value: box.Accessible.name }
        // The box follows the form, whatever the pick did to its own index.
        Binding on currentIndex { value: root.selectedIndex }
    }
}
