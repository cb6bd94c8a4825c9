import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Halcyte.Ui

// A drop-down with its caption above it; the caption is its name for screen readers.
// `selectedIndex` is the entry shown (-1: none); a pick is reported by `picked`, and the box
// follows `selectedIndex` again whatever the pick or a new model did to its own index.
// With `dark` it keeps the fixed dark colours of the screens painted dark under both themes, its
// open list included (that list opens on the window's overlay, which follows the window's theme).
// With `boxed` it takes the designers' look on their dark ground: a filled box with its own
// outline (in `accent` while it has the keyboard), `iconName` at its start, the caption inside the
// box above the choice, and its list under the box in the same colours.
ColumnLayout {
    id: root
    property string caption
    property bool dark: boxed
    property bool boxed: false
    property string iconName
    property color accent: dark ? Theme.cyan : Theme.primary
    property real captionSize: Theme.fontCaption
    property real captionOpacity: 0.75
    property color captionColor: dark ? Theme.onDark : Theme.bodyText
    property int captionAlignment: Text.AlignRight
    property int textAlignment: Text.AlignRight
    property alias model: box.model
    property alias textRole: box.textRole
    property int selectedIndex: -1
    readonly property alias box: box
    signal picked(int index)
    // The box took the keyboard: a form scrolls `item` into view.
    signal focused(Item item)
    spacing: 4

    Label {
        visible: !root.boxed
        Layout.fillWidth: true
        text: root.caption
        font.pixelSize: root.captionSize
        color: root.captionColor
        opacity: root.captionOpacity
        horizontalAlignment: root.captionAlignment
        elide: Text.ElideLeft
        Accessible.ignored: true
    }
    ComboBox {
        id: box
        Layout.fillWidth: true
        onActivated: index => root.picked(index)
        // Boxed, its open list takes the dark colours of the box, not the window's theme.
        Material.theme: root.boxed ? Material.Dark : undefined
        delegate: root.boxed ? boxedChoice : plainChoice
        // The choice as a label, so that a long one ends in an ellipsis instead of being cut.
        contentItem: Label {
            leftPadding: root.boxed ? 0 : box.mirrored ? 0 : 12
            rightPadding: root.boxed ? 0 : box.mirrored ? 12 : 0
            // Boxed, the caption stands above the choice.
            topPadding: root.boxed ? root.boxCaptionHeight + 2 : 0
            text: box.displayText
            // Each part apart: a whole font given to the content item loses its size here.
            font.family: box.font.family
            font.pixelSize: box.font.pixelSize
            font.weight: box.font.weight
            color: box.enabled ? box.Material.foreground : box.Material.hintTextColor
            horizontalAlignment: root.textAlignment
            verticalAlignment: root.boxed ? Text.AlignTop : Text.AlignVCenter
            elide: Text.ElideRight
        }
        // Material's own list background, or the dark screens' flat one with its thin border.
        popup.background: Rectangle {
            radius: root.boxed ? 15 : root.dark ? 4 : 2
            color: root.boxed ? Theme.darkPopup : root.dark ? Theme.darkSurface : box.Material.dialogColor
            border.width: root.dark ? 1 : 0
            border.color: Theme.withAlpha(Theme.onDark, root.boxed ? 0.1 : 0.12)
            layer.enabled: !root.dark && box.enabled
            layer.effect: ElevationEffect { elevation: 8 }
        }
        onActiveFocusChanged: if (activeFocus) root.focused(root)
        Accessible.name: root.caption
        // The field inside shows the choice; it reads as the box's name, not as a nameless text.
        Binding { target: box.contentItem; property: "Accessible.name"; value: box.Accessible.name }
        Binding on currentIndex { value: root.selectedIndex }
        // A new model (a list of translated choices is made again when the language changes)
        // puts the box back on its first entry; it shows the chosen one again.
        onModelChanged: currentIndex = root.selectedIndex
    }

    Component {
        id: plainChoice
        ChoiceDelegate { box: root.box; dark: root.dark }
    }
    Component {
        id: boxedChoice
        ChoiceDelegate {
            id: choice
            box: root.box
            dark: true
            readonly property bool chosen: box !== null && choiceIndex === box.currentIndex
            contentItem: Label {
                text: choice.text
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                font.family: Fonts.tajawal
                font.pixelSize: Theme.fontBodyLarge
                font.bold: choice.chosen
                color: choice.chosen ? root.accent : Theme.onDark
            }
            background: Rectangle {
                radius: 10
                color: choice.highlighted || choice.down ? Theme.withAlpha(Theme.onDark, 0.08) : "transparent"
            }
        }
    }
    // The boxed look: the box with the icon and the caption, the choice under the caption, and
    // the list opening under the box.
    property real boxCaptionHeight: 0
    Binding { target: box; property: "background"; when: root.boxed; value: root.boxed ? boxComponent.createObject(box) : null }
    Binding { target: box; property: "implicitHeight"; when: root.boxed; value: 64 }
    Binding { target: box; property: "leftPadding"; when: root.boxed; value: 48 }
    Binding { target: box; property: "topPadding"; when: root.boxed; value: 8 }
    Binding { target: box; property: "bottomPadding"; when: root.boxed; value: 8 }
    Binding { target: box; property: "font.family"; when: root.boxed; value: Fonts.tajawal }
    Binding { target: box; property: "font.pixelSize"; when: root.boxed; value: Theme.fontBodyLarge }
    Binding { target: box; property: "Accessible.description"; when: root.boxed; value: box.displayText }
    Binding { target: box.popup; property: "y"; when: root.boxed; value: box.height + 4 }
    Binding { target: box.popup; property: "height"; when: root.boxed; value: Math.min(box.popup.contentItem.implicitHeight + 16, 320) }
    Binding { target: box.popup; property: "padding"; when: root.boxed; value: 8 }
    Binding { target: box.popup; property: "enter"; when: root.boxed; value: null }
    Binding { target: box.popup; property: "exit"; when: root.boxed; value: null }
    Component {
        id: boxComponent
        FieldBox {
            id: dropdownBox
            focused: box.visualFocus
            // The box stands inside the control's insets; the caption at the top of its content.
            captionY: box.topPadding - box.topInset
            captionSpans: false
            accent: root.accent
            iconName: root.iconName
            caption: root.caption
            Binding { target: root; property: "boxCaptionHeight"; value: dropdownBox.captionHeight }
        }
    }
}
