import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../../global/."
import "DeviceSettingsRules.js" as Rules

// The device's identity and state: icon, alias with its edit button, serial number, battery,
// memory and software version. Holding the icon for 10 s asks for the developer settings.
Item {
    id: root

    required property string alias
    required property string serialNumber
    required property int batteryLevel
    required property real availableMemory
    required property string softwareVersion

    signal aliasUpdated(string newAlias)
    signal openDeveloperSettings

    readonly property int __devIconHeight: 60

    implicitHeight: itemsColumn.childrenRect.height

    function enableAliasTextInput(enableState) {
        if (enableState && !aliasTextInput.enabled) {
            aliasTextInput.enabled = true
            aliasTextInput.focus = true
            aliasTextInput.forceActiveFocus()
        } else if (!enableState && aliasTextInput.enabled) {
            aliasTextInput.enabled = false
            aliasTextInput.focus = false
        }
    }

    Rectangle {
        id: iconContainer
        objectName: "iconContainer"
        anchors.left: parent.left
        anchors.top: parent.top
        width: root.__devIconHeight
        height: root.__devIconHeight
        color: "transparent"

        Image {
            id: backBtnIcon
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: root.__devIconHeight * 0.8
            height: root.__devIconHeight * 0.8
            source: "qrc:/assets/images/DeviceIconOrange.svg"
            sourceSize.width: root.__devIconHeight * 0.8
            sourceSize.height: root.__devIconHeight * 0.8
            fillMode: Image.PreserveAspectFit
        }

        MouseArea {
            id: iconArea
            objectName: "iconArea"
            anchors.fill: parent

            // Counts only while the press lasts on the icon in the active window: a release, a
            // cancelled press, a drag off the icon or the window losing focus stops it, and the
            // next press counts from the start.
            Timer {
                id: pressAndHoldTimer
                objectName: "pressAndHoldTimer"
                interval: 10000
                running: iconArea.containsPress && iconArea.Window.active
                repeat: false
                onTriggered: root.openDeveloperSettings()
            }
        }
    }

    Item {
        id: itemsColumn
        anchors.left: iconContainer.right
        anchors.top: parent.top
        width: root.width - iconContainer.width
        implicitHeight: childrenRect.height

        Rectangle {
            id: aliasItem
            anchors.top: parent.top
            width: parent.width
            height: root.__devIconHeight
            color: "transparent"

            Rectangle {
                id: aliasTextContainer
                anchors.left: parent.left
                height: parent.height
                width: childrenRect.width
                color: "transparent"

                Text {
                    id: aliasHeader
                    objectName: "aliasHeader"
                    anchors.top: parent.top
                    anchors.left: parent.left
                    height: aliasItem.height / 2
                    text: HvLanguage.translatedText.Settings.ConnectedTo
                    font.pixelSize: Sizes.b2FontSize
                    font.family: Sizes.fontBold.font.family
                    font.bold: true
                    verticalAlignment: Text.AlignBottom
                }

                Pane {
                    id: aliasTextBackground
                    anchors.top: aliasHeader.bottom
                    anchors.topMargin: 10
                    anchors.left: parent.left
                    padding: 0
                    height: aliasTextInput.implicitHeight + 5
                    width: aliasTextInput.implicitWidth + 10
                    Material.background: Colors.hvWhite
                    Material.elevation: aliasTextInput.enabled ? 2 : 0

                    TextInput {
                        id: aliasTextInput
                        objectName: "aliasTextInput"
                        anchors.centerIn: parent
                        enabled: false
                        focus: false
                        text: root.alias
                        color: Colors.darkGray
                        font.pixelSize: Sizes.b2FontSize
                        font.underline: false
                        verticalAlignment: Text.AlignBottom
                        inputMethodHints: Qt.ImhNoPredictiveText

                        HoverHandler {
                            cursorShape: Qt.IBeamCursor
                        }

                        // Disabling the field takes its focus, which may end the edit a second
                        // time: only the edit that was open counts.
                        onEditingFinished: {
                            if (!enabled)
                                return
                            const entered = text
                            root.enableAliasTextInput(false)
                            if (entered !== "")
                                root.aliasUpdated(entered)
                            else
                                text = Qt.binding(function () { return root.alias })
                        }
                    }
                }
            }

            Button {
                id: changeAliasBtn
                objectName: "changeAliasBtn"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: root.__devIconHeight
                width: aliasTextContainer.childrenRect.width
                text: ""
                hoverEnabled: false
                background: Rectangle {
                    color: "transparent"
                }

                Image {
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 5
                    width: Sizes.b2FontSize
                    height: Sizes.b2FontSize
                    sourceSize.width: Sizes.b2FontSize
                    sourceSize.height: Sizes.b2FontSize
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/assets/images/Edit.svg"
                    opacity: changeAliasBtn.down ? 0.6 : 1
                }

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }

                onClicked: root.enableAliasTextInput(true)
            }
        }

        Loader {
            id: blankSpacer
            anchors.top: aliasItem.bottom
            width: parent.width
            height: root.__devIconHeight / 3
            sourceComponent: infoComponent
            property string key: ""
            property string value: ""
        }

        Loader {
            id: serNumberInfo
            objectName: "serNumberInfo"
            anchors.top: blankSpacer.bottom
            width: parent.width
            height: root.__devIconHeight / 2
            sourceComponent: infoComponent
            property string key: HvLanguage.translatedText.Settings.SerialNumber
            property string value: root.serialNumber
        }

        Loader {
            id: battLevelInfo
            objectName: "battLevelInfo"
            anchors.top: serNumberInfo.bottom
            width: parent.width
            height: root.__devIconHeight / 2
            sourceComponent: infoComponent
            property string key: HvLanguage.translatedText.Settings.BatteryLvl
            property string value: Rules.batteryText(root.batteryLevel)
        }

        Loader {
            id: memoryInfo
            objectName: "memoryInfo"
            anchors.top: battLevelInfo.bottom
            width: parent.width
            height: root.__devIconHeight / 2
            sourceComponent: infoComponent
            property string key: HvLanguage.translatedText.Settings.Memory
            property string value: Rules.memoryText(root.availableMemory)
        }

        Loader {
            id: softwareInfo
            objectName: "softwareInfo"
            anchors.top: memoryInfo.bottom
            width: parent.width
            height: root.__devIconHeight / 2
            sourceComponent: infoComponent
            property string key: HvLanguage.translatedText.Settings.SoftwareVersion
            property string value: root.softwareVersion
        }
    }

    Component {
        id: infoComponent

        Rectangle {
            id: infoItem
            anchors.fill: parent
            color: "transparent"

            Text {
                objectName: "infoKey"
                anchors.left: parent.left
                height: parent.height
                text: key
                font.pixelSize: Sizes.b2FontSize
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
            }

            Text {
                objectName: "infoValue"
                anchors.right: parent.right
                height: parent.height
                text: value
                font.pixelSize: Sizes.b2FontSize
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
            }
        }
    }
}
