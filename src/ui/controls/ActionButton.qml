import QtQuick
import QtQuick.Controls

// A text button that a screen reader names by its text and can press, and that Return or Enter
// presses when it has the keyboard.
Button {
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
