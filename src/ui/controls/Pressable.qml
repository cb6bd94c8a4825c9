import QtQuick
import QtQuick.Controls

// A control of its own look that is pressed as a button: by pointer, by Return, Enter or Space
// when it has the keyboard, and by a screen reader, which names it by its `text`. A screen
// reader's press, or its toggle where the control reads as a choice, does what a click does.
AbstractButton {
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Accessible.onToggleAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
