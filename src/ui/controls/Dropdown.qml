import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte

// A drop-down with its caption above it; the caption is its name for screen readers.
// `selectedIndex` is the entry shown (-1: none); a pick is reported by `picked`, and the box
// follows `selectedIndex` again whatever the pick did to its own index.
ColumnLayout {
    id: root
    property string caption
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
        font.pixelSize: Theme.fontCaption
        color: Theme.bodyText
        opacity: 0.75
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideLeft
        Accessible.ignored: true
    }
    ComboBox {
        id: box
        Layout.fillWidth: true
        onActivated: index => root.picked(index)
        delegate: ChoiceDelegate { box: root.box }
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
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        onActiveFocusChanged: if (activeFocus) root.focused(root)
        Accessible.name: root.caption
        // The field inside shows the choice; it reads as the box's name, not as a nameless text.
        Binding { target: box.contentItem; property: "Accessible.name"; value: box.Accessible.name }
        Binding on currentIndex { value: root.selectedIndex }
    }
}
