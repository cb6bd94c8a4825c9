import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte.Ui

// The login-method switch: one code only at the left, user name and password at the right.
Rectangle {
    id: root
    property bool usernameOnly: true
    property color primary: Theme.cyan
    signal chosen(bool usernameOnly)
    implicitHeight: 52
    radius: 15
    color: Theme.withAlpha(Theme.onDark, 0.05)
    border.width: 1
    border.color: Theme.withAlpha(Theme.onDark, 0.1)

    component Half: Pressable {
        id: half
        property bool selected: false
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        Accessible.role: Accessible.RadioButton
        Accessible.checkable: true
        Accessible.checked: selected
        background: Rectangle {
            radius: 12
            color: half.selected ? Theme.withAlpha(root.primary, 0.2) : "transparent"
            border.width: half.visualFocus ? 2 : 0
            border.color: Theme.withAlpha(Theme.onDark, 0.6)
            Behavior on color { ColorAnimation { duration: 300 } }
        }
        contentItem: Label {
            text: half.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: Fonts.tajawal
            font.pixelSize: Theme.fontBody
            font.bold: half.selected
            color: half.selected ? "white" : Theme.withAlpha(Theme.onDark, 0.38)
            Behavior on color { ColorAnimation { duration: 300 } }
            Accessible.ignored: true
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 4
        spacing: 4
        Half {
            objectName: "codeOnlyHalf"
            text: qsTr("كود واحد فقط")
            selected: root.usernameOnly
            onClicked: root.chosen(true)
        }
        Half {
            objectName: "userPassHalf"
            text: qsTr("يوزر وباسورد")
            selected: !root.usernameOnly
            onClicked: root.chosen(false)
        }
    }
}
