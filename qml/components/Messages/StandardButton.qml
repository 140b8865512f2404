import QtQuick
import QtQuick.Controls.Material
import "../../global/."

// The filled, pill-shaped button of the dialogs and forms. `disabled` only changes the look
// and the cursor: clicks still arrive, and the user of the button decides what they do.
RoundButton {
    id: root

    property string bkgColor: Colors.hvOrange
    property int fontSize: Sizes.h2FontSize
    property bool disabled: false

    Material.background: bkgColor
    // Fixed, so pressing does not lift the button.
    Material.elevation: 2
    opacity: (down || disabled) ? 0.6 : 1
    radius: height / 2

    // A plain fill of its own: the style's fill lives in the layer of its elevation shadow, and
    // where that shader does not run (software rendering, offscreen) the whole button vanished.
    background: Rectangle {
        implicitWidth: root.Material.buttonHeight
        implicitHeight: root.Material.buttonHeight
        radius: root.radius
        color: root.bkgColor
    }

    contentItem: Text {
        text: root.text
        color: Colors.hvWhite
        font.pixelSize: root.fontSize
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    HoverHandler {
        cursorShape: root.disabled ? Qt.ForbiddenCursor : Qt.PointingHandCursor
    }
}
