import QtQuick
import QtQuick.Controls
import Halcyte.Ui

// The box of a boxed field or drop-down, on the designers' dark ground: filled, with its own
// outline (in `accent` while the control has the keyboard), an icon at its start and the caption
// inside it, above where the text or the choice stands (`captionHeight` below the caption's top).
Rectangle {
    id: root
    property bool focused: false
    property color accent: Theme.cyan
    property string iconName
    property color iconColor: Theme.withAlpha(accent, 0.7)
    property string caption
    // The caption's top in the box; whether it spans the box, cut short at its end, or is as wide
    // as its text.
    property real captionY: 8
    property bool captionSpans: true
    readonly property real captionHeight: captionLabel.height
    radius: 15
    color: Theme.withAlpha(Theme.onDark, 0.05)
    border.width: focused ? 1.5 : 1
    border.color: focused ? accent : Theme.withAlpha(Theme.onDark, 0.1)

    Icon {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: root.iconName
        size: 22
        color: root.iconColor
    }
    Label {
        id: captionLabel
        x: 48
        y: root.captionY
        width: root.captionSpans ? parent.width - 48 - 14 : implicitWidth
        text: root.caption
        elide: Text.ElideRight
        // As wide as its text, it keeps the text's own direction.
        Binding on horizontalAlignment { when: root.captionSpans; value: Text.AlignLeft }
        font.family: Fonts.tajawal
        font.pixelSize: Theme.fontSmall
        color: Theme.withAlpha(Theme.onDark, 0.3)
        Accessible.ignored: true
    }
}
