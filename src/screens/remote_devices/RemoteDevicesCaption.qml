import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte

// The label over one field of the add dialog; the field itself carries the same accessible name.
Label {
    Layout.fillWidth: true
    Layout.topMargin: 4
    horizontalAlignment: Text.AlignRight
    font.family: Fonts.cairo
    font.pixelSize: Theme.fontCaption
    color: Theme.mutedText
    Accessible.ignored: true
}
