import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// Today's and this month's profits and data volumes, the profit chart, and the reset chip.
ColumnLayout {
    id: root
    property DashboardScreen backend
    property bool animate: true
    // The chart closes the section, unless the page shows it elsewhere (beside the routers).
    property bool showsChart: true
    // Raised each time the section appears again: the entrances play again.
    property int round: 0
    signal resetRequested()
    spacing: 15

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 10
        spacing: 10
        Rectangle { Layout.preferredWidth: 4; Layout.preferredHeight: 22; radius: 2; color: Theme.pink }
        Label {
            text: qsTr("ملخص الأرباح")
            font.pixelSize: Theme.fontTitleLarge
            font.weight: Font.Bold
            color: Theme.bodyText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { Layout.fillWidth: true }
        Pressable {
            id: resetChip
            objectName: "resetChip"
            text: "Reset"
            implicitHeight: 30
            implicitWidth: chipRow.implicitWidth + 20
            //: Set the profit and usage figures back to zero
            Accessible.description: qsTr("إعادة تعيين")
            onClicked: root.resetRequested()
            background: Rectangle {
                radius: 15
                color: resetChip.down ? Theme.withAlpha(Theme.failure, 0.2) : resetChip.hovered ? Theme.withAlpha(Theme.failure, 0.1) : "transparent"
                border.width: resetChip.visualFocus ? 2 : 1
                border.color: Theme.failure
            }
            contentItem: Item {
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 4
                    Icon { name: "restart_alt"; size: 16; color: Theme.failure; anchors.verticalCenter: parent.verticalCenter }
                    Label {
                        text: resetChip.text
                        font.pixelSize: Theme.fontSmall
                        font.weight: Font.Bold
                        color: Theme.failure
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.ignored: true
                    }
                }
            }
        }
    }

    // Two by two on a phone-shaped window, one row on an expanded one.
    GridLayout {
        Layout.fillWidth: true
        columns: SizeClass.expanded ? 4 : 2
        columnSpacing: 15
        rowSpacing: 15

        Entrance {
            animate: root.animate
            round: root.round
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.preferredHeight: todayCard.implicitHeight
            DashboardProfitCard {
                id: todayCard
                width: parent.width
                title: qsTr("أرباح اليوم")
                value: root.backend ? root.backend.todayProfit : ""
                iconName: "trending_up"
                tint: Theme.success
            }
        }
        Entrance {
            animate: root.animate
            round: root.round
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.preferredHeight: monthCard.implicitHeight
            DashboardProfitCard {
                id: monthCard
                width: parent.width
                title: qsTr("أرباح الشهر")
                value: root.backend ? root.backend.monthProfit : ""
                iconName: "account_balance_wallet"
                tint: Theme.pink
            }
        }
        Entrance {
            animate: root.animate
            round: root.round
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.preferredHeight: todayDataCard.implicitHeight
            DashboardProfitCard {
                id: todayDataCard
                width: parent.width
                title: qsTr("استهلاك اليوم")
                value: root.backend ? root.backend.todayData : ""
                iconName: "cloud_download"
                tint: Theme.lightBlue
            }
        }
        Entrance {
            animate: root.animate
            round: root.round
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.preferredHeight: monthDataCard.implicitHeight
            DashboardProfitCard {
                id: monthDataCard
                width: parent.width
                title: qsTr("استهلاك الشهر")
                value: root.backend ? root.backend.monthData : ""
                iconName: "cloud_circle"
                tint: Theme.deepPurple
            }
        }
    }

    Loader {
        objectName: "profitChartLoader"
        Layout.fillWidth: true
        Layout.preferredHeight: active ? 220 : 0
        visible: active
        active: root.showsChart && root.backend !== null && root.backend.chart.hasPoints
        sourceComponent: root.chartComponent
    }

    // The chart as it enters; also used by the page where it stands beside the routers.
    readonly property Component chartComponent: Component {
        Entrance {
            animate: root.animate
            round: root.round
            delay: 300
            DashboardProfitChart {
                objectName: "profitChart"
                width: parent.width
                height: 220
                chart: root.backend.chart
            }
        }
    }
}
