import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte.Ui

// The template drop-down and, under the custom-image template, the box that picks its picture.
ColumnLayout {
    id: root
    property string templateType: "default"
    property bool hasPickedPicture: false
    signal templateChosen(string value)
    signal pickRequested()
    spacing: 8

    Dropdown {
        id: templates
        Layout.fillWidth: true
        readonly property var values: ["default", "classic", "custom_image"]
        dark: true
        spacing: 8
        caption: qsTr("القالب")
        captionSize: Theme.fontSmall
        captionOpacity: 0.7
        captionAlignment: Text.AlignLeft
        textAlignment: Text.AlignLeft
        box.objectName: "templateCombo"
        box.font.family: Fonts.cairo
        model: [qsTr("التصميم الافتراضي"), qsTr("التصميم الكلاسيكي"), qsTr("تصميم بصورة خلفية")]
        // A stored template outside the list leaves the drop-down without a current item.
        selectedIndex: values.indexOf(root.templateType)
        onPicked: index => root.templateChosen(index >= 0 && index < values.length ? values[index] : "")
    }
    Rectangle {
        id: pickBox
        objectName: "pickBox"
        visible: root.templateType === "custom_image"
        Layout.fillWidth: true
        Layout.preferredHeight: 64
        radius: 12
        color: pickArea.containsMouse || activeFocus ? Theme.withAlpha(Theme.cyan, 0.12) : Theme.withAlpha(Theme.onDark, 0.05)
        border.width: activeFocus ? 2 : 1
        border.color: Theme.withAlpha(Theme.cyan, activeFocus ? 0.9 : 0.4)
        activeFocusOnTab: visible
        readonly property string caption: root.hasPickedPicture ? qsTr("تم رفع الصورة بنجاح (المس للتغيير)")
                                                                : qsTr("اختر صورة من جهازك")
        Accessible.role: Accessible.Button
        Accessible.name: caption
        Accessible.onPressAction: root.pickRequested()
        Keys.onReturnPressed: root.pickRequested()
        Keys.onEnterPressed: root.pickRequested()
        Keys.onSpacePressed: root.pickRequested()

        RowLayout {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 24)
            spacing: 10
            Icon { name: root.hasPickedPicture ? "check_circle" : "image"; size: 26; color: Theme.cyan }
            Label {
                objectName: "pickCaption"
                Layout.fillWidth: true
                text: pickBox.caption
                elide: Text.ElideRight
                font.family: Fonts.cairo
                font.pixelSize: Theme.fontBody
                color: Theme.cyan
                Accessible.ignored: true
            }
        }
        MouseArea {
            id: pickArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.pickRequested()
        }
    }
}
