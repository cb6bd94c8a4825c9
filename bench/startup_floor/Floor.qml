import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    width: 460
    height: 880
    visible: true
    title: "floor"
    Material.theme: Material.Dark

    Button {
        objectName: "loginButton"
        anchors.centerIn: parent
        text: "تسجيل الدخول"
        highlighted: true
    }
}
