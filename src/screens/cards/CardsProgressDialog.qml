import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte

// Shown while a PDF sheet is being prepared; a tap outside does not close it, so a second export
// cannot start meanwhile.
DialogFrame {
    id: root
    title: "جاري تجهيز ملف PDF..."
    // As wide as what it says.
    width: implicitWidth
    closePolicy: Popup.NoAutoClose
    // Holds the keyboard while the sheet is prepared, so no key reaches the page behind.
    focus: true
    header: null
    Overlay.modal: Rectangle { color: root.Material.backgroundDimColor }

    body: ColumnLayout {
        spacing: 16
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: root.visible
            Accessible.ignored: true
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: root.title
            color: Theme.bodyText
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
}
