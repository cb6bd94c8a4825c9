import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// Material's check box, its tick drawn as two strokes instead of from a picture: a screen with no
// other picture (the sign-in form) then loads no image decoders and keeps no texture atlas.
// A screen reader's press or toggle ticks it as a click does, `toggled` and `clicked` included
// (Qt's own action ticks it silently).
CheckBox {
    id: control

    function clickByScreenReader() {
        if (!enabled)
            return
        toggle()
        toggled()
        clicked()
    }
    Accessible.onPressAction: clickByScreenReader()
    Accessible.onToggleAction: clickByScreenReader()

    indicator: Rectangle {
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

        // The tick of Material's picture, in the box's 18-point square: a short stroke down to
        // (7, 12) and a long one up to (15, 4).
        Item {
            anchors.fill: parent
            scale: control.checkState === Qt.Checked ? 1 : 0
            Behavior on scale { NumberAnimation { duration: 100 } }
            component Stroke: Rectangle {
                height: 2.4
                y: -height / 2
                transformOrigin: Item.Left
                antialiasing: true
                color: "white"
            }
            Item {
                x: 7; y: 12
                Stroke { width: 5.2; rotation: -135 }
                Stroke { width: 11.3; rotation: -45; x: -0.8 }
            }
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
