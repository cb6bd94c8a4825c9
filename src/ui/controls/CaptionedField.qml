import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte.Ui

// A text field with its caption above it; the caption is the field's name for screen readers.
// Nothing is checked while typing. Where forms differ, they say so here:
// - `captionAlignment` and `spacing` (the gap between caption and field);
// - `iconName`: an icon beside the caption;
// - `numeric`: a hint for on-screen keyboards (digits, or `decimals`), the text centred;
//   any text is still accepted and read leniently by the form;
// - `captionSize`/`captionOpacity`/`captionColor`, `textSize`: 0 keeps the window's font size;
// - `fieldIcon`: an icon inside the field, at its start; `placeholder`: the field's hint;
//   without a caption the field stands alone and the hint is its name for screen readers;
// - `dark`: the fixed dark colours of the screens painted dark under both themes;
// - `boxed`: the designers' look, on their dark ground: a filled box with its own outline (in
//   `accent` while the field has the keyboard), `fieldIcon` at its start, the caption inside the
//   box above what is typed; `hints` are the input method's hints.
ColumnLayout {
    id: root
    property string caption
    property string iconName
    property bool numeric: false
    property bool decimals: false
    property int captionAlignment: Qt.AlignRight
    property int textAlignment: numeric ? TextInput.AlignHCenter : TextInput.AlignLeft
    property real captionSize: Theme.fontCaption
    property real captionOpacity: 0.75
    property bool dark: boxed
    property bool boxed: false
    property color accent: dark ? Theme.cyan : Theme.primary
    property int hints: Qt.ImhNone
    // The height of the caption inside the box, which the text stands under.
    property real boxCaptionHeight: 0
    property color captionColor: dark ? Theme.onDark : Theme.bodyText
    property string fieldIcon
    property color fieldIconColor: boxed ? Theme.withAlpha(accent, 0.7) : dark ? Theme.cyan : Theme.primary
    property alias placeholder: input.placeholderText
    property real textSize: 0
    property alias text: input.text
    readonly property alias field: input
    signal edited(string text)
    // Return or Enter in the field.
    signal accepted()
    // The field took the keyboard: a form scrolls `item` into view.
    signal focused(Item item)
    spacing: 4

    RowLayout {
        visible: !root.boxed && (root.caption !== "" || root.iconName !== "")
        Layout.fillWidth: root.captionAlignment !== Qt.AlignHCenter
        Layout.alignment: root.captionAlignment === Qt.AlignHCenter ? Qt.AlignHCenter : 0
        spacing: 4
        Icon {
            visible: root.iconName !== ""
            name: root.iconName
            size: 18
            color: Theme.bodyText
            opacity: 0.7
        }
        Label {
            Layout.fillWidth: root.captionAlignment !== Qt.AlignHCenter
            text: root.caption
            color: root.captionColor
            opacity: root.captionOpacity
            Accessible.ignored: true
            Binding on font.pixelSize { when: root.captionSize > 0; value: root.captionSize }
            // A centred caption is as wide as its text and keeps the text's own direction; one
            // across the field sits at the right and is cut short at its start.
            Binding on horizontalAlignment { when: root.captionAlignment !== Qt.AlignHCenter; value: root.captionAlignment === Qt.AlignLeft ? Text.AlignLeft : Text.AlignRight }
            Binding on elide { when: root.captionAlignment !== Qt.AlignHCenter; value: Text.ElideLeft }
        }
    }
    TextField {
        id: input
        Layout.fillWidth: true
        // Boxed, the text keeps its own direction's alignment.
        Binding on horizontalAlignment { when: !root.boxed; value: root.textAlignment }
        inputMethodHints: !root.numeric ? root.hints : root.decimals ? Qt.ImhFormattedNumbersOnly : Qt.ImhDigitsOnly
        selectByMouse: true
        onTextEdited: root.edited(text)
        onAccepted: root.accepted()
        onActiveFocusChanged: if (activeFocus) root.focused(root)
        Accessible.name: root.caption !== "" ? root.caption : placeholderText
        Binding on font.pixelSize { when: root.textSize > 0; value: root.textSize }
        Binding on color { when: root.dark; value: Theme.onDark }
        Binding on leftPadding { when: root.fieldIcon !== "" && !root.boxed; value: 44 }
        Icon {
            visible: root.fieldIcon !== "" && !root.boxed
            name: root.fieldIcon
            size: 22
            color: root.fieldIconColor
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    // The box, with the icon and the caption inside it; the text stands under the caption.
    Binding { target: input; property: "background"; when: root.boxed; value: root.boxed ? boxComponent.createObject(input) : null }
    Binding { target: input; property: "leftPadding"; when: root.boxed; value: 48 }
    Binding { target: input; property: "rightPadding"; when: root.boxed; value: 14 }
    Binding { target: input; property: "topPadding"; when: root.boxed; value: 10 + root.boxCaptionHeight }
    Binding { target: input; property: "bottomPadding"; when: root.boxed; value: 6 }
    Binding { target: input; property: "font.family"; when: root.boxed; value: Fonts.tajawal }
    Binding { target: input; property: "font.pixelSize"; when: root.boxed; value: Theme.fontBodyLarge }
    Component {
        id: boxComponent
        FieldBox {
            id: fieldBox
            implicitHeight: 64
            focused: input.activeFocus
            accent: root.accent
            iconName: root.fieldIcon
            iconColor: root.fieldIconColor
            caption: root.caption
            Binding { target: root; property: "boxCaptionHeight"; value: fieldBox.captionHeight }
        }
    }
}
