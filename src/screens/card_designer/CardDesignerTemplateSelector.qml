import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte

// The template drop-down and, under the custom-image template, the box that picks its picture.
ColumnLayout {
    id: root
    property string templateType: "default"
    property bool hasPickedPicture: false
    signal templateChosen(string value)
    signal pickRequested()
    spacing: 8

    Label {
        text: "القالب"
        font.family: Fonts.cairo
        font.pixelSize: Theme.fontSmall
        color: Theme.withAlpha(Theme.onDark, 0.7)
        Accessible.ignored: true
    }
    ComboBox {
        id: combo
        objectName: "templateCombo"
        Layout.fillWidth: true
        readonly property var values: ["default", "classic", "custom_image"]
        model: ["التصميم الافتراضي", "التصميم الكلاسيكي", "تصميم بصورة خلفية"]
        // A stored template outside the list leaves the drop-down without a current item.
        currentIndex: values.indexOf(root.templateType)
        onActivated: index => root.templateChosen(index >= 0 && index < values.length ? values[index] : "")
        font.family: Fonts.cairo
        // The list opens over the window, which may be in the light theme while this screen is
        // always dark; its colours are therefore set here rather than inherited.
        popup.background: Rectangle {
            radius: 4
            color: Theme.darkSurface
            border.width: 1
            border.color: Theme.withAlpha(Theme.onDark, 0.12)
        }
        delegate: ItemDelegate {
            id: choice
            required property int index
            required property string modelData
            objectName: "choice" + index
            width: ListView.view ? ListView.view.width : implicitWidth
            text: modelData
            font.family: Fonts.cairo
            highlighted: combo.highlightedIndex === index
            contentItem: Label {
                text: choice.text
                font: choice.font
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                color: choice.index === combo.currentIndex ? Theme.cyan : "white"
            }
            background: Rectangle { color: choice.highlighted || choice.hovered ? Theme.withAlpha(Theme.onDark, 0.08) : "transparent" }
            Accessible.role: Accessible.ListItem
            Accessible.name: text
            Accessible.selected: index === combo.currentIndex
            Accessible.onPressAction: clicked()
        }
        Accessible.name: "القالب"
        // The field inside shows the choice; it reads as the box's name, not as a nameless text.
        Binding { target: combo.contentItem; property: "Accessible.name"; value: combo.Accessible.name }
        // The shown choice starts at the left like every other field of the form.
        Component.onCompleted: if (contentItem && contentItem.horizontalAlignment !== undefined)
                                   contentItem.horizontalAlignment = Text.AlignLeft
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
        readonly property string caption: root.hasPickedPicture ? "تم رفع الصورة بنجاح (المس للتغيير)"
                                                                : "اختر صورة من جهازك"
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
