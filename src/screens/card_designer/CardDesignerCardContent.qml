import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte.Ui

// The body rows of the default layout: sample user name and password, then QR symbol and price
// pushed to the bottom.
ColumnLayout {
    id: root
    property color accent: Theme.cardAccent
    property bool showPassword: true
    property bool qrEnabled: false
    property bool showPrice: false
    spacing: 0

    component SampleRow: RowLayout {
        property string value
        property string caption
        spacing: 4
        Label {
            text: parent.value
            font.family: Fonts.outfit
            font.pixelSize: 18
            font.bold: true
            color: root.accent
            Accessible.name: text
        }
        Item { Layout.fillWidth: true }
        Label {
            text: parent.caption
            font.family: Fonts.cairo
            font.pixelSize: 12
            color: Theme.withAlpha(Theme.shadow, 0.45)
            Accessible.name: text
        }
    }

    SampleRow { objectName: "userRow"; Layout.fillWidth: true; value: "Halcyte_User"; caption: ":Username" }
    SampleRow {
        objectName: "passwordRow"
        Layout.fillWidth: true
        Layout.topMargin: 8
        visible: root.showPassword
        value: "86029371"
        caption: ":Password"
    }
    Item { Layout.fillHeight: true }
    Row {
        objectName: "bottomRow"
        Layout.alignment: Qt.AlignHCenter
        visible: root.qrEnabled || root.showPrice
        spacing: 20
        Icon {
            objectName: "qrSymbol"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.qrEnabled
            name: "qr_code"
            size: 40
            color: Theme.withAlpha(Theme.shadow, 0.26)
        }
        Column {
            objectName: "priceBlock"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.showPrice
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("السعر")
                font.family: Fonts.cairo
                font.pixelSize: 10
                color: Theme.withAlpha(Theme.shadow, 0.45)
                Accessible.name: text
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "10.00"
                font.family: Fonts.outfit
                font.pixelSize: 16
                font.bold: true
                color: root.accent
                Accessible.name: text
            }
        }
    }
}
