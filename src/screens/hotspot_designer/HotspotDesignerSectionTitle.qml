import QtQuick
import QtQuick.Controls
import Halcyte.Ui

// A numbered section heading of the designer's form.
Label {
    property string title
    // The left-to-right mark keeps the number at the left end of an Arabic heading.
    text: "\u200E" + title
    font.family: Fonts.tajawal
    font.pixelSize: Theme.fontSubtitle
    font.bold: true
    color: "white"
    Accessible.role: Accessible.Heading
    Accessible.name: title
}
