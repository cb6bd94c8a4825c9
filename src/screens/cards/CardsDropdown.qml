import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte

// A labelled drop-down of the generation form; `chosen` is the index of the shown entry.
ColumnLayout {
    id: root
    property string label
    property var model: []
    property int chosen: -1
    property alias box: box
    signal picked(int index)
    spacing: 4

    Label {
        Layout.fillWidth: true
        text: root.label
        horizontalAlignment: Text.AlignRight
        font.pixelSize: 13
        color: Theme.bodyText
        opacity: 0.75
        Accessible.ignored: true
    }
    ComboBox {
        id: box
        Layout.fillWidth: true
        model: root.model
        currentIndex: root.chosen
        onActivated: index => root.picked(index)
        delegate: ChoiceDelegate { box: box; choiceIndex: index }
        Accessible.name: root.label
        // The field inside shows the choice; it reads as the box's name, not as a nameless text.
        Binding { target: box.contentItem; property: "Accessible.name"; value: box.Accessible.name }
    }
}
