import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Halcyte
import Halcyte.Ui

// The plan form in a bottom sheet over the blurred tab.
BottomSheet {
    id: root
    property ServiceFormWidget form
    readonly property bool editing: form ? form.editing : false
    title: editing ? qsTr("تعديل الباقة") : qsTr("إضافة باقة جديدة")
    readonly property var unitChoices: [
        //: Unit of a plan's validity
        { text: qsTr("دقيقة"), value: "minutes" },
        //: Unit of a plan's validity
        { text: qsTr("ساعة"), value: "hours" },
        //: Unit of a plan's validity
        { text: qsTr("يوم"), value: "days" },
        //: Unit of a plan's validity
        { text: qsTr("شهر"), value: "months" }
    ]
    readonly property var typeChoices: [
        //: Validity type: only the time the card is connected counts
        { text: qsTr("وقت حقيقي"), value: "uptime" },
        //: Validity type: the time runs from the card's first login, connected or not
        { text: qsTr("من أول تسجيل دخول"), value: "realtime" }
    ]
    readonly property var dataUnitChoices: [
        //: Unit of a plan's data limit (megabytes)
        { text: qsTr("ميجا"), value: "MB" },
        //: Unit of a plan's data limit (gigabytes)
        { text: qsTr("جيجا"), value: "GB" }
    ]
    // An on-screen keyboard takes the bottom of the window; the fields stay above it.
    bottomPadding: 20 + Qt.inputMethod.keyboardRectangle.height
    sheetSpacing: 10

    function indexOf(choices, value) {
        for (let i = 0; i < choices.length; ++i)
            if (choices[i].value === value)
                return i
        return -1
    }
    Connections {
        target: root.form
        function onCloseRequested() { root.close() }
    }
    onOpened: nameField.field.forceActiveFocus()

    // The plan form's own look: captions close to their fields, typed text read from the right;
    // its numbers may have decimals.
    component PlanField: CaptionedField {
        spacing: 2
        textAlignment: TextInput.AlignRight
        decimals: numeric
    }
    component PlanChoice: Dropdown {
        spacing: 2
    }

    Label {
        width: parent.width
        text: root.title
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: Theme.fontTitleLarge
        font.weight: Font.Bold
        color: Theme.displayText
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    PlanField {
        id: nameField
        objectName: "nameField"
        width: parent.width
        caption: qsTr("اسم الباقة (مثلاً: ساعة التنين)")
        text: root.form ? root.form.nameText : ""
        onEdited: text => root.form.nameText = text
    }

    PlanChoice {
        objectName: "routerChoice"
        width: parent.width
        caption: qsTr("الروتر المرتبط")
        model: root.form ? root.form.routers : null
        textRole: "label"
        selectedIndex: root.form ? root.form.routerIndex : -1
        onPicked: index => root.form.chooseRouter(index)
    }

    PlanChoice {
        objectName: "typeChoice"
        width: parent.width
        caption: qsTr("نوع الصلاحية")
        model: root.typeChoices
        textRole: "text"
        selectedIndex: root.form ? root.indexOf(root.typeChoices, root.form.validityType) : 0
        onPicked: index => root.form.validityType = root.typeChoices[index].value
    }

    PlanField {
        objectName: "priceField"
        width: parent.width
        caption: qsTr("السعر (بالجنيه)")
        numeric: true
        text: root.form ? root.form.priceText : "0"
        onEdited: text => root.form.priceText = text
    }

    RowLayout {
        width: parent.width
        spacing: 12
        PlanField {
            objectName: "durationField"
            Layout.preferredWidth: (parent.width - parent.spacing) * 2 / 3
            Layout.alignment: Qt.AlignTop
            caption: qsTr("المدة")
            numeric: true
            text: root.form ? root.form.durationText : "30"
            onEdited: text => root.form.durationText = text
        }
        PlanChoice {
            objectName: "unitChoice"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            //: Caption of a unit drop-down
            caption: qsTr("الوحدة")
            model: root.unitChoices
            textRole: "text"
            selectedIndex: root.form ? root.indexOf(root.unitChoices, root.form.validityUnit) : 2
            onPicked: index => root.form.validityUnit = root.unitChoices[index].value
        }
    }

    RowLayout {
        width: parent.width
        spacing: 12
        PlanField {
            objectName: "uploadField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            caption: qsTr("الرفع (Upload)")
            numeric: true
            text: root.form ? root.form.uploadText : ""
            onEdited: text => root.form.uploadText = text
        }
        PlanField {
            objectName: "downloadField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            caption: qsTr("التحميل (Download)")
            numeric: true
            text: root.form ? root.form.downloadText : ""
            onEdited: text => root.form.downloadText = text
        }
    }

    RowLayout {
        width: parent.width
        spacing: 12
        PlanField {
            objectName: "dataLimitField"
            Layout.preferredWidth: (parent.width - parent.spacing) * 2 / 3
            Layout.alignment: Qt.AlignTop
            caption: qsTr("حد الداتا")
            numeric: true
            text: root.form ? root.form.dataLimitText : ""
            onEdited: text => root.form.dataLimitText = text
        }
        PlanChoice {
            objectName: "dataUnitChoice"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            //: Caption of a unit drop-down
            caption: qsTr("الوحدة")
            model: root.dataUnitChoices
            textRole: "text"
            selectedIndex: root.form ? root.indexOf(root.dataUnitChoices, root.form.dataUnit) : 0
            onPicked: index => root.form.dataUnit = root.dataUnitChoices[index].value
        }
    }

    footer: ActionButton {
        id: saveButton
        objectName: "saveButton"
        width: parent.width
        height: 54
        text: qsTr("حفظ التغييرات 💾")
        readonly property bool saving: root.form ? root.form.saving : false
        enabled: !saving
        Material.background: Theme.primary
        Material.foreground: Theme.onPrimary
        font.pixelSize: Theme.fontSubtitle
        font.weight: Font.Bold
        onClicked: if (root.form && !saving) root.form.save()
        contentItem: Item {
            implicitHeight: 26
            Label {
                anchors.centerIn: parent
                visible: !saveButton.saving
                text: saveButton.text
                font: saveButton.font
                color: Theme.onPrimary
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: saveButton.saving
                running: visible
                width: 28
                height: 28
                Material.accent: Theme.onPrimary
            }
        }
    }
}
