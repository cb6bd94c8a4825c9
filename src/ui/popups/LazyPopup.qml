import QtQuick

// A dialog or sheet made the first time it is asked for, then kept. Most sessions never open
// most of a screen's dialogs; made up front, each would hold its controls for the whole session.
//
//     LazyPopup { id: dialog; owner: root; popup: ConfirmDialog { ... } }
//     dialog.open()  // or dialog.get().someProperty = ...
QtObject {
    id: lazy
    // The popup, declared inline.
    property Component popup
    // The item the popup belongs to, as if it had been declared inside it.
    property Item owner
    // The popup once made, else null.
    property QtObject item: null

    function get() {
        if (!item)
            item = popup.createObject(owner)
        return item
    }
    function open() {
        get().open()
    }
    function close() {
        if (item)
            item.close()
    }
}
