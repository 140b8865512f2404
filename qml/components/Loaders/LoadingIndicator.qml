import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Fusion
import "../../global/."
import "../Messages"

// The modal waiting card: spinner, one text and Cancel. Cancel only reports; the owner
// closes the card.
Popup {
    id: root

    property string info: ""
    property int botMargin: 10

    signal cancelButtonClicked

    readonly property int __windowWidth: 300
    readonly property int __windowHeight: 350
    readonly property int __cornerRadius: 25

    width: __windowWidth
    height: __windowHeight
    anchors.centerIn: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    // No transitions: owners close and reopen a dialog in one turn to show it afresh.
    enter: null
    exit: null

    background: Rectangle {
        color: Colors.hvWhite
        radius: root.__cornerRadius
    }

    Item {
        id: spinnerContainer
        objectName: "spinnerContainer"
        anchors.fill: parent

        BusyIndicator {
            id: indicator
            objectName: "indicator"
            running: true
            width: 60
            height: 60
            anchors.horizontalCenter: parent.horizontalCenter
            y: spinnerContainer.height / 4
        }
        Text {
            id: infoText
            objectName: "infoText"
            width: spinnerContainer.width * 0.8
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: indicator.bottom
            topPadding: 20
            text: root.info
            color: Colors.slateGray
            font.pixelSize: Sizes.h3FontSize
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        StandardButton {
            id: cancelBtn
            objectName: "cancelButton"
            width: 260
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: root.botMargin
            text: HvLanguage.translatedText.PatientLog.Cancel
            bkgColor: Colors.lightGray
            onClicked: root.cancelButtonClicked()
        }
    }
}
