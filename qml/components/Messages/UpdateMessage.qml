import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../global/."
import "../UI"

// The dialog of the firmware and application update flows: checking, an offer with its new
// features, up to date, network and server errors, installing. Title, texts, buttons and
// colours are computed at each showing; the dialog only reports its buttons.
Popup {
    id: root

    enum Buttons {
        Ok = 1,
        Cancel = 2
    }
    enum Target {
        Firmware = 1,
        Companion = 2
    }
    enum Type {
        Check = 1,
        Update = 2,
        UpToDate = 3,
        NetworkError = 4,
        ServerError = 5,
        Installing = 6
    }

    property string version: ""
    property string newFeatures: ""
    property int msgType: UpdateMessage.Type.Check
    property int msgTarget: UpdateMessage.Target.Firmware
    property bool isDownloading: false
    property bool forceUpdateMandatory: false
    // Where the installation is (download, transfer to the device); shown while installing.
    property string progressText: ""
    // While installing: the package is still being downloaded (nothing has gone to the device).
    property bool downloadStage: false

    signal okButtonClicked
    signal cancelButtonClicked

    readonly property int __windowWidth: 300
    readonly property int __cornerRadius: 25
    readonly property int __contentPadding: 20
    readonly property int __iconSize: 35
    readonly property int __headerHeight: 50
    property string __okBtnColor: "transparent"
    property string __cancelBtnColor: "transparent"
    property string __highlightColor: "transparent"
    property string __headerText: ""
    property string __subheaderText: ""
    property string __infoText: ""
    property int __standardButtons: UpdateMessage.Buttons.Ok
    property ListModel __newFeaturesList: ListModel {}

    readonly property bool __isError: msgType === UpdateMessage.Type.NetworkError
                                      || msgType === UpdateMessage.Type.ServerError

    // One row per line-feed separated piece, empty pieces included.
    function createNewFeaturesList() {
        __newFeaturesList.clear()
        const pieces = newFeatures.split("\n")
        for (let i = 0; i < pieces.length; ++i)
            __newFeaturesList.append({ "feature": pieces[i] })
    }

    function defineMsg() {
        const texts = HvLanguage.translatedText.Messages
        __headerText = msgTarget === UpdateMessage.Target.Firmware ? texts.UpdateMsgTitle1 : texts.UpdateMsgTitle2
        switch (msgType) {
        case UpdateMessage.Type.Check:
            __standardButtons = UpdateMessage.Buttons.Cancel
            __subheaderText = texts.UpdateMsg1
            break
        case UpdateMessage.Type.Update:
            __standardButtons = forceUpdateMandatory ? UpdateMessage.Buttons.Ok
                                                     : (UpdateMessage.Buttons.Ok | UpdateMessage.Buttons.Cancel)
            __subheaderText = texts.UpdateMsg3
            break
        case UpdateMessage.Type.UpToDate:
            __standardButtons = UpdateMessage.Buttons.Ok
            __subheaderText = texts.UpdateMsg2
            break
        case UpdateMessage.Type.NetworkError:
            __standardButtons = UpdateMessage.Buttons.Ok
            __subheaderText = texts.UpdateMsg4
            __infoText = texts.UpdateMsg4_2
            break
        case UpdateMessage.Type.ServerError:
            __standardButtons = UpdateMessage.Buttons.Ok
            __subheaderText = texts.UpdateMsg5
            __infoText = texts.UpdateMsg5_2
            break
        case UpdateMessage.Type.Installing:
            __standardButtons = forceUpdateMandatory ? 0 : UpdateMessage.Buttons.Cancel
            __subheaderText = downloadStage ? texts.FirmwareDownloadingTitle : texts.UpdateMsg6
            __infoText = downloadStage ? texts.FirmwareDownloadingInfo : texts.UpdateMsg6_2
            break
        default:
            break
        }
    }

    function setColors() {
        __highlightColor = msgTarget === UpdateMessage.Target.Companion ? Colors.hvOrange : Colors.hvWarning
        if (__isError)
            __highlightColor = Colors.hvError
        __okBtnColor = __highlightColor
        __cancelBtnColor = Colors.lightGray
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
        createNewFeaturesList()
        setColors()
    }
    onNewFeaturesChanged: createNewFeaturesList()
    // From the download to the transfer the heading changes on screen.
    onDownloadStageChanged: {
        if (visible)
            defineMsg()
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
            text: root.__headerText
            wrapMode: Text.WordWrap
            color: root.__highlightColor
            font.pixelSize: Sizes.b2FontSize
            font.bold: true
            verticalAlignment: Text.AlignTop
            horizontalAlignment: Text.AlignHCenter
        }
        Image {
            id: msgIcon
            objectName: "msgIcon"
            visible: root.__isError
            width: root.__iconSize
            height: root.__iconSize
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/assets/images/ErrorRed.svg"
            fillMode: Image.PreserveAspectFit
            sourceSize.width: width
            sourceSize.height: width
        }
        Item {
            id: iconSpacer
            visible: root.__isError
            width: parent.width
            height: 10
        }
        Text {
            id: subheader
            objectName: "subheader"
            width: parent.width
            text: root.__subheaderText
            wrapMode: Text.WordWrap
            color: Colors.darkGray
            font.pixelSize: Sizes.h3FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Sizes.fontBold.font.weight
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
        }
        Item {
            id: infoSpacer
            visible: root.__isError
            width: parent.width
            height: 10
        }
        Text {
            id: info
            objectName: "info"
            width: parent.width
            visible: root.__isError || root.msgType === UpdateMessage.Type.Installing
            text: root.__infoText
            wrapMode: Text.WordWrap
            color: Colors.hvGray
            font.pixelSize: Sizes.b1FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Sizes.fontBold.font.weight
            verticalAlignment: Text.AlignBottom
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            id: progress
            objectName: "progressText"
            width: parent.width
            topPadding: 10
            visible: root.msgType === UpdateMessage.Type.Installing && root.progressText !== ""
            text: root.progressText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Colors.slateGray
            font.pixelSize: Sizes.b2FontSize
            horizontalAlignment: Text.AlignHCenter
        }
        Item {
            width: parent.width
            height: 25
        }
        Rectangle {
            id: listViewContainer
            objectName: "listViewContainer"
            width: parent.width
            height: root.__headerHeight * 4
            color: Colors.backgroundGray
            radius: root.__cornerRadius
            visible: root.msgType === UpdateMessage.Type.Update

            Row {
                id: textContainer
                width: parent.width - 40
                height: root.__headerHeight
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                anchors.topMargin: 10
                spacing: 20

                Text {
                    id: whatsNewText
                    width: textContainer.width * 0.7
                    anchors.verticalCenter: parent.verticalCenter
                    text: HvLanguage.translatedText.Messages.UpdateMsgFeatures
                    color: Colors.slateGray
                    font.pixelSize: Sizes.b2FontSize
                    font.family: Sizes.fontBold.font.family
                    font.weight: Sizes.fontBold.font.weight
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
                Text {
                    id: versionText
                    objectName: "versionText"
                    width: textContainer.width * 0.3
                    anchors.verticalCenter: parent.verticalCenter
                    // The version comes from the cloud: never markup.
                    textFormat: Text.PlainText
                    text: HvLanguage.translatedText.Messages.Version + root.version
                    color: root.__highlightColor
                    font.pixelSize: Sizes.b2FontSize
                    font.family: Sizes.fontBold.font.family
                    font.weight: Sizes.fontBold.font.weight
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignHCenter
                }
            }

            ListView {
                id: newFeaturesView
                objectName: "newFeaturesView"
                clip: true
                width: parent.width - 20
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: textContainer.bottom
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 20
                spacing: 5
                model: root.__newFeaturesList
                interactive: contentHeight > height

                ScrollBar.vertical: ScrollBarDefault {
                    id: scrollBar
                    objectName: "featuresScrollBar"
                    anchors.right: parent.right
                    active: newFeaturesView.contentHeight > newFeaturesView.height
                    visible: newFeaturesView.contentHeight > newFeaturesView.height
                }

                delegate: Item {
                    id: listComponent
                    required property string feature
                    width: listViewContainer.width - 40
                    height: featureText.height
                    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined

                    Text {
                        id: featureText
                        objectName: "featureText"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        // Feature texts come from the cloud: never markup, never fetched images.
                        textFormat: Text.PlainText
                        text: listComponent.feature
                        color: Colors.slateGray
                        font.pixelSize: Sizes.b3FontSize
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.WordWrap
                    }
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
            visible: (root.__standardButtons & UpdateMessage.Buttons.Ok) !== 0
            text: root.msgType === UpdateMessage.Type.Update ? HvLanguage.translatedText.Messages.Update
                                                             : HvLanguage.translatedText.PatientLog.Ok
            bkgColor: root.__okBtnColor
            onClicked: root.okButtonClicked()
        }
        Item {
            width: parent.width
            height: 5
        }
        StandardButton {
            id: cancelBtn
            objectName: "cancelButton"
            width: parent.width
            visible: (root.__standardButtons & UpdateMessage.Buttons.Cancel) !== 0 && !root.isDownloading
            text: root.msgType === UpdateMessage.Type.Update ? HvLanguage.translatedText.Messages.RemindLater
                                                             : HvLanguage.translatedText.PatientLog.Cancel
            bkgColor: root.__cancelBtnColor
            onClicked: root.cancelButtonClicked()
        }
        Item {
            width: parent.width
            height: 20
        }
    }
}
