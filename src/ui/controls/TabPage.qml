import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte.Ui

// The page of a tab: an opaque background (dialogs blur a copy of the page, which must hide all
// of the sharp one), the tab's title and subtitle at the top with its `actions` at the other end,
// both sliding in from their sides by `slide`, and the tab's content below them, filling the rest.
// `detail` is a further line under the subtitle. The title reads as a heading.
Item {
    id: root
    property string title
    property string subtitle
    property Item detail
    property Item actions
    property real slide: 40
    default property alias content: body.data

    onDetailChanged: if (detail) detail.parent = heading
    onActionsChanged: if (actions) actions.parent = actionsSlot

    Rectangle {
        anchors.fill: parent
        color: Theme.screenBackground
        Behavior on color { ColorAnimation { duration: Theme.changeDuration } }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 24
        spacing: 18

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Entrance {
                Layout.fillWidth: true
                Layout.preferredHeight: heading.implicitHeight
                dx: -root.slide
                dy: 0
                ColumnLayout {
                    id: heading
                    width: parent.width
                    spacing: 0
                    Label {
                        Layout.fillWidth: true
                        text: root.title
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: Theme.fontHeadlineLarge
                        font.weight: Font.Bold
                        color: Theme.displayText
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Label {
                        Layout.fillWidth: true
                        text: root.subtitle
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: Theme.fontBody
                        color: Theme.bodyText
                        opacity: 0.65
                        Accessible.name: text
                    }
                }
            }
            Entrance {
                id: actionsSlot
                Layout.preferredWidth: root.actions ? root.actions.width : 0
                Layout.preferredHeight: root.actions ? root.actions.height : 0
                dx: root.slide
                dy: 0
            }
        }

        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 18
        }
    }
}
