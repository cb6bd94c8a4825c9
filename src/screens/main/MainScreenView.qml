import QtQuick
import Halcyte
import Halcyte.Ui

// The five tabs, all created at once and kept alive, under a floating frosted tab bar; on a wide
// window beside a navigation rail on the leading (right) edge instead, each tab centred at a
// readable width. A change of width class only moves things: no tab is made again.
Item {
    id: root
    readonly property bool wide: SizeClass.wide
    readonly property var navItems: [
        { icon: "dashboard", label: qsTr("لوحة التحكم") },
        { icon: "sim_card", label: qsTr("الكروت") },
        { icon: "layers", label: qsTr("الخدمات") },
        { icon: "devices", label: qsTr("الأجهزة البعيدة") },
        { icon: "person", label: qsTr("الملف الشخصي") }
    ]
    property NoticeCenter notices
    // The root window: showLogin(), pushScreen(component, properties), popScreen().
    property var navigator
    property int currentTab: 0
    // How far above the window's bottom edge a notice stands so as not to hide the tab bar.
    readonly property real noticeLift: bar.visible ? bar.height + bar.anchors.bottomMargin : 0
    objectName: "mainScreen"
    Accessible.name: qsTr("الشاشة الرئيسية")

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

    Rectangle {
        anchors.fill: parent
        color: root.wide ? Theme.screenBackground : Theme.frameBackground
        Behavior on color { ColorAnimation { duration: Theme.changeDuration } }
    }

    Item {
        id: tabs
        // Left of the rail and its margins on a wide window.
        readonly property real room: root.width - (root.wide ? rail.width + 32 : 0)
        x: (room - width) / 2
        width: root.wide ? Math.min(SizeClass.contentMaxWidth, room) : root.width
        height: root.height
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
        visible: !root.wide
        items: root.navItems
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

    NavRail {
        id: rail
        objectName: "navRail"
        visible: root.wide
        items: root.navItems
        currentIndex: root.currentTab
        onItemPressed: index => root.selectTab(index)
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
    }
}
