import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    // Placed and shown by main.cpp at the client's first-start size.
    width: 460
    height: 880
    title: "floor"
    Material.theme: Material.Dark

    Button {
        objectName: "loginButton"
        anchors.centerIn: parent
        text: "تسجيل الدخول"
        highlighted: true
    }
}
