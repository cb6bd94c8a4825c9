import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halcyte

// A password field whose characters always show as "•".
TextField {
    id: root
    property string label
    placeholderText: label
    echoMode: TextInput.Password
    passwordCharacter: "•"
    horizontalAlignment: TextInput.AlignRight
    leftPadding: 44
    // Kept out of the input method's suggestions and memory.
    inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
    Accessible.name: label
    Accessible.passwordEdit: true
    Icon {
        name: "lock"
        size: 20
        color: Theme.isLight ? "#94A3B8" : Qt.rgba(1, 1, 1, 0.6)
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
    }
}
