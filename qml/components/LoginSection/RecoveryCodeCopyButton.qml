import QtQuick
import QtQuick.Controls
import "../../global/."

// The recovery code's copy button (RecoveryCodeComponent), in a file of its own as it is the
// only part of the code's frame that needs the Qt Quick Controls.
Button {
    id: copyBtn
    objectName: "copyBtn"
    padding: 0
    flat: true
    Accessible.name: HvLanguage.translatedText.PatientRecord.Copy
    background: Rectangle {
        color: "transparent"
    }
    contentItem: Image {
        fillMode: Image.PreserveAspectFit
        sourceSize: Qt.size(24, 24)
        source: "qrc:/assets/images/CopyOrange.svg"
        opacity: copyBtn.down ? 0.6 : 1
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: HvLanguage.translatedText.PatientRecord.Copy
}
