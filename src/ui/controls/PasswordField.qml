import QtQuick
import QtQuick.Controls
import Halcyte.Ui

// A password field: its characters show as "•", a lock sits at its start, and it is kept out of
// the input method's suggestions and memory. `caption`, when given, stands above the field so
// that it stays in view once something is typed; else `placeholderText` says what goes in.
// With `revealable` an eye button at its end asks to show the text (`revealRequested`); the
// owner then sets `hidden`. The field itself carries the caption as its accessible name.
FocusScope {
    id: root
    property string caption
    property string placeholderText
    property bool hidden: true
    property bool revealable: false
    // Unset: the style's text colour.
    property var textColor
    property color captionColor: Theme.mutedText
    property color iconColor: Theme.faintText
    property real iconSize: 20
    property alias text: input.text
    readonly property alias field: input
    signal textEdited()
    // Return or Enter in the field.
    signal accepted()
    signal revealRequested()

    implicitWidth: input.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: 2
        Label {
            width: parent.width
            visible: root.caption !== ""
            text: root.caption
            horizontalAlignment: Text.AlignRight
            font.family: Fonts.cairo
            font.pixelSize: Theme.fontCaption
            color: root.captionColor
            Accessible.ignored: true
        }
        TextField {
            id: input
            width: parent.width
            focus: true
            placeholderText: root.placeholderText
            echoMode: root.hidden ? TextInput.Password : TextInput.Normal
            passwordCharacter: "•"
            Binding on color { when: root.textColor !== undefined; value: root.textColor }
            horizontalAlignment: TextInput.AlignRight
            leftPadding: 44
            rightPadding: root.revealable ? 48 : undefined
            inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            onTextEdited: root.textEdited()
            onAccepted: root.accepted()
            // The caption, else what the empty field asks for, names the field itself; also as
            // `caption`, since Qt reads a hidden field's given name as empty once a screen reader
            // runs. Whether it hides its text is told from the echo mode.
            readonly property string caption: root.caption !== "" ? root.caption : root.placeholderText
            Accessible.name: caption
            Icon {
                name: "lock"
                size: root.iconSize
                color: root.iconColor
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    // Over the field's end but not inside it: a text field shows a screen reader no children, so
    // the button must stand beside it to be found as the button it is.
    IconButton {
        objectName: "eyeButton"
        visible: root.revealable
        anchors.right: parent.right
        y: column.y + input.y + (input.height - height) / 2
        focusPolicy: Qt.TabFocus
        text: root.hidden ? qsTr("إظهار كلمة المرور") : qsTr("إخفاء كلمة المرور")
        iconName: root.hidden ? "visibility" : "visibility_off"
        iconSize: root.iconSize
        tint: root.iconColor
        onClicked: root.revealRequested()
    }
}
