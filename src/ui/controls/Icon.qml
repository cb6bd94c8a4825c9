import QtQuick
import Halcyte.Ui

// A Material icon by its ligature name ("wifi", "person", "lock"). Decorative: give the control
// that holds it an accessible name.
Text {
    property string name
    property real size: 24
    text: name
    font.family: Fonts.icons
    font.pixelSize: size
    color: Theme.bodyText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
