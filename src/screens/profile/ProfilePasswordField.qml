import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte

// A labelled password field whose characters always show as "•". The label sits above the field
// so that it stays in view once something is typed.
Column {
    id: root
    property string label
    property alias text: field.text
    property alias field: field
    signal textEdited()
    // Return or Enter in the field.
    signal accepted()
    spacing: 2
    // Qt leaves a password field nameless on the accessibility bus; the group carries its name.
    Accessible.role: Accessible.Grouping
    Accessible.name: label

    function forceActiveFocus() { field.forceActiveFocus() }

    Label {
        width: parent.width
        text: root.label
        horizontalAlignment: Text.AlignRight
        font.family: Fonts.cairo
        font.pixelSize: 13
        color: Theme.isLight ? "#475569" : Qt.rgba(1, 1, 1, 0.7)
        Accessible.ignored: true
    }
    TextField {
        id: field
        width: parent.width
        echoMode: TextInput.Password
        passwordCharacter: "•"
        horizontalAlignment: TextInput.AlignRight
        leftPadding: 44
        // Kept out of the input method's suggestions and memory.
        inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        onTextEdited: root.textEdited()
        onAccepted: root.accepted()
        Accessible.name: root.label
        Accessible.passwordEdit: true
        Icon {
            name: "lock"
            size: 20
            color: Theme.isLight ? "#94A3B8" : Qt.rgba(1, 1, 1, 0.6)
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
