import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Controls.Fusion
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../store/."
import "../../components/Layout"
import "../../components/Messages"
import "../../components/MyDeviceSection/DevelSettings"

// The service page of the device section: four device settings switched and sent, and the
// firmware update folder the controller names in its update requests. The switches show the
// device's reported values; a change the controller could not send is taken back.
Page {
    id: root

    signal closeDevelSettingsScreen

    readonly property int __optHeight: 60
    property bool __saveToDisk: false
    property bool __serviceMode: false
    property bool __showHelp: false
    property bool __modelEye: false
    property string __updateFolder: ""

    function loadShadow() {
        const settings = MainController.deviceState.settings
        __saveToDisk = settings[SHADOW_KEYS.save_to_disk] === true
        __serviceMode = settings[SHADOW_KEYS.serviceMode] === true
        __showHelp = settings[SHADOW_KEYS.showHelp] === true
        __modelEye = settings[SHADOW_KEYS.modelEye] === true
        __updateFolder = String(settings[SHADOW_KEYS.updateFolder] || "")
    }

    // Sends one switch; false when the controller could not pass it on.
    function __sendSwitch(type, state) {
        switch (type) {
        case 1:
            if (!MainController.updateSettings(SHADOW_KEYS.save_to_disk, state))
                return false
            __saveToDisk = state
            return true
        case 2:
            if (!MainController.updateSettings(SHADOW_KEYS.serviceMode, state))
                return false
            __serviceMode = state
            return true
        case 4:
            if (!MainController.updateSettings(SHADOW_KEYS.showHelp, state))
                return false
            __showHelp = state
            return true
        case 5:
            if (!MainController.updateSettings(SHADOW_KEYS.modelEye, state))
                return false
            __modelEye = state
            return true
        default:
            return true
        }
    }

    header: TopNavBarDevelSettings {
        id: topNavBar
        objectName: "topNavBar"
        onReturnBtnClicked: root.closeDevelSettingsScreen()
    }

    Connections {
        target: MainController
        function onDeviceShadowUpdated() {
            root.loadShadow()
        }
    }

    PageContent {
        anchors.topMargin: 20

        ColumnLayout {
            id: colContainer
            anchors.fill: parent

            Rectangle {
                color: "transparent"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
            }

            ColumnLayout {
                id: container
                objectName: "container"
                Layout.maximumWidth: Sizes.develSettingsColumnMaximumWidth
                Layout.minimumWidth: Qt.platform.os === "android" ? 40 : Sizes.develSettingsColumnMinimumWidth
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.alignment: ViewportStore.screenType !== Sizes.ScreenSize.Large
                                  ? (Qt.AlignTop | Qt.AlignHCenter) : (Qt.AlignTop | Qt.AlignLeft)

                Rectangle {
                    color: "transparent"
                    Layout.fillWidth: true
                    Layout.alignment: container.Layout.alignment
                }

                Loader {
                    id: saveToDisk
                    objectName: "saveToDisk"
                    property int type: 1
                    property string key: HvLanguage.translatedText.Settings.SaveImgs
                    property bool value: root.__saveToDisk
                    Layout.fillWidth: true
                    sourceComponent: toggleComponent
                }
                Loader {
                    id: serviceMode
                    objectName: "serviceMode"
                    property int type: 2
                    property string key: HvLanguage.translatedText.Settings.ServiceMode
                    property bool value: root.__serviceMode
                    Layout.fillWidth: true
                    sourceComponent: toggleComponent
                }
                Loader {
                    id: showHelp
                    objectName: "showHelp"
                    property int type: 4
                    property string key: HvLanguage.translatedText.Settings.Help_label
                    property bool value: root.__showHelp
                    Layout.fillWidth: true
                    sourceComponent: toggleComponent
                }
                Loader {
                    id: modelEye
                    objectName: "modelEye"
                    property int type: 5
                    property string key: HvLanguage.translatedText.Settings.ModelEye
                    property bool value: root.__modelEye
                    Layout.fillWidth: true
                    sourceComponent: toggleComponent
                }
                Loader {
                    id: updateFolder
                    objectName: "updateFolder"
                    property string key: HvLanguage.translatedText.Settings.FirmwareUpdateFolder
                    property string value: root.__updateFolder
                    Layout.fillWidth: true
                    sourceComponent: textInputComponent
                }
            }
        }
    }

    Component {
        id: toggleComponent
        Rectangle {
            color: "transparent"
            width: container.width
            height: root.__optHeight

            Text {
                id: textLoader
                text: key
                height: parent.height
                width: parent.width - switchBtn.width - 20
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: Sizes.b2FontSize
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
            }

            Switch {
                id: switchBtn
                objectName: "switchBtn"
                anchors.right: parent.right
                anchors.rightMargin: 40
                anchors.verticalCenter: parent.verticalCenter
                checked: value

                indicator: Rectangle {
                    implicitWidth: 48
                    implicitHeight: 26
                    radius: 13
                    x: switchBtn.leftPadding
                    y: switchBtn.height / 2 - height / 2
                    color: switchBtn.checked ? Colors.hvOrange : Colors.lightGray
                    border.color: switchBtn.checked ? Colors.hvOrange : Colors.lightGray

                    Rectangle {
                        width: 26
                        height: 26
                        radius: 13
                        // The knob sits at the end edge when on: the left one when mirrored.
                        x: switchBtn.checked !== switchBtn.mirrored ? parent.width - width : 0
                        color: Colors.hvWhite
                        border.color: switchBtn.checked ? Colors.hvOrange : Colors.lightGray
                    }
                }

                onClicked: {
                    if (!root.__sendSwitch(type, checked)) {
                        // Not sent: show the device's value again.
                        checked = Qt.binding(function () { return value })
                        notSentMsg.open()
                    }
                }
            }
        }
    }

    // The folder row: inert until pressed, then edited; Return or Enter sends one value
    // ("Release" for an incomplete text), losing the focus sends a complete text and otherwise
    // restores the text shown before the edit.
    Component {
        id: textInputComponent
        Rectangle {
            id: folderRow
            color: "transparent"
            width: container.width
            height: root.__optHeight

            property bool __editing: false
            property string __shownText: ""

            function __startEditing() {
                if (__editing)
                    return
                __shownText = textInput.text
                if (!textInput.acceptableInput)
                    textInput.text = "Release"
                __editing = true
                textInput.forceActiveFocus()
            }

            function __finish(send) {
                if (!__editing)
                    return
                __editing = false
                if (send && !MainController.updateSettings(SHADOW_KEYS.updateFolder, textInput.text))
                    textInput.text = __shownText
                else if (!send)
                    textInput.text = __shownText
                textInput.focus = false
            }

            Text {
                id: textLoader
                text: key
                height: parent.height
                width: parent.width - inputContainer.width - 20
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: Sizes.b2FontSize
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
            }

            Pane {
                id: inputContainer
                property int radius: 5
                width: 100
                height: 26
                padding: 0
                anchors.right: parent.right
                anchors.rightMargin: 60
                anchors.verticalCenter: parent.verticalCenter
                Material.background: Colors.hvWhite
                Material.elevation: 4
                // The fill is drawn again above the shadow's layer, which offscreen and software
                // rendering leave out together with the fill inside it.
                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        color: inputContainer.Material.backgroundColor
                        radius: inputContainer.radius
                        layer.enabled: inputContainer.enabled && inputContainer.Material.elevation > 0
                        layer.effect: ElevationEffect {
                            elevation: inputContainer.Material.elevation
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        color: inputContainer.Material.backgroundColor
                        radius: inputContainer.radius
                    }
                }

                Rectangle {
                    color: "transparent"
                    width: 100
                    height: 26
                    anchors.centerIn: parent

                    TextInput {
                        id: textInput
                        objectName: "folderInput"
                        anchors.fill: parent
                        color: Colors.slateGray
                        font.pixelSize: Sizes.b2FontSize
                        font.underline: false
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: Text.AlignHCenter
                        maximumLength: 10
                        validator: RegularExpressionValidator {
                            regularExpression: /[0-9A-Za-z]+/
                        }
                        enabled: folderRow.__editing
                        text: value
                        Keys.onReturnPressed: event => {
                            if (!acceptableInput)
                                text = "Release"
                            folderRow.__finish(true)
                        }
                        Keys.onEnterPressed: event => {
                            if (!acceptableInput)
                                text = "Release"
                            folderRow.__finish(true)
                        }
                        onActiveFocusChanged: {
                            if (!activeFocus)
                                folderRow.__finish(acceptableInput)
                        }
                    }

                    MouseArea {
                        objectName: "folderPressArea"
                        anchors.fill: parent
                        cursorShape: Qt.IBeamCursor
                        onPressed: folderRow.__startEditing()
                    }
                }
            }
        }
    }

    Message {
        id: notSentMsg
        objectName: "notSentMsg"
        msgType: Message.Type.Warning
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Messages.SettingNotSentMsg
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: notSentMsg.close()
    }

    Component.onCompleted: loadShadow()
}
