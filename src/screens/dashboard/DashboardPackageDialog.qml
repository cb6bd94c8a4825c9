import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte.Ui

// The package's expiry date and card limit, as they were when the dialog opened.
DialogFrame {
    id: root
    property string expiry: qsTr("غير محدد")
    property string cardLimit: qsTr("غير محدد")

    title: qsTr("تفاصيل الباقة")
    liveBackdrop: false

    header: RowLayout {
        spacing: 10
        Icon {
            Layout.leftMargin: 24
            Layout.topMargin: 22
            name: "calendar_today"
            size: 24
            color: Theme.gold
        }
        Label {
            objectName: "packageTitle"
            Layout.topMargin: 22
            // As far in from the right edge as the icon from the left.
            Layout.rightMargin: 24
            Layout.fillWidth: true
            text: root.title
            font.pixelSize: Theme.fontTitleLarge
            font.weight: Font.Bold
            color: Theme.onSurface
            horizontalAlignment: Text.AlignRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    body: ColumnLayout {
        spacing: 18
        // A fixed model: the facts' values and colours are bound inside each row, so that
        // setting them as the dialog opens does not make the rows anew while the layout holds them.
        Repeater {
            model: 2
            RowLayout {
                id: fact
                required property int index
                readonly property var modelData: index === 0
                    ? { icon: "date_range", label: qsTr("تاريخ الانتهاء"), value: root.expiry }
                    : { icon: "group", label: qsTr("الكروت المسموحة"), value: root.cardLimit }
                readonly property color tint: index === 0 ? Theme.success : Theme.cyan
                Layout.fillWidth: true
                spacing: 14
                Rectangle {
                    Layout.preferredWidth: 42
                    Layout.preferredHeight: 42
                    radius: 12
                    color: Theme.withAlpha(fact.tint, 0.15)
                    Icon { anchors.centerIn: parent; name: fact.modelData.icon; size: 22; color: fact.tint }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        text: fact.modelData.label
                        font.pixelSize: Theme.fontCaption
                        color: Theme.onSurface
                        opacity: 0.65
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        Accessible.ignored: true
                    }
                    Label {
                        objectName: "packageValue"
                        text: fact.modelData.value
                        font.pixelSize: Theme.fontButton
                        font.weight: Font.Bold
                        color: Theme.onSurface
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: fact.modelData.label + ": " + text
                    }
                }
            }
        }
    }

    footer: RowLayout {
        Item { Layout.fillWidth: true }
        ActionButton {
            text: qsTr("حسناً")
            flat: true
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            onClicked: root.close()
        }
    }
}
