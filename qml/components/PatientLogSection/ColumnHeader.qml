import QtQuick
import QtQuick.Controls
import "../../global/."

// One caption of a list's column header row; as a button (the add-patient cell of the
// Patients tab) it is orange, clickable and has a tool tip.
Rectangle {
    id: root

    required property string componentText
    required property bool isButton

    signal addPatientBtnClicked

    color: "transparent"
    height: parent ? parent.height : 0

    Text {
        id: text
        objectName: "headerText"
        width: Math.max(0, root.width - 5)
        height: root.height
        text: root.componentText
        textFormat: Text.PlainText
        color: root.isButton ? Colors.hvOrange : Colors.slateGray
        font.pixelSize: Sizes.b2FontSize
        font.family: Sizes.fontBold.font.family
        font.bold: true
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        clip: true

        MouseArea {
            id: addPatientArea
            objectName: "addPatientArea"
            anchors.fill: parent
            enabled: root.isButton
            hoverEnabled: root.isButton
            cursorShape: root.isButton ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: root.addPatientBtnClicked()
            onEntered: addPatientBtnToolTip.visible = true
            onExited: addPatientBtnToolTip.visible = false
            onEnabledChanged: {
                if (!enabled)
                    addPatientBtnToolTip.visible = false
            }
        }

        ToolTip {
            id: addPatientBtnToolTip
            objectName: "addPatientBtnToolTip"
            visible: false
            enabled: root.isButton
            delay: 400
            timeout: 3000
            contentItem: Text {
                text: HvLanguage.translatedText.PatientLog.AddPatient
                textFormat: Text.PlainText
                font.pixelSize: Sizes.b3FontSize
            }
            background: Rectangle {
                color: Colors.backgroundGray
                border.color: Colors.darkGray
                border.width: 1
                radius: 10
            }
        }
    }
}
