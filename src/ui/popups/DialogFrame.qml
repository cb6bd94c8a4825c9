import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte.Ui

// The frame of a centred dialog over the blurred page `blurSource`: modal, keeps the keyboard
// while open (Tab stays inside, Escape closes it), a tap outside closes it. A Dialog gives its
// `title` to screen readers itself. It never grows past the window: its `body` scrolls when the
// window is too short for it, while its header and its action row (`footer`) stay in view.
//
//     DialogFrame { title: "…"; body: ColumnLayout { … }; footer: RowLayout { … } }
Dialog {
    id: root
    property Item blurSource
    // False when the page stands still while the dialog is open.
    property bool liveBackdrop: true
    // What dims the page behind, over the blur (alone where there is no `blurSource`).
    property color scrimColor: Theme.scrim
    // What the dialog says and asks, as wide as the dialog.
    property Item body
    // Kept free between the dialog and the window's edges.
    readonly property real windowMargin: SizeClass.wide ? 24 : 12

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 48 : 360, 380)
    height: Overlay.overlay ? Math.min(implicitHeight, Overlay.overlay.height - 2 * windowMargin)
                            : implicitHeight
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    focus: true
    Material.background: Theme.surface
    Overlay.modal: BlurredBackdrop { source: root.blurSource; live: root.liveBackdrop; dim: root.scrimColor }

    onBodyChanged: {
        if (!body)
            return
        body.parent = scroll.contentColumn
        body.width = Qt.binding(() => scroll.width)
    }

    contentItem: ScrollBody {
        id: scroll
        implicitWidth: root.body ? root.body.implicitWidth : 0
        keepsFocusInView: root.opened
        barGap: (root.rightPadding - 8) / 2
    }
}
