import QtQuick
import QtQuick.Controls
import Halcyte

// A numbered section heading of the designer's form.
Label {
    font.family: Fonts.tajawal
    font.pixelSize: 16
    font.bold: true
    color: "white"
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
