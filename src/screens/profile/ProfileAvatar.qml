import QtQuick
import Halcyte.Ui

// The fixed avatar: a person in a ring with a small check badge. It shows no account data.
Item {
    width: 116
    height: 116
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("الصورة الشخصية")

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 3
        border.color: Theme.primary
        Rectangle {
            anchors.fill: parent
            anchors.margins: 7
            radius: width / 2
            color: Theme.avatarBackground
            Icon { anchors.centerIn: parent; name: "person"; size: 60; color: Theme.avatarIcon }
        }
    }
    Rectangle {
        width: 30; height: 30; radius: 15
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 4
        anchors.bottomMargin: 4
        color: Theme.goodStatus
        border.width: 3
        border.color: Theme.screenBackground
        Icon { anchors.centerIn: parent; name: "check"; size: 16; color: Theme.onGoodStatus }
    }
}
