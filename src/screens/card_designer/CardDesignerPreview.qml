import QtQuick
import Halcyte
import Halcyte.Ui

// The live card preview of the current template; any template it does not know draws the
// default layout.
Item {
    id: root
    property string templateType: "default"
    property string title: "WiFi Card"
    property color accent: Theme.cardAccent
    property bool showPassword: true
    property bool showLogo: false
    property bool qrEnabled: false
    property bool showPrice: false
    property url pickedPictureUrl
    property string storedPictureAddress
    property url storedPictureUrl
    property point titlePosition: Qt.point(0.5, 0.1)
    property point userPosition: Qt.point(0.5, 0.4)
    property point passwordPosition: Qt.point(0.5, 0.6)
    property point qrPosition: Qt.point(0.8, 0.8)
    property point pricePosition: Qt.point(0.2, 0.8)
    signal elementPanned(string element, real dx, real dy)

    readonly property string layout: templateType === "custom_image" ? "custom_image"
                                   : templateType === "classic" ? "classic" : "default"
    width: 280
    height: 160
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("معاينة الكرت")

    CardDesignerDefaultPreview {
        objectName: "defaultPreview"
        visible: root.layout === "default"
        title: root.title
        accent: root.accent
        showPassword: root.showPassword
        showLogo: root.showLogo
        qrEnabled: root.qrEnabled
        showPrice: root.showPrice
    }
    CardDesignerClassicPreview {
        objectName: "classicPreview"
        visible: root.layout === "classic"
        title: root.title
        accent: root.accent
        showPassword: root.showPassword
        qrEnabled: root.qrEnabled
        showPrice: root.showPrice
    }
    CardDesignerCustomImagePreview {
        objectName: "customImagePreview"
        visible: root.layout === "custom_image"
        enabled: visible
        title: root.title
        accent: root.accent
        showPassword: root.showPassword
        showLogo: root.showLogo
        qrEnabled: root.qrEnabled
        showPrice: root.showPrice
        pickedPictureUrl: root.pickedPictureUrl
        storedPictureAddress: root.storedPictureAddress
        storedPictureUrl: root.storedPictureUrl
        titlePosition: root.titlePosition
        userPosition: root.userPosition
        passwordPosition: root.passwordPosition
        qrPosition: root.qrPosition
        pricePosition: root.pricePosition
        onElementPanned: (element, dx, dy) => root.elementPanned(element, dx, dy)
    }
}
