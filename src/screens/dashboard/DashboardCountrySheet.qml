import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte.Ui

// The country picker: choosing a row closes the sheet and asks for that country's currency.
BottomSheet {
    id: root
    property var countries: []
    signal chosen(int index)

    height: (parent ? parent.height : 800) * 0.7
    sheetSpacing: 4
    title: qsTr("اختر دولتك لتحديث العملة")

    Label {
        width: parent.width
        text: root.title
        font.pixelSize: Theme.fontTitle
        font.weight: Font.Bold
        color: Theme.onSurface
        horizontalAlignment: Text.AlignHCenter
        bottomPadding: 8
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Repeater {
        model: root.countries
        ItemDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: "countryRow"
            // The sheet's column lets go of its rows first when the window closes.
            width: parent ? parent.width : 0
            height: 62
            focusPolicy: Qt.StrongFocus
            //: Separator between the parts of a name a screen reader speaks
            Accessible.name: modelData.name + qsTr("، ") + modelData.subtitle
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: {
                root.close()
                root.chosen(index)
            }
            contentItem: RowLayout {
                spacing: 14
                Label {
                    text: row.modelData.flag
                    font.pixelSize: 26
                    Accessible.ignored: true
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        Layout.fillWidth: true
                        text: row.modelData.name
                        font.pixelSize: Theme.fontBodyLarge
                        font.weight: Font.Bold
                        color: Theme.onSurface
                        horizontalAlignment: Text.AlignLeft
                        Accessible.ignored: true
                    }
                    Label {
                        Layout.fillWidth: true
                        text: row.modelData.subtitle
                        font.pixelSize: Theme.fontSmall
                        color: Theme.onSurface
                        opacity: 0.6
                        horizontalAlignment: Text.AlignLeft
                        Accessible.ignored: true
                    }
                }
                Icon {
                    name: "arrow_forward_ios"
                    size: 14
                    color: Theme.onSurface
                    opacity: 0.3
                }
            }
        }
    }
}
