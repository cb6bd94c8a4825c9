import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte

// The greeting and the four round buttons: package, theme, currency and logout.
RowLayout {
    id: root
    property string managerName
    signal packageRequested()
    signal currencyRequested()
    signal logoutRequested()
    spacing: 12

    DashboardEntrance {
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
                text: "أهلاً بك،"
                font.pixelSize: 15
                color: Theme.bodyText
                opacity: 0.6
                horizontalAlignment: Text.AlignLeft
                Accessible.name: text
            }
            Label {
                objectName: "managerName"
                Layout.fillWidth: true
                text: root.managerName
                font.pixelSize: 24
                font.weight: Font.Black
                color: Theme.displayText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                Accessible.name: text
            }
        }
    }

    DashboardEntrance {
        dx: 30
        dy: 0
        Layout.preferredWidth: buttons.implicitWidth
        Layout.preferredHeight: buttons.implicitHeight
        Row {
            id: buttons
            spacing: 8
            DashboardRoundButton {
                objectName: "packageButton"
                text: "تفاصيل الباقة"
                iconName: "calendar_today"
                tint: "#FFD740"
                onClicked: root.packageRequested()
            }
            DashboardRoundButton {
                objectName: "themeButton"
                text: Theme.isLight ? "الوضع الداكن" : "الوضع الفاتح"
                iconName: Theme.isLight ? "dark_mode" : "light_mode"
                tint: Theme.primary
                onClicked: Theme.toggle()
            }
            DashboardRoundButton {
                objectName: "currencyButton"
                text: "تغيير العملة"
                iconName: "public"
                tint: "#18FFFF"
                onClicked: root.currencyRequested()
            }
            DashboardRoundButton {
                objectName: "logoutButton"
                text: "تسجيل الخروج"
                iconName: "power_settings_new"
                tint: "#FF5252"
                onClicked: root.logoutRequested()
            }
        }
    }
}
