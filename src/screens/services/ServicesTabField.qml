import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte

// A captioned text field of the plan form.
ColumnLayout {
    id: root
    property string caption
    property string text
    property bool numeric: false
    readonly property alias field: input
    signal edited(string text)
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
    TextField {
        id: input
        Layout.fillWidth: true
        text: root.text
        onTextEdited: root.edited(text)
        onActiveFocusChanged: if (activeFocus) root.focused(root)
        horizontalAlignment: TextInput.AlignRight
        // Only a hint for on-screen keyboards: any text is accepted and read leniently on save.
        inputMethodHints: root.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
        selectByMouse: true
        Accessible.name: root.caption
    }
}
