import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte.Ui

// The greeting and the four round buttons: package, theme, currency and logout.
RowLayout {
    id: root
    property string managerName
    signal packageRequested()
    signal currencyRequested()
    signal logoutRequested()
    spacing: 12

    Entrance {
        dx: -30
        dy: 0
        Layout.fillWidth: true
        Layout.preferredHeight: greeting.implicitHeight
        ColumnLayout {
            id: greeting
            width: parent.width
            spacing: 0
            Label {
                Layout.fillWidth: true
                //: Greeting; the operator's name follows on the next line
                text: qsTr("أهلاً بك،")
                font.pixelSize: Theme.fontBodyLarge
                color: Theme.bodyText
                opacity: 0.6
                horizontalAlignment: Text.AlignLeft
                Accessible.name: text
            }
            Label {
                objectName: "managerName"
                Layout.fillWidth: true
                text: root.managerName
                font.pixelSize: Theme.fontHeadlineLarge
                font.weight: Font.Black
                color: Theme.displayText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                Accessible.name: text
            }
        }
    }

    Entrance {
        dx: 30
        dy: 0
        Layout.preferredWidth: buttons.implicitWidth
        Layout.preferredHeight: buttons.implicitHeight
        Row {
            id: buttons
            spacing: 8
            IconButton {
                shape: "round"
                objectName: "packageButton"
                text: qsTr("تفاصيل الباقة")
                iconName: "calendar_today"
                tint: Theme.gold
                onClicked: root.packageRequested()
            }
            IconButton {
                shape: "round"
                objectName: "themeButton"
                text: Theme.isLight ? qsTr("الوضع الداكن") : qsTr("الوضع الفاتح")
                iconName: Theme.isLight ? "dark_mode" : "light_mode"
                tint: Theme.primary
                onClicked: Theme.toggle()
            }
            IconButton {
                shape: "round"
                objectName: "currencyButton"
                text: qsTr("تغيير العملة")
                iconName: "public"
                tint: Theme.cyan
                onClicked: root.currencyRequested()
            }
            IconButton {
                shape: "round"
                objectName: "logoutButton"
                text: qsTr("تسجيل الخروج")
                iconName: "power_settings_new"
                tint: Theme.failure
                onClicked: root.logoutRequested()
            }
        }
    }
}
