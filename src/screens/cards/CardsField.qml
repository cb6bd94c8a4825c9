import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte

// A labelled text field of the generation form. Nothing is checked while typing.
ColumnLayout {
    id: root
    property string label
    property bool numeric: false
    property alias text: field.text
    property alias field: field
    signal edited(string text)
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
    TextField {
        id: field
        Layout.fillWidth: true
        horizontalAlignment: root.numeric ? TextInput.AlignHCenter : TextInput.AlignLeft
        inputMethodHints: root.numeric ? Qt.ImhDigitsOnly : Qt.ImhNone
        selectByMouse: true
        onTextEdited: root.edited(text)
        Accessible.name: root.label
    }
}
