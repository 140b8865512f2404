import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import "../../global/."

// The device's four-digit security code, asked for while a connection is set up, and the
// notice that the device refused it. The dialog only reports: okButtonClicked(code) with
// the four digits as typed (leading zeros kept; "" from the error form) or
// cancelButtonClicked(); its owner sends the code and closes it.
Popup {
    id: root

    enum Buttons {
        Ok = 1,
        Cancel = 2
    }
    enum Type {
        Request = 1,
        Error = 2
    }

    property int msgType: BtSecurityMessage.Type.Request

    signal okButtonClicked(string code)
    signal cancelButtonClicked

    readonly property int __windowWidth: 300
    readonly property int __cornerRadius: 25
    readonly property int __contentPadding: 20
    readonly property int __iconSize: 35
    readonly property int __headerHeight: 50
    property string __highlightColor: "transparent"
    property string __okBtnColor: "transparent"
    property string __cancelBtnColor: Colors.lightGray
    property string __subheaderText: ""
    property int __standardButtons: BtSecurityMessage.Buttons.Ok
    property bool __validCode: false

    function defineMsg() {
        if (msgType === BtSecurityMessage.Type.Request) {
            __standardButtons = BtSecurityMessage.Buttons.Cancel
            __subheaderText = HvLanguage.translatedText.Messages.BTMsg1
        } else if (msgType === BtSecurityMessage.Type.Error) {
            __standardButtons = BtSecurityMessage.Buttons.Ok
            __subheaderText = HvLanguage.translatedText.Messages.BTMsg2
        }
    }

    function setColors() {
        if (msgType === BtSecurityMessage.Type.Request)
            __highlightColor = Colors.hvOrange
        else if (msgType === BtSecurityMessage.Type.Error)
            __highlightColor = Colors.hvError
        __okBtnColor = __highlightColor
        __cancelBtnColor = Colors.lightGray
    }

    // The owner's handler (which closes the dialog) runs before the field is cleared.
    function __submitCode() {
        __validCode = true
        root.okButtonClicked(securityCode.text)
        securityCode.clear()
    }

    width: __windowWidth
    anchors.centerIn: Overlay.overlay
    padding: __contentPadding
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    // No transitions: owners close and reopen a dialog in one turn to show it afresh.
    enter: null
    exit: null

    onAboutToShow: {
        defineMsg()
        setColors()
    }
    // The code is typed at once; Return submits it.
    onOpened: {
        if (msgType === BtSecurityMessage.Type.Request)
            securityCode.forceActiveFocus()
    }

    background: Rectangle {
        color: Colors.hvWhite
        radius: root.__cornerRadius
    }

    Column {
        id: msgContainer
        objectName: "msgContainer"
        width: parent.width

        Text {
            id: header
            objectName: "header"
            width: parent.width
            height: root.__headerHeight
            anchors.horizontalCenter: parent.horizontalCenter
            text: HvLanguage.translatedText.Messages.BTMsgHeader
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignTop
            horizontalAlignment: Text.AlignHCenter
            color: root.__highlightColor
            font.pixelSize: Sizes.b2FontSize
            font.bold: true
        }
        Image {
            id: msgIcon
            objectName: "msgIcon"
            visible: root.msgType === BtSecurityMessage.Type.Error
            width: root.__iconSize
            height: root.__iconSize
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/assets/images/ErrorRed.svg"
            fillMode: Image.PreserveAspectFit
            sourceSize.width: root.__iconSize
            sourceSize.height: root.__iconSize
        }
        Item {
            id: iconSpacer
            visible: root.msgType === BtSecurityMessage.Type.Error
            width: parent.width
            height: 10
        }
        Text {
            id: subheader
            objectName: "subheader"
            width: parent.width
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.__subheaderText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Colors.darkGray
            font.pixelSize: Sizes.h3FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Sizes.fontBold.font.weight
        }
        Item {
            id: infoSpacer
            visible: root.msgType === BtSecurityMessage.Type.Request
            width: parent.width
            height: 10
        }
        Rectangle {
            id: codeContainer
            objectName: "codeContainer"
            visible: root.msgType === BtSecurityMessage.Type.Request
            width: 220
            height: 3 * Sizes.h1FontSize
            anchors.horizontalCenter: parent.horizontalCenter
            color: "transparent"

            TextField {
                id: securityCode
                objectName: "securityCode"
                anchors.fill: parent
                font.pixelSize: 2 * Sizes.h1FontSize
                font.family: Sizes.fontBold.font.family
                font.weight: Sizes.fontBold.font.weight
                color: Colors.hvGray
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                placeholderText: "----"
                placeholderTextColor: Colors.cloudGray
                inputMethodHints: Qt.ImhDigitsOnly
                // Exactly four digits; a partial code may be typed but not submitted.
                validator: RegularExpressionValidator {
                    regularExpression: /[0-9]{4}/
                }
                background: Rectangle {
                    radius: 20
                    color: Colors.backgroundGray
                }

                onTextChanged: root.__validCode = acceptableInput
                onEditingFinished: root.__validCode = true
                Keys.onReturnPressed: event => {
                    if (acceptableInput)
                        root.__submitCode()
                }
                Keys.onEnterPressed: event => {
                    if (acceptableInput)
                        root.__submitCode()
                }
            }
        }
        Item {
            width: parent.width
            height: 15
        }
        StandardButton {
            id: okBtn
            objectName: "okButton"
            width: parent.width
            text: root.msgType === BtSecurityMessage.Type.Request ? HvLanguage.translatedText.Messages.Submit
                                                                   : HvLanguage.translatedText.PatientLog.Ok
            bkgColor: root.__okBtnColor
            // Replaces the button's own dimming: Submit looks unavailable until the code is whole.
            opacity: (root.msgType === BtSecurityMessage.Type.Request && !root.__validCode) ? 0.6 : 1
            onClicked: {
                if (root.msgType === BtSecurityMessage.Type.Request) {
                    if (securityCode.acceptableInput)
                        root.__submitCode()
                } else if (root.msgType === BtSecurityMessage.Type.Error) {
                    root.okButtonClicked("")
                }
            }
        }
        Item {
            width: parent.width
            height: 5
        }
        StandardButton {
            id: cancelBtn
            objectName: "cancelButton"
            width: parent.width
            visible: (root.__standardButtons & BtSecurityMessage.Buttons.Cancel) !== 0
            text: HvLanguage.translatedText.PatientLog.Cancel
            bkgColor: root.__cancelBtnColor
            onClicked: {
                root.cancelButtonClicked()
                securityCode.clear()
            }
        }
        Item {
            width: parent.width
            height: 20
        }
    }
}
