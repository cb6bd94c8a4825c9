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
ColumnLayout {
    id: root
    property string caption
    property bool dark: false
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
        delegate: ChoiceDelegate { box: root.box; dark: root.dark }
        // The choice as a label, so that a long one ends in an ellipsis instead of being cut.
        contentItem: Label {
            leftPadding: box.mirrored ? 0 : 12
            rightPadding: box.mirrored ? 12 : 0
            text: box.displayText
            // Each part apart: a whole font given to the content item loses its size here.
            font.family: box.font.family
            font.pixelSize: box.font.pixelSize
            font.weight: box.font.weight
            color: box.enabled ? box.Material.foreground : box.Material.hintTextColor
            horizontalAlignment: root.textAlignment
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        // Material's own list background, or the dark screens' flat one with its thin border.
        popup.background: Rectangle {
            radius: root.dark ? 4 : 2
            color: root.dark ? Theme.darkSurface : box.Material.dialogColor
            border.width: root.dark ? 1 : 0
            border.color: Theme.withAlpha(Theme.onDark, 0.12)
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
}
