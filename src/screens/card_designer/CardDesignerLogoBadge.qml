import QtQuick
import Halcyte.Ui

// The round logo badge near the card's top-right corner; decoration, not draggable.
Rectangle {
    property real iconSize: 20
    property color iconColor: "black"
    width: iconSize + 8
    height: width
    radius: width / 2
    color: "white"
    Accessible.ignored: true
    Icon { anchors.centerIn: parent; name: "wifi"; size: parent.iconSize; color: parent.iconColor }
}
