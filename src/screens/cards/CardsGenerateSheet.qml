import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The generation sheet around a GenerateCardsForm. It closes when the form asks, by its close
// button, by a tap above it or by Escape.
BottomSheet {
    id: root
    property GenerateCardsForm form
    readonly property bool loading: form ? form.loading : true
    readonly property bool generating: form ? form.generating : false
    readonly property color cyan: Theme.accent
    maxHeightRatio: 1.0
    title: qsTr("إنشاء كروت جديدة")

    Connections {
        target: root.form
        function onCloseRequested() { root.close() }
    }

    Item {
        objectName: "generateLoading"
        visible: root.loading
        width: parent ? parent.width : 0
        height: visible ? 300 : 0
        BusyIndicator {
            anchors.centerIn: parent
            running: root.loading && root.visible
            Accessible.name: qsTr("جاري التحميل")
        }
    }

    ColumnLayout {
        visible: !root.loading
        width: parent ? parent.width : 0
        height: visible ? implicitHeight : 0
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            // As wide as the close button, so the title is centred on the sheet like the other
            // sheets' titles.
            Item { Layout.preferredWidth: closeButton.implicitWidth }
            Label {
                Layout.fillWidth: true
                text: root.title
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Theme.fontTitleLarge
                font.weight: Font.Bold
                color: Theme.displayText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            IconButton {
                id: closeButton
                objectName: "closeSheetButton"
                text: qsTr("إغلاق")
                iconName: "close"
                onClicked: root.close()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            CaptionedField {
                objectName: "countField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                //: How many cards to make
                caption: qsTr("العدد")
                numeric: true
                text: root.form ? root.form.countText : ""
                onEdited: text => { if (root.form) root.form.countText = text }
            }
            CaptionedField {
                objectName: "prefixField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                caption: qsTr("بادئة (Prefix)")
                text: root.form ? root.form.prefixText : ""
                onEdited: text => { if (root.form) root.form.prefixText = text }
            }
        }

        Dropdown {
            objectName: "serviceChoice"
            Layout.fillWidth: true
            caption: qsTr("الباقة المختارة")
            model: root.form ? root.form.serviceNames : []
            selectedIndex: root.form ? root.form.serviceIndex : -1
            onPicked: index => { if (root.form) root.form.serviceIndex = index }
        }
        Dropdown {
            objectName: "routerChoice"
            Layout.fillWidth: true
            caption: qsTr("الروتر المستهدف")
            model: root.form ? root.form.routerNames : []
            selectedIndex: root.form ? root.form.routerIndex : -1
            onPicked: index => { if (root.form) root.form.routerIndex = index }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 4
            height: 1
            color: Theme.bodyText
            opacity: 0.15
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("إعدادات متقدمة")
            horizontalAlignment: Text.AlignRight
            font.pixelSize: Theme.fontBodyLarge
            font.weight: Font.Bold
            color: root.cyan
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Dropdown {
            objectName: "usernameTypeChoice"
            Layout.fillWidth: true
            caption: qsTr("نمط اسم المستخدم")
            model: root.form ? root.form.usernameTypeLabels : []
            selectedIndex: root.form ? root.form.usernameTypeIndex : -1
            onPicked: index => { if (root.form) root.form.usernameTypeIndex = index }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            CaptionedField {
                objectName: "usernameLengthField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                caption: qsTr("طول اليوزر")
                numeric: true
                text: root.form ? root.form.usernameLengthText : ""
                onEdited: text => { if (root.form) root.form.usernameLengthText = text }
            }
            CaptionedField {
                objectName: "passwordLengthField"
                visible: root.form ? !root.form.usernameOnly : false
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                caption: qsTr("طول الباسورد")
                numeric: true
                text: root.form ? root.form.passwordLengthText : ""
                onEdited: text => { if (root.form) root.form.passwordLengthText = text }
            }
        }

        SwitchRow {
            Layout.fillWidth: true
            spacing: 8
            text: qsTr("اسم المستخدم فقط (بدون كلمة سر)")
            wrap: true
            indicatorName: "usernameOnlySwitch"
            checked: root.form ? root.form.usernameOnly : true
            onToggled: value => { if (root.form) root.form.usernameOnly = value }
            Material.accent: root.cyan
        }

    }

    footer: ActionButton {
        id: generateButton
        objectName: "generateButton"
        visible: !root.loading
        width: parent ? parent.width : 0
        height: 60
        text: qsTr("بدء التوليد ⚡")
        font.pixelSize: Theme.fontButton
        font.weight: Font.Bold
        Material.background: root.cyan
        Material.foreground: Theme.onPrimary
        onClicked: if (root.form && !root.generating) root.form.generate()
        contentItem: Item {
            implicitHeight: 28
            Label {
                anchors.centerIn: parent
                visible: !root.generating
                text: generateButton.text
                font: generateButton.font
                color: generateButton.Material.foreground
            }
            BusyIndicator {
                anchors.centerIn: parent
                width: 30; height: 30
                running: root.generating
                visible: running
                Material.accent: generateButton.Material.foreground
            }
        }
    }
}
