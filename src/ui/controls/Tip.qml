import QtQuick
import QtQuick.Controls
import Halcyte.Ui

// A control's tooltip: shown beside the control where it covers no other control, and never in
// the way of the pointer: a press on it goes to what lies beneath, and it takes neither presses
// nor Escape to close (it goes when the pointer leaves its control). Being disabled is not enough
// for that: the overlay keeps every press inside a popup's area for the popup, so its item is
// given a mask that contains no point.
ToolTip {
    id: tip
    delay: 500
    enabled: false
    closePolicy: Popup.NoAutoClose
    QtObject {
        id: nowhere
        function contains(point: point): bool { return false }
    }
    Component.onCompleted: {
        if (tip.contentItem && tip.contentItem.parent)
            tip.contentItem.parent.containmentMask = nowhere
    }
    onAboutToShow: {
        const owner = tip.parent
        if (!owner)
            return
        const at = TipPlacement.place(owner, tip.implicitWidth, tip.implicitHeight)
        tip.x = at.x
        tip.y = at.y
    }
}
