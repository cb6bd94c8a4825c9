import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Halcyte

// Material's check box, its tick drawn from the icon font instead of a picture: a screen with no
// other picture (the sign-in form) then loads no image decoders and keeps no texture atlas.
CheckBox {
    id: control

    indicator: Rectangle {
        id: box
        readonly property int checkState: control.checkState
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding
                                            : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 18
        implicitHeight: 18
        radius: 2
        color: "transparent"
        border.color: !control.enabled ? control.Material.hintTextColor
                      : checkState !== Qt.Unchecked ? control.Material.accentColor
                                                    : control.Material.secondaryTextColor
        border.width: checkState !== Qt.Unchecked ? width / 2 : 2
        Behavior on border.width { NumberAnimation { duration: 100; easing.type: Easing.OutCubic } }
        Behavior on border.color { ColorAnimation { duration: 100; easing.type: Easing.OutCubic } }

        Icon {
            anchors.centerIn: parent
            name: "check"
            size: 16
            color: "white"
            scale: box.checkState === Qt.Checked ? 1 : 0
            Behavior on scale { NumberAnimation { duration: 100 } }
        }
        Ripple {
            x: (parent.width - width) / 2
            y: (parent.height - height) / 2
            width: 28
            height: 28
            z: -1
            anchor: control
            pressed: control.pressed
            active: enabled && (control.down || control.visualFocus || control.hovered)
            color: control.checked ? control.Material.highlightedRippleColor
                                   : control.Material.rippleColor
        }
    }
}
