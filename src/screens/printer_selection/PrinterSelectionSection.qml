import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte.Ui

// The heading of one kind of printer in the chooser: an icon and a title, with a hairline above
// every section but the first.
ColumnLayout {
    id: root
    property string title
    property string iconName
    property bool first: false
    spacing: 6

    Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 6
        Layout.bottomMargin: 4
        implicitHeight: 1
        color: Theme.bodyText
        opacity: 0.12
        visible: !root.first
    }
    RowLayout {
        spacing: 8
        Icon { name: root.iconName; size: 20; color: Theme.orange }
        Label {
            Layout.fillWidth: true
            text: root.title
            horizontalAlignment: Text.AlignLeft
            font.family: Fonts.cairo
            font.pixelSize: Theme.fontBody
            font.weight: Font.Bold
            color: Theme.bodyText
            opacity: 0.85
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
}
