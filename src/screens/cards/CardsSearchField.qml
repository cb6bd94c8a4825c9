import QtQuick
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The field that finds a card by its user name across every batch. The search starts once
// typing pauses (Enter starts it at once); Escape, or the clear button, empties it.
RowLayout {
    id: root
    property CardSearch search
    readonly property alias text: field.text
    readonly property Item input: field.field
    // The operator came back to the field: the results show again.
    signal engaged()
    spacing: 8

    function focusField() {
        field.field.forceActiveFocus(Qt.ShortcutFocusReason)
        field.field.selectAll()
        root.engaged()
    }
    function clear() {
        field.text = ""
        if (root.search) root.search.clear()
    }

    CaptionedField {
        id: field
        objectName: "cardSearchField"
        Layout.fillWidth: true
        caption: qsTr("البحث عن كرت")
        fieldIcon: "search"
        placeholder: qsTr("اسم المستخدم أو جزء منه")
        onEdited: text => {
            root.engaged()
            if (root.search) root.search.setQuery(text)
        }
        onFocused: root.engaged()
    }
    Connections {
        target: field.field
        function onAccepted() { if (root.search) root.search.search(field.text) }
    }
    // Escape empties the field first; with nothing in it, Escape goes on to whatever else takes it.
    Shortcut {
        sequence: "Escape"
        enabled: field.field.activeFocus && field.text !== ""
        onActivated: root.clear()
    }
    IconButton {
        objectName: "cardSearchClear"
        Layout.alignment: Qt.AlignBottom
        visible: field.text !== ""
        text: qsTr("مسح البحث")
        iconName: "close"
        shortcut: "Esc"
        onClicked: {
            root.clear()
            field.field.forceActiveFocus(Qt.OtherFocusReason)
        }
    }
}
