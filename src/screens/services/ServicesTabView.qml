import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The services tab: header with the add button, the hotspot designer banner, and the plans as
// cards that open the plan form in a bottom sheet.
Page {
    id: root
    property NoticeCenter notices
    property var navigator
    readonly property alias backend: backend
    background: Rectangle {
        color: Theme.screenBackground
        Behavior on color { ColorAnimation { duration: Theme.changeDuration } }
    }
    Accessible.name: qsTr("الخدمات والباقات")

    ServicesTab {
        id: backend
        objectName: "servicesBackend"
        notices: root.notices
        onServiceFormOpened: form => {
            const sheet = sheetComponent.createObject(root, { form: form })
            sheet.open()
        }
    }
    Component.onCompleted: backend.fetch()

    Component {
        id: sheetComponent
        ServicesTabFormSheet {
            id: sheet
            objectName: "serviceSheet"
            blurSource: page
            onClosed: {
                backend.releaseServiceForm(sheet.form)
                sheet.destroy()
            }
        }
    }
    // Pushed by address: the designer and the effects it imports load when it first opens.
    function openDesigner() {
        if (navigator)
            navigator.pushScreen(Qt.resolvedUrl("../hotspot_designer/HotspotDesignerScreenView.qml"),
                                 { notices: root.notices, navigator: root.navigator })
    }

    // The list has no refresh button; F5 reloads it as pulling it down does (and, with nothing to
    // pull, tries again after a failed load).
    Shortcut {
        sequences: [StandardKey.Refresh]
        enabled: root.visible && !backend.loading
        onActivated: backend.fetch()
    }
    Shortcut {
        sequence: StandardKey.New
        enabled: root.visible
        onActivated: backend.showServiceForm(-1)
    }

    TabPage {
        id: page
        anchors.fill: parent
        title: qsTr("الخدمات والباقات")
        subtitle: qsTr("إدارة خطط أسعار الواي فاي")
        actions: RoundButton {
            id: addButton
            objectName: "addServiceButton"
            width: 52
            height: 52
            Material.background: Theme.primary
            Material.elevation: 2
            contentItem: Icon { name: "add"; size: 28; color: Theme.onPrimary }
            Accessible.name: qsTr("إضافة باقة جديدة")
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: backend.showServiceForm(-1)
            Tip {
                visible: addButton.hovered
                text: addButton.Accessible.name + " (Ctrl+N)"
            }
        }

        Entrance {
            Layout.fillWidth: true
            Layout.preferredHeight: banner.implicitHeight
            delay: 200
            dy: -40
            ServicesTabBanner {
                id: banner
                objectName: "designerBanner"
                width: parent.width
                height: implicitHeight
                onClicked: root.openDesigner()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                running: backend.loading
                visible: running
                Accessible.name: qsTr("جاري التحميل")
            }
            Label {
                objectName: "emptyText"
                anchors.centerIn: parent
                visible: !backend.loading && backend.services.count === 0
                text: qsTr("لا توجد خدمات متاحة حالياً.")
                font.pixelSize: Theme.fontBodyLarge
                color: Theme.bodyText
                opacity: 0.7
                Accessible.name: text
            }
            // Made afresh for every load (a load always shows the progress indicator first),
            // so the cards play their entrance each time they arrive.
            Loader {
                id: listLoader
                anchors.fill: parent
                active: !backend.loading && backend.services.count > 0
                sourceComponent: ServicesTabList {
                    objectName: "servicesList"
                    model: backend.services
                    onEditRequested: row => backend.showServiceForm(row)
                    onRefreshRequested: backend.fetch()
                }
            }
        }
    }
}
