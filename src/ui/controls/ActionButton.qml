import QtQuick
import QtQuick.Controls

// A text button that a screen reader names by its text and can press, and that Return or Enter
// presses when it has the keyboard. Disabled, it ignores a screen reader's press as it ignores a
// click.
Button {
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
