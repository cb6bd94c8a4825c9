import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte.Ui

// One printer of the chooser: its name, its address below in small dim text, an optional
// warning (a USB printer this user may not open) and the "اتصال" button at its end.
ItemDelegate {
    id: row
    property string name
    property string address
    property string problem
    property bool canForget: false
    readonly property color orange: Theme.orange
    signal connectRequested()
    signal forgetRequested()

    padding: 8
    Accessible.name: name
    contentItem: RowLayout {
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                text: row.name
                // Above its address whatever its script, as in the other rows.
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font.family: Fonts.cairo
                font.pixelSize: Theme.fontBodyLarge
                font.weight: Font.DemiBold
                color: Theme.bodyText
                Accessible.name: text
            }
            Label {
                Layout.fillWidth: true
                text: row.address
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSmall
                color: Theme.bodyText
                opacity: 0.6
                Accessible.name: text
            }
            Label {
                objectName: "printerProblem"
                Layout.fillWidth: true
                visible: row.problem.length > 0
                text: row.problem
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font.family: Fonts.cairo
                font.pixelSize: Theme.fontSmall
                color: Theme.failure
                Accessible.name: text
            }
        }
        ToolButton {
            id: forgetButton
            objectName: "printerForgetButton"
            visible: row.canForget
            contentItem: Icon { name: "delete_outline"; size: 20; color: Theme.bodyText; opacity: 0.7 }
            onClicked: row.forgetRequested()
            Accessible.name: qsTr("إزالة الطابعة من القائمة")
            Accessible.description: row.name
            Accessible.onPressAction: clicked()
            Tip {
                visible: forgetButton.hovered
                text: qsTr("إزالة الطابعة من القائمة")
            }
        }
        ActionButton {
            objectName: "printerConnectButton"
            //: Button: connect to this printer
            text: qsTr("اتصال")
            flat: true
            font.family: Fonts.cairo
            font.weight: Font.Bold
            Material.foreground: row.orange
            onClicked: row.connectRequested()
            Accessible.description: row.name
        }
    }
}
