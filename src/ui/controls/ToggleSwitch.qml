import QtQuick
import QtQuick.Controls

// Material's switch, turned by a screen reader as by a click: its press and toggle actions turn
// it and report `toggled` and `clicked`, where Qt's own would turn it silently and leave what
// follows the switch (a form, a saved design) as it was.
Switch {
    function clickByScreenReader() {
        if (!enabled)
            return
        toggle()
        toggled()
        clicked()
    }
    Accessible.onPressAction: clickByScreenReader()
    Accessible.onToggleAction: clickByScreenReader()
}
