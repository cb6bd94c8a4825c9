import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The dashboard tab. The whole page is one list: the header, the figures and the profits are
// its header, and only the router cards on screen exist at any time.
Page {
    id: root
    property NoticeCenter notices
    // The root window: showLogin() after logout.
    property var navigator
    readonly property bool showData: !dashboard.loading && dashboard.hasData
    // Router cards made right after the data appears enter animated; later ones (scrolled to) not.
    property double dataShownAt: 0
    // How many times the data view has appeared. Its figures are made once and kept (hidden while
    // loading), and each appearance plays their entrance again.
    property int dataRound: 0
    // An expanded window shows the profit chart beside the routers' column instead of above it.
    readonly property bool chartBesideRouters: SizeClass.expanded
    readonly property real routerColumnWidth: (list.width - 40 - 15) / 2
    // About how tall the router rows are (their cards have one height; one heading before the
    // first offline router): enough to keep the chart beside them inside the page.
    readonly property real routerRowsHeight: (dashboard.routers.connectedCount
                                              + dashboard.routers.offlineCount) * (76 + 12)
                                             + (dashboard.routers.offlineCount > 0 ? 40 : 0)
    onShowDataChanged: if (showData) {
        dataShownAt = Date.now()
        ++dataRound
    }

    background: Rectangle {
        color: Theme.screenBackground
        Behavior on color { ColorAnimation { duration: Theme.changeDuration } }
    }
    Accessible.name: qsTr("لوحة التحكم")

    DashboardScreen {
        id: dashboard
        objectName: "dashboardBackend"
        notices: root.notices
        onLoggedOut: if (root.navigator) root.navigator.showLogin()
    }

    function openPackageDialog() {
        const dialog = packageDialog.get()
        dialog.expiry = dashboard.packageExpiry
        dialog.cardLimit = dashboard.packageCardLimit
        dialog.open()
    }

    // Tab moving past the visible part of the page scrolls it to the focused control, clear of
    // the tab bar; the cards further down are then made as the list moves.
    function revealFocus() {
        const item = root.Window.activeFocusItem
        // Only a move by the keyboard scrolls. Focus also comes back to a control when a dialog
        // closes, possibly into figures hidden while they reload; following it there would throw
        // the page far down.
        if (!item || !item.visible || !item.activeFocusOnTab || (item.focusReason !== undefined
                && item.focusReason !== Qt.TabFocusReason && item.focusReason !== Qt.BacktabFocusReason))
            return
        let inList = false
        for (let p = item; p && !inList; p = p.parent)
            inList = p === list.contentItem
        if (!inList)
            return
        const top = item.mapToItem(list.contentItem, 0, 0).y
        const above = 16, below = 110
        let y = list.contentY
        if (top - above < y)
            y = top - above
        else if (top + item.height + below > y + list.height)
            y = top + item.height + below - list.height
        const lowest = list.originY + list.contentHeight - list.height
        y = Math.max(list.originY, Math.min(y, Math.max(list.originY, lowest)))
        if (y !== list.contentY) {
            list.pinnedToTop = y <= list.originY
            list.keptOffset = y - list.originY
            list.contentY = y
        }
    }
    Connections {
        target: root.Window.window
        enabled: root.visible
        function onActiveFocusItemChanged() { root.revealFocus() }
    }

    Shortcut {
        sequences: [StandardKey.Refresh, "Ctrl+R"]
        enabled: root.visible
        onActivated: dashboard.refresh()
    }

    Item {
        id: pageLayer
        anchors.fill: parent
        // Opaque, so that the dialogs' blurred copy of the page hides the sharp one beneath.
        Rectangle {
            anchors.fill: parent
            color: Theme.screenBackground
            Behavior on color { ColorAnimation { duration: Theme.changeDuration } }
        }

        // Two still, blurred circles behind everything.
        Item {
            id: circles
            anchors.fill: parent
            // On a wide window the page ends beside the rail or the margin, where a circle cut
            // by the page's edge would show a hard line: there they stand wholly inside it.
            Rectangle {
                width: 300; height: 300; radius: 150
                x: SizeClass.wide ? parent.width - 400 : parent.width - 190; y: -120
                color: Theme.cyan
                opacity: Theme.isLight ? 0.22 : 0.16
            }
            Rectangle {
                width: 320; height: 320; radius: 160
                x: SizeClass.wide ? 80 : -150; y: parent.height - 200
                color: Theme.teal
                opacity: Theme.isLight ? 0.22 : 0.25
            }
        }
        // The circles never move: the blur is worked out again only when they change (the theme),
        // not for every frame drawn over it.
        SoftBlur { anchors.fill: parent; source: circles; radius: 64 }

        ListView {
            id: list
            objectName: "dashboardList"
            anchors.fill: parent
            model: root.showData ? dashboard.routers : null
            spacing: 12
            cacheBuffer: 400
            // No current item: the list would otherwise keep the first router card where it was
            // on screen while the figures above it come and go, throwing the page down.
            currentIndex: -1
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.DragOverBounds
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: qsTr("حالة الراوترات")
            // How far past its top the page must be pulled to refresh.
            readonly property real pullThreshold: 50
            onDragEnded: if (verticalOvershoot < -pullThreshold) dashboard.refresh()
            // The header grows when the figures replace the progress indicator; a page that was
            // at its top stays there instead of showing the middle of the figures.
            property bool pinnedToTop: true
            // How far below the top the operator scrolled; a reload puts the page back there.
            property real keptOffset: 0
            onMovementEnded: {
                pinnedToTop = atYBeginning
                keptOffset = contentY - originY
            }
            // The figures are hidden while they reload, so the header shrinks and grows again, and
            // the list itself shifts its content as its origin moves. Once it has settled, the
            // place is put back: the top while loading (where the progress shows), then the
            // operator's own place again.
            onOriginYChanged: Qt.callLater(keepPlace)
            function keepPlace() {
                if (moving)
                    return
                const offset = pinnedToTop || dashboard.loading ? 0 : keptOffset
                contentY = originY + Math.max(0, Math.min(offset, contentHeight - height))
            }

            header: Column {
                id: head
                width: list.width
                topPadding: 24
                bottomPadding: 12
                spacing: 0

                DashboardHeaderBar {
                    id: headerBar
                    x: 20
                    width: head.width - 40
                    managerName: dashboard.managerName
                    onPackageRequested: root.openPackageDialog()
                    onCurrencyRequested: countrySheet.open()
                    onLogoutRequested: dashboard.logout()
                }

                Item {
                    objectName: "loadingView"
                    visible: dashboard.loading
                    width: head.width
                    height: visible ? Math.max(160, list.height - headerBar.height - head.topPadding - 24) : 0
                    BusyIndicator {
                        anchors.centerIn: parent
                        running: parent.visible
                        Material.accent: Theme.cyan
                        Accessible.name: qsTr("جار التحميل")
                    }
                }

                Item {
                    objectName: "emptyView"
                    visible: !dashboard.loading && !dashboard.hasData
                    width: head.width
                    height: visible ? Math.max(160, list.height - headerBar.height - head.topPadding - 24) : 0
                    Label {
                        anchors.centerIn: parent
                        text: qsTr("لا توجد بيانات متاحة")
                        font.pixelSize: Theme.fontSubtitle
                        color: Theme.bodyText
                        opacity: 0.7
                        Accessible.name: text
                    }
                }

                Loader {
                    id: dataLoader
                    x: 20
                    width: head.width - 40
                    active: root.dataRound > 0
                    visible: root.showData
                    sourceComponent: ColumnLayout {
                        width: dataLoader.width
                        spacing: 15

                        Item { Layout.preferredHeight: 10 }
                        // Stacked, or side by side where an expanded window leaves room for them.
                        GridLayout {
                            Layout.fillWidth: true
                            columns: SizeClass.expanded ? 3 : 1
                            rowSpacing: 15
                            columnSpacing: 15
                            // A fixed model: new figures change the values in place instead of
                            // making the cards again. Its titles are only marked here and
                            // translated by the card, so that a switch of language, which
                            // evaluates every qsTr() binding again, leaves the model (and the
                            // cards' entrance) alone.
                            Repeater {
                                model: [
                                    { title: QT_TR_NOOP("المتصلين الآن (هوت سبوت)"), key: "hotspotActive", icon: "bolt", tint: Theme.amber, delay: 200 },
                                    { title: QT_TR_NOOP("الكروت المباعة"), key: "cardsSold", icon: "shopping_cart", tint: Theme.success, delay: 400 },
                                    { title: QT_TR_NOOP("الكروت النشطة/المطبوعة"), key: "activeCards", icon: "style", tint: Theme.cyan, delay: 600 }
                                ]
                                Entrance {
                                    id: figure
                                    required property var modelData
                                    delay: modelData.delay
                                    round: root.dataRound
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    Layout.preferredHeight: statCard.implicitHeight
                                    DashboardStatCard {
                                        id: statCard
                                        objectName: "statCard"
                                        width: parent.width
                                        title: qsTr(figure.modelData.title)
                                        value: dashboard[figure.modelData.key]
                                        iconName: figure.modelData.icon
                                        tint: figure.modelData.tint
                                    }
                                }
                            }
                        }

                        DashboardProfitsSection {
                            id: profits
                            objectName: "profitsSection"
                            visible: dashboard.hasProfits
                            Layout.fillWidth: true
                            Layout.preferredHeight: visible ? implicitHeight : 0
                            backend: dashboard
                            round: root.dataRound
                            showsChart: !root.chartBesideRouters
                            onResetRequested: dashboard.reset()
                        }

                        // The routers' heading; on an expanded window the profit chart stands
                        // beside the routers, level with the first of them, reaching below this
                        // heading into the list's rows (which leave that side free).
                        Item {
                            Layout.fillWidth: true
                            Layout.topMargin: 10
                            Layout.preferredHeight: routersHeading.implicitHeight
                            ColumnLayout {
                                id: routersHeading
                                width: root.chartBesideRouters ? root.routerColumnWidth : parent.width
                                spacing: 0
                                Label {
                                    text: qsTr("حالة الراوترات")
                                    font.pixelSize: Theme.fontTitleLarge
                                    font.weight: Font.Bold
                                    color: Theme.bodyText
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: text
                                }
                                Label {
                                    objectName: "noConnectedRouters"
                                    visible: dashboard.routers.connectedCount === 0
                                    Layout.fillWidth: true
                                    Layout.topMargin: 21
                                    Layout.bottomMargin: 6
                                    horizontalAlignment: Text.AlignHCenter
                                    text: qsTr("لا توجد راوترات متصلة")
                                    font.pixelSize: Theme.fontBody
                                    color: Theme.bodyText
                                    opacity: 0.6
                                    Accessible.name: text
                                }
                            }
                            Loader {
                                objectName: "sideChartLoader"
                                active: root.chartBesideRouters && dashboard.hasProfits
                                        && dashboard.chart.hasPoints
                                x: parent.width - width
                                y: routersHeading.implicitHeight + head.bottomPadding
                                width: root.routerColumnWidth
                                height: 220
                                sourceComponent: profits.chartComponent
                            }
                        }
                    }
                }
            }

            delegate: Column {
                id: row
                required property int index
                required property string name
                required property bool connected
                required property string cardsText
                required property bool firstOffline
                width: list.width
                spacing: 10

                Label {
                    visible: row.firstOffline
                    x: 20
                    topPadding: 12
                    text: qsTr("غير متصل حالياً")
                    font.pixelSize: Theme.fontSubtitle
                    font.weight: Font.Bold
                    color: Theme.failure
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Entrance {
                    x: 20
                    width: root.chartBesideRouters ? root.routerColumnWidth : row.width - 40
                    height: card.implicitHeight
                    animate: Date.now() - root.dataShownAt < 1500
                    DashboardRouterCard {
                        id: card
                        objectName: "routerCard"
                        width: parent.width
                        height: implicitHeight
                        name: row.name
                        connected: row.connected
                        cardsText: row.cardsText
                        onClicked: dashboard.copyRouterAddress(row.index)
                    }
                }
            }

            // Room for the last card to scroll clear of the tab bar, and for the chart beside a
            // short list of routers.
            footer: Item {
                width: list.width
                height: root.chartBesideRouters ? Math.max(100, 220 + 40 - root.routerRowsHeight) : 100
            }
        }
    }

    // The pull-down's indicator.
    Rectangle {
        id: pullIndicator
        readonly property real pull: Math.max(0, -list.verticalOvershoot)
        visible: dashboard.refreshing || pull > 4
        anchors.horizontalCenter: parent.horizontalCenter
        y: dashboard.refreshing ? 16 : Math.min(60, pull * 0.6) - 10
        width: 40; height: 40; radius: 20
        color: Theme.surface
        border.width: 1
        border.color: Theme.withAlpha(Theme.neutral, 0.3)
        Icon {
            anchors.centerIn: parent
            visible: !dashboard.refreshing
            name: "refresh"
            size: 22
            color: Theme.primary
            rotation: pullIndicator.pull * 3
            opacity: Math.min(1, pullIndicator.pull / list.pullThreshold)
        }
        BusyIndicator {
            anchors.centerIn: parent
            width: 30; height: 30
            visible: dashboard.refreshing
            running: visible
            Material.accent: Theme.primary
            Accessible.name: qsTr("جار التحديث")
        }
    }

    // ---- dialogs --------------------------------------------------------------------------------
    // Made on first opening.
    LazyPopup {
        id: resetDialog
        owner: root
        popup: ConfirmDialog {
            id: resetDialogView
            objectName: "resetDialog"
            //: Set the profit and usage figures back to zero
            title: qsTr("إعادة تعيين")
            message: qsTr("سيتم إعادة تعيين جميع الأرباح واستهلاك الجيجات.\nهل أنت متأكد؟")
            cancelText: qsTr("إلغاء")
            confirmText: qsTr("تأكيد Reset")
            // Material buttons would show "RESET".
            font.capitalization: Font.MixedCase
            Material.background: Theme.surface
            Overlay.modal: BlurredBackdrop { source: pageLayer; live: false }
            header: RowLayout {
                spacing: 10
                Icon { Layout.leftMargin: 24; Layout.topMargin: 22; name: "warning"; size: 24; color: Theme.amber }
                Label {
                    Layout.topMargin: 22
                    Layout.fillWidth: true
                    text: resetDialogView.title
                    font.pixelSize: Theme.fontTitleLarge
                    font.weight: Font.Bold
                    color: Theme.onSurface
                    horizontalAlignment: Text.AlignLeft
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            onAnswered: yes => dashboard.resetQuestion.answer(yes)
        }
    }

    LazyPopup {
        id: logoutDialog
        owner: root
        popup: ConfirmDialog {
            objectName: "logoutDialog"
            title: qsTr("تسجيل الخروج")
            message: qsTr("هل أنت متأكد من رغبتك في تسجيل الخروج؟")
            cancelText: qsTr("إلغاء")
            //: Button: sign out of the account
            confirmText: qsTr("خروج")
            Material.background: Theme.surface
            Overlay.modal: BlurredBackdrop { source: pageLayer; live: false }
            onAnswered: yes => dashboard.logoutQuestion.answer(yes)
        }
    }
    Connections {
        target: dashboard.resetQuestion
        function onOpenChanged() {
            if (dashboard.resetQuestion.open)
                resetDialog.open()
        }
    }
    Connections {
        target: dashboard.logoutQuestion
        function onOpenChanged() {
            if (dashboard.logoutQuestion.open)
                logoutDialog.open()
        }
    }

    LazyPopup {
        id: packageDialog
        owner: root
        popup: DashboardPackageDialog {
            objectName: "packageDialog"
            blurSource: pageLayer
        }
    }

    LazyPopup {
        id: countrySheet
        owner: root
        popup: DashboardCountrySheet {
            objectName: "countrySheet"
            blurSource: pageLayer
            countries: dashboard.countries
            onChosen: index => dashboard.chooseCountry(index)
        }
    }
}
