import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte

// The five tabs, all created at once and kept alive, under a floating frosted tab bar.
Item {
    id: root
    property NoticeCenter notices
    // The root window: showLogin(), pushScreen(component, properties), popScreen().
    property var navigator
    property int currentTab: 0
    objectName: "mainScreen"
    Accessible.name: "الشاشة الرئيسية"

    function selectTab(index) {
        if (index === currentTab)
            return
        currentTab = index
    }

    Shortcut { sequence: "Ctrl+1"; onActivated: root.selectTab(0) }
    Shortcut { sequence: "Ctrl+2"; onActivated: root.selectTab(1) }
    Shortcut { sequence: "Ctrl+3"; onActivated: root.selectTab(2) }
    Shortcut { sequence: "Ctrl+4"; onActivated: root.selectTab(3) }
    Shortcut { sequence: "Ctrl+5"; onActivated: root.selectTab(4) }

    Rectangle { anchors.fill: parent; color: Theme.frameBackground }

    Item {
        id: tabs
        anchors.fill: parent
        DashboardScreenView {
            objectName: "dashboardTab"
            anchors.fill: parent
            visible: root.currentTab === 0
            notices: root.notices
            navigator: root.navigator
        }
        CardsTabView {
            objectName: "cardsTab"
            anchors.fill: parent
            visible: root.currentTab === 1
            notices: root.notices
            navigator: root.navigator
        }
        ServicesTabView {
            objectName: "servicesTab"
            anchors.fill: parent
            visible: root.currentTab === 2
            notices: root.notices
            navigator: root.navigator
        }
        RemoteDevicesScreenView {
            objectName: "remoteDevicesTab"
            anchors.fill: parent
            visible: root.currentTab === 3
            notices: root.notices
            navigator: root.navigator
        }
        ProfileTabView {
            objectName: "profileTab"
            anchors.fill: parent
            visible: root.currentTab === 4
            notices: root.notices
            navigator: root.navigator
        }
    }

    TabBarGlass {
        id: bar
        backdrop: tabs
        currentIndex: root.currentTab
        onItemPressed: index => root.selectTab(index)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 18
    }
}
