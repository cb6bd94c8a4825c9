import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Halcyte.Ui

// An icon-only button; `text` says what it does, for its tooltip and for screen readers.
// `shape`: "plain" (a bare icon with the usual press ripple), "round" (a disc) or "square" (a
// rounded square); the disc and the square are tinted faintly with the icon's colour `tint`.
ToolButton {
    id: root
    property string iconName
    property color tint: Theme.bodyText
    property real iconSize: shape === "square" ? 26 : 22
    property string shape: "plain"
    // The keyboard shortcut that does the same, shown in the tooltip (for example "Ctrl+N").
    property string shortcut

    readonly property bool _framed: shape !== "plain"
    // The tint's strength at rest, under the pointer, pressed, and on the edge.
    readonly property var _tones: shape === "square" ? [0.15, 0.22, 0.3, 0.35] : [0.12, 0.2, 0.28, 0.25]

    focusPolicy: Qt.StrongFocus
    display: AbstractButton.IconOnly
    Accessible.name: text
    // Disabled, a screen reader's press does nothing, as a click does nothing.
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Icon { name: root.iconName; size: root.iconSize; color: root.tint }
    background: Loader { sourceComponent: root._framed ? frame : ripple }

    Component {
        id: ripple
        // The Loader sizes what it holds to the whole button; the ripple keeps its own size.
        Item {
            implicitWidth: wave.implicitWidth
            implicitHeight: wave.implicitHeight
            Ripple {
                id: wave
                implicitWidth: root.Material.touchTarget
                implicitHeight: root.Material.touchTarget
                readonly property bool square: root.contentItem.width <= root.contentItem.height
                x: (parent.width - width) / 2
                y: (parent.height - height) / 2
                clip: !square
                width: square ? parent.height / 2 : parent.width
                height: square ? parent.height / 2 : parent.height
                pressed: root.pressed
                anchor: root
                active: root.enabled && (root.down || root.visualFocus || root.hovered)
                color: root.Material.rippleColor
            }
        }
    }
    Component {
        id: frame
        Rectangle {
            implicitWidth: root.shape === "round" ? 44 : 48
            implicitHeight: implicitWidth
            radius: root.shape === "round" ? width / 2 : 14
            color: Theme.withAlpha(root.tint, root.down ? root._tones[2]
                                             : root.hovered ? root._tones[1] : root._tones[0])
            border.width: root.visualFocus ? 2 : 1
            border.color: Theme.withAlpha(root.tint, root.visualFocus ? 0.9 : root._tones[3])
            Behavior on color { ColorAnimation { duration: 120 } }
        }
    }
    // Its own tip rather than the shared attached one, which keeps the text it opened with: a
    // button whose text changes under the pointer (the theme switch) would show the old one.
    Tip {
        visible: root.hovered && root.text !== ""
        text: root.shortcut === "" ? root.text : root.text + " (" + root.shortcut + ")"
    }
}
