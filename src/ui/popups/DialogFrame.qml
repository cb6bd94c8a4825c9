import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte

// The frame of a centred dialog over the blurred page `blurSource`: modal, keeps the keyboard
// while open (Tab stays inside, Escape closes it), a tap outside closes it. A Dialog gives its
// `title` to screen readers itself.
Dialog {
    id: root
    property Item blurSource
    // False when the page stands still while the dialog is open.
    property bool liveBackdrop: true

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 48 : 360, 380)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    focus: true
    Material.background: Theme.surface
    Overlay.modal: BlurredBackdrop { source: root.blurSource; live: root.liveBackdrop }
}
