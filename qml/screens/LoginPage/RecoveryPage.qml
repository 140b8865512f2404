import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../components/Layout"
import "../../components/LoginSection"
import "../../components/Messages"
import "LoginRules.js" as Rules

// The recovery code entry of a user who forgot the PIN. Refused codes count towards the same
// lock-out as refused PINs, which the controller keeps; while it lasts OK is shut.
Page {
    id: root

    property string __title: "RecoveryPage"
    required property string language
    required property ListModel languageOptions

    signal languageSelectedChanged(string newLanguageID)
    signal backButtonClicked
    signal okButtonClicked

    readonly property int __buttonWidth: 125
    readonly property int __buttonHeight: 52
    readonly property int __columnMargin: 17
    property string __enteredPassword: ""
    property bool __isLocked: false
    property int __countdownValue: 0

    header: TopNavBarLoginPage {
        id: topNavBar
        objectName: "topNavBar"
        language: root.language
        languageOptions: root.languageOptions
        text: HvLanguage.translatedText.Login.RecoveryCode
        onLanguageSelectedChanged: newLanguageID => root.languageSelectedChanged(newLanguageID)
    }

    function __showLock() {
        const remaining = MainController.loginLockRemainingSeconds()
        if (remaining > 0) {
            __countdownValue = remaining
            __isLocked = true
            lockoutTimer.restart()
        } else {
            lockoutTimer.stop()
            __isLocked = false
        }
        return __isLocked
    }

    function __checkCode() {
        if (__isLocked)
            return
        if (MainController.checkPUK(__enteredPassword)) {
            okButtonClicked()
            return
        }
        if (!__showLock())
            msg.open()
    }

    Rectangle {
        id: itemContainer
        anchors.fill: parent
        color: Colors.backgroundGray

        PageContent {
            Pane {
                id: paneContainer
                objectName: "paneContainer"
                property int radius: 5
                width: Math.min(Sizes.loginPopUpMaximumWidth, Math.max(0.8 * parent.width, Sizes.loginPopUpMinimumWidth))
                height: Math.min(Sizes.loginPopUpMinimumHeight,
                                 Math.max(Sizes.loginPopUpLeastHeight, parent.height - 24))
                anchors.centerIn: parent
                Material.background: Colors.hvWhite
                Material.elevation: 4
                // The fill is drawn again above the shadow's layer, which offscreen and software
                // rendering leave out together with the fill inside it.
                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        color: paneContainer.Material.backgroundColor
                        radius: paneContainer.radius
                        layer.enabled: paneContainer.enabled && paneContainer.Material.elevation > 0
                        layer.effect: ElevationEffect {
                            elevation: paneContainer.Material.elevation
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        color: paneContainer.Material.backgroundColor
                        radius: paneContainer.radius
                    }
                }

                Column {
                    id: columnContainer
                    spacing: root.__columnMargin
                    width: paneContainer.availableWidth - 2 * root.__columnMargin
                    height: paneContainer.availableHeight - buttonsRow.height - 2 * root.__columnMargin
                    anchors.top: parent.top
                    anchors.topMargin: root.__columnMargin
                    anchors.horizontalCenter: parent.horizontalCenter

                    Text {
                        id: titleText
                        text: HvLanguage.translatedText.Login.RecoveryPageInformativeText
                        width: parent.width
                        wrapMode: Text.WordWrap
                        color: Colors.slateGray
                        font.pixelSize: Sizes.h3FontSize
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    RecoveryCodeComponent {
                        id: recoveryCodePaneContainer
                        objectName: "recoveryCodeInput"
                        width: 0.9 * parent.width
                        height: 80
                        anchors.horizontalCenter: parent.horizontalCenter
                        readOnlyMode: false
                        onPasswordEntered: password => root.__enteredPassword = password
                    }
                    Text {
                        id: lockOutCounterText
                        objectName: "lockOutCounterText"
                        visible: root.__isLocked
                        width: parent.width
                        text: Rules.lockOutText(HvLanguage.translatedText.Login.TryAgainIn, root.__countdownValue,
                                                HvLanguage.translatedText.Login.Seconds)
                        font.pixelSize: Sizes.b1FontSize
                        horizontalAlignment: Text.AlignHCenter
                        color: Colors.lightGray
                        wrapMode: Text.WordWrap
                    }
                }

                Row {
                    id: buttonsRow
                    width: paneContainer.availableWidth - 2 * root.__columnMargin
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: root.__columnMargin

                    StandardButton {
                        id: backBtn
                        objectName: "backBtn"
                        text: HvLanguage.translatedText.PatientRecord.Back
                        width: root.__buttonWidth
                        height: root.__buttonHeight
                        bkgColor: Colors.lightGray
                        onClicked: root.backButtonClicked()
                    }
                    Item {
                        width: buttonsRow.width - (backBtn.width + okBtn.width)
                        height: 1
                    }
                    StandardButton {
                        id: okBtn
                        objectName: "okBtn"
                        text: HvLanguage.translatedText.PatientLog.Ok
                        width: root.__buttonWidth
                        height: root.__buttonHeight
                        bkgColor: root.__isLocked ? Colors.lightGray : Colors.hvOrange
                        enabled: !root.__isLocked
                        onClicked: root.__checkCode()
                    }
                }
            }
        }
    }

    Timer {
        id: lockoutTimer
        objectName: "lockoutTimer"
        interval: 1000
        repeat: true
        running: false
        onTriggered: {
            if (root.__countdownValue > 0)
                --root.__countdownValue
            else
                root.__showLock()
        }
    }

    Message {
        id: msg
        objectName: "recoveryErrorMsg"
        msgType: Message.Type.Error
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Login.RecoveryCodeIntroducedNotValid
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: msg.close()
        // The user goes on typing where they were.
        onClosed: recoveryCodePaneContainer.forceActiveFocus()
    }

    Component.onCompleted: __showLock()
}
