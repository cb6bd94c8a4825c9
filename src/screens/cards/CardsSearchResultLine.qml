import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halcyte.Ui

// One card a search found: user name, password (masked until asked), status, plan, router and
// the batch's date. A press, Return or Enter opens its batch at the card; Ctrl+C copies the user
// name, Ctrl+Shift+C the user name and password.
FocusScope {
    id: root
    property string username
    property string password
    property bool usernameOnly: false
    property string status
    property string plan
    property string router
    property string batchDate
    property bool revealed: false
    signal openRequested()
    signal copyRequested(bool withPassword)
    implicitHeight: content.implicitHeight + 20
    activeFocusOnTab: true

    readonly property string shownPassword: root.usernameOnly ? qsTr("بدون كلمة مرور")
                                          : root.revealed ? root.password : "••••••"
    // The line reads left to right. The plan's and router's names may be Arabic: a
    // left-to-right mark after each keeps the brackets and the date in their places beside them.
    readonly property string details: (root.status !== "" ? root.status + " · " : "")
                                      + root.plan + "\u200E [" + root.router + "\u200E] · "
                                      + root.batchDate

    Accessible.role: Accessible.Button
    //: Joins the parts of a spoken name.
    Accessible.name: root.username + qsTr("، ") + root.details
    Accessible.description: qsTr("فتح المجموعة عند هذا الكرت")
    Accessible.onPressAction: root.openRequested()
    Keys.onReturnPressed: root.openRequested()
    Keys.onEnterPressed: root.openRequested()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_C && (event.modifiers & Qt.ControlModifier)) {
            root.copyRequested((event.modifiers & Qt.ShiftModifier) !== 0)
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Theme.rowSurface
        border.width: root.activeFocus ? 2 : 0
        border.color: Theme.accent
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.openRequested()
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 10
        spacing: 6

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "resultUsername"
                Layout.fillWidth: true
                text: root.username
                font.family: Fonts.outfit
                font.pixelSize: Theme.fontSubtitle
                font.weight: Font.DemiBold
                color: Theme.accent
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "resultPassword"
                    Layout.fillWidth: true
                    text: root.shownPassword
                    horizontalAlignment: Text.AlignLeft
                    font.family: root.usernameOnly ? Fonts.cairo : Fonts.outfit
                    font.pixelSize: Theme.fontBody
                    color: Theme.bodyText
                    opacity: root.usernameOnly ? 0.6 : 0.85
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                IconButton {
                    objectName: "resultShowPassword"
                    visible: !root.usernameOnly
                    iconSize: 18
                    text: root.revealed ? qsTr("إخفاء كلمة المرور") : qsTr("إظهار كلمة المرور")
                    iconName: root.revealed ? "visibility_off" : "visibility"
                    onClicked: root.revealed = !root.revealed
                }
            }
            Label {
                objectName: "resultDetails"
                Layout.fillWidth: true
                text: root.details
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.fontSmall
                color: Theme.bodyText
                opacity: 0.7
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
        IconButton {
            objectName: "resultCopyUsername"
            text: qsTr("نسخ اسم المستخدم")
            iconName: "content_copy"
            tint: Theme.accent
            shortcut: "Ctrl+C"
            onClicked: root.copyRequested(false)
        }
        IconButton {
            objectName: "resultCopyBoth"
            visible: !root.usernameOnly
            text: qsTr("نسخ اسم المستخدم وكلمة المرور")
            iconName: "vpn_key"
            tint: Theme.accent
            shortcut: "Ctrl+Shift+C"
            onClicked: root.copyRequested(true)
        }
    }
}
