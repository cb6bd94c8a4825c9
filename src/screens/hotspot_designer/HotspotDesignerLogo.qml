import QtQuick
import Halcyte.Ui

// The page's logo square: the picture at the typed address, fitted inside, or a Wi-Fi symbol in
// the primary colour while no address is typed.
Rectangle {
    id: root
    property string address
    property color primary: Theme.cyan
    property real size: 30
    width: size
    height: size
    radius: 0
    color: Theme.withAlpha(Theme.onDark, 0.1)
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("الشعار")

    readonly property bool hasAddress: address.length > 0

    Icon {
        objectName: "logoWifi"
        anchors.centerIn: parent
        visible: !root.hasAddress
        name: "wifi"
        size: root.size / 2
        color: root.primary
    }
    Image {
        id: picture
        objectName: "logoPicture"
        anchors.fill: parent
        visible: root.hasAddress && status === Image.Ready
        source: root.hasAddress ? root.address : ""
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        cache: true
        smooth: true
        sourceSize.width: root.size * 2
        sourceSize.height: root.size * 2
        layer.enabled: root.radius > 0 && visible
        layer.effect: RoundedMask { radius: root.radius }
    }
    // An address that does not lead to a picture shows so, rather than an empty square.
    Icon {
        objectName: "logoBroken"
        anchors.centerIn: parent
        visible: root.hasAddress && picture.status === Image.Error
        name: "broken_image"
        size: root.size / 2
        color: Theme.withAlpha(Theme.neutral, 0.8)
    }
}
