import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte

// One number of the PDF options: a label with an icon over a centred numeric field.
ColumnLayout {
    id: root
    property string label
    property string iconName
    property alias text: field.text
    property alias field: field
    spacing: 4

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 4
        Icon { name: root.iconName; size: 18; color: Theme.bodyText; opacity: 0.7 }
        Label { text: root.label; color: Theme.bodyText; opacity: 0.8; Accessible.ignored: true }
    }
    TextField {
        id: field
        Layout.fillWidth: true
        horizontalAlignment: TextInput.AlignHCenter
        inputMethodHints: Qt.ImhDigitsOnly
        selectByMouse: true
        font.pixelSize: 18
        Accessible.name: root.label
    }
}
