import QtQuick
import QtQuick.Controls

// A control of its own look that is pressed as a button: by pointer, by Return, Enter or Space
// when it has the keyboard, and by a screen reader, which names it by its `text`.
AbstractButton {
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
