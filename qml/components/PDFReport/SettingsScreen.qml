import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../global/."
import "../../store/."
import "../Messages"
import "../UI"
import "ReportSettingsRules.js" as Rules
import "../UI/FileChoiceRules.js" as FileChoiceRules
import "../../global/EntryRules.js" as Entry

// The report settings page of the report wizard: store name, address and logo, the refraction
// result threshold and the custom message. It takes the seven stored values from its host, asks
// it to read them again, shows them 100 ms later and hands them back on OK; a logo chosen or
// removed is handed over only with OK, so leaving without OK changes nothing.
Item {
    id: root

    required property string configStoreName
    required property string configStoreAddress
    required property string configStoreLogoDir
    required property double configVisualExamHandle1
    required property double configVisualExamHandle2
    required property string configCustomMessage
    required property int configCustomMessageCheck

    // The wizard tells its pages apart by these markers.
    property bool isSettingsScreenPage: true

    signal readSettings
    signal sendSettings(string StoreName, string StoreAddress, string StoreLogoDir, double visualAcuityHandle1,
                        double visualAcuityHandle2, string customMessage, int customMessageCheck)
    signal sendStoreLogoDir(string StoreLogoDir)
    signal goBack

    readonly property int __TextInputHeight: 50
    readonly property int __headerHeight: 30
    readonly property int __topMargin: 30

    property bool __showToolTip: false
    property bool __showToolTipAdress: false
    property bool __showToolTipThreshold: false
    property bool __showToolTipMessage: false

    // The logo chosen (its URL) or removed ("") on this screen, undefined while unchanged.
    property var __logoChoice: undefined
    // Set by a save, cleared by any change: OK then stays shut until something changes.
    property bool __saved: false
    // A threshold that reads as no number (a lone ".") is not saved.
    readonly property bool __thresholdValid: isFinite(root.configVisualExamHandle1)
    // Set while a refused threshold gives way to the value in force, which keeps its word.
    property bool __restoringThreshold: false
    // The threshold in force when the field took the keyboard: what a refused entry leaves.
    property double __thresholdBefore: NaN

    function enableOkButton() {
        __saved = false
    }

    function __fill() {
        storeNameRect.input.text = root.configStoreName
        storeAddressRect.input.text = root.configStoreAddress
        customMessageInput.text = root.configCustomMessage
        messageCheckBox.checked = root.configCustomMessageCheck === 1
        visualExamResultsInput.text = Rules.thresholdText(root.configVisualExamHandle1)
        fileNameText.text = Rules.logoFileName(root.configStoreLogoDir)
    }

    function __logoButtonClicked() {
        if (root.configStoreLogoDir === "") {
            fileDialog.open()
            return
        }
        fileNameText.text = ""
        root.configStoreLogoDir = ""
        root.__logoChoice = ""
    }

    // The file dialog's choice, its URL kept as it is (the host resolves it).
    function __logoChosen(url) {
        const chosen = String(url)
        if (chosen === "")
            return
        fileNameText.text = Rules.logoFileName(chosen)
        root.configStoreLogoDir = chosen
        root.__logoChoice = chosen
    }

    function __okClicked() {
        if (okButton.opacity !== 1)
            return
        if (root.__logoChoice !== undefined) {
            const logo = root.__logoChoice
            root.__logoChoice = undefined
            root.sendStoreLogoDir(logo)
        }
        root.sendSettings(root.configStoreName, root.configStoreAddress, root.configStoreLogoDir,
                          root.configVisualExamHandle1, root.configVisualExamHandle2, root.configCustomMessage,
                          root.configCustomMessageCheck)
        root.__saved = true
        root.goBack()
    }

    onConfigStoreNameChanged: enableOkButton()
    onConfigStoreAddressChanged: enableOkButton()
    onConfigStoreLogoDirChanged: enableOkButton()
    onConfigVisualExamHandle1Changed: enableOkButton()
    onConfigVisualExamHandle2Changed: enableOkButton()
    onConfigCustomMessageChanged: enableOkButton()
    onConfigCustomMessageCheckChanged: {
        if (root.configCustomMessageCheck === 1 && root.configCustomMessage.length === 0) {
            root.configCustomMessage = HvLanguage.translatedText.PatientReportMenu.IncludeMsgPH
            customMessageInput.text = root.configCustomMessage
        }
    }

    // The re-read comes first: a host that has not read the stored values yet would otherwise
    // have its stored message replaced by the default text.
    Component.onCompleted: {
        root.readSettings()
        if (root.configCustomMessage.length === 0)
            root.configCustomMessage = HvLanguage.translatedText.PatientReportMenu.IncludeMsgPH
        delayTimer.start()
    }

    Timer {
        id: delayTimer
        objectName: "delayTimer"
        interval: 100
        repeat: false
        running: false
        onTriggered: root.__fill()
    }

    // The info button beside a row's title and its tool tip.
    component InfoTip: Item {
        id: tip

        property string tipText
        property bool flag: false
        property int anchorHeightFactor: 1
        property real tipWidth: -1
        readonly property alias hovered: hoverArea.hovered
        readonly property alias toolTip: toolTip
        signal infoPressed

        width: infoButton.width
        height: infoButton.height

        Button {
            id: infoButton
            objectName: "infoButton"
            width: 0.4 * Sizes.devIconHeight
            height: width
            anchors.centerIn: parent
            padding: 0
            topInset: 0
            bottomInset: 0
            leftInset: 0
            rightInset: 0
            text: ""
            background: Rectangle {
                width: infoButton.width
                height: infoButton.height
                color: "transparent"
                HoverHandler {
                    id: hoverArea
                    cursorShape: Qt.PointingHandCursor
                }
            }
            contentItem: Item {}
            onPressed: tip.infoPressed()

            Image {
                width: 0.25 * Sizes.devIconHeight
                height: width
                anchors.centerIn: parent
                sourceSize.width: width
                sourceSize.height: height
                source: "qrc:/assets/images/InfoIconDb.svg"
                fillMode: Image.PreserveAspectFit
                opacity: 0.6
            }
        }

        Item {
            id: toolTipAnchor
            width: infoButton.width
            height: tip.anchorHeightFactor * infoButton.height
            anchors.left: parent.left
            anchors.top: parent.bottom
            anchors.topMargin: parent.height / 3

            ToolTip {
                id: toolTip
                objectName: "toolTip"
                x: (toolTipAnchor.width - width) / 2
                y: (toolTipAnchor.height - height) / 2
                width: tip.tipWidth >= 0 ? tip.tipWidth : implicitWidth
                delay: 200
                timeout: 5000
                visible: hoverArea.hovered || tip.flag
                contentItem: Text {
                    text: tip.tipText
                    textFormat: Text.PlainText
                    font.pixelSize: Sizes.b3FontSize
                    wrapMode: Text.WordWrap
                    color: Colors.slateGray
                }
                background: Rectangle {
                    color: Colors.backgroundGray
                    border.color: Colors.darkGray
                    radius: 10
                }
            }
        }
    }

    // A title, an info button and a multi-line input of the store's name or address.
    component StoreTextRow: Rectangle {
        id: row

        property string title
        property alias tipText: rowTip.tipText
        property alias tipFlag: rowTip.flag
        property string editorName
        property int limit: Rules.storeNameLimit
        property int inputHeight: 50
        property alias input: editor
        property alias tip: rowTip
        signal edited(string text)
        signal infoPressed

        height: childrenRect.height
        color: "transparent"

        Text {
            id: rowTitle
            anchors.left: parent.left
            text: row.title
            color: Colors.slateGray
            font.pixelSize: Sizes.b1FontSize
        }

        InfoTip {
            id: rowTip
            anchors.left: rowTitle.right
            anchors.verticalCenter: rowTitle.verticalCenter
            onInfoPressed: row.infoPressed()
        }

        Rectangle {
            anchors.top: rowTitle.bottom
            width: row.width
            height: row.inputHeight
            radius: 5
            color: Colors.backgroundGray
            clip: true

            TextEdit {
                id: editor
                objectName: row.editorName
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                horizontalAlignment: TextEdit.AlignLeft
                verticalAlignment: TextEdit.AlignVCenter
                font.pixelSize: Sizes.b2FontSize
                color: Colors.slateGray
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                selectByMouse: true
                clip: true
                onTextChanged: {
                    if (text.length > row.limit) {
                        remove(row.limit, text.length)
                        return
                    }
                    row.edited(text)
                }
            }
        }
    }

    Rectangle {
        id: settingsScreenPageHeader
        objectName: "settingsScreenPageHeader"
        width: root.width
        height: root.__headerHeight
        color: "transparent"

        Text {
            objectName: "settingsTitle"
            anchors.left: parent.left
            anchors.top: parent.top
            text: HvLanguage.translatedText.PatientReportMenu.PatientReport
            font.family: Sizes.fontBold.font.family
            font.weight: Font.Bold
            font.pixelSize: Sizes.h2FontSize
            color: Colors.darkGray
        }
    }

    Column {
        id: pageContentColumn
        objectName: "pageContentColumn"
        width: root.width
        height: root.height - root.__headerHeight
        anchors.top: settingsScreenPageHeader.bottom
        anchors.topMargin: root.__topMargin / 2
        spacing: root.__topMargin

        ScrollView {
            id: scroll
            objectName: "settingsScroll"
            width: pageContentColumn.width
            // Shorter in a low window, where the menu's stack gives up height: the Ok button
            // stays in view and the settings scroll.
            height: Math.max(0, Math.min(375, pageContentColumn.height - root.__topMargin / 2 - pageContentColumn.spacing
                                              - okButton.height))
            contentWidth: width
            contentHeight: columnLayout.implicitHeight
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
            ScrollBar.vertical: ScrollBarDefault {
                objectName: "settingsScrollBar"
                parent: scroll
                // On the end edge: the right, or the left when mirrored.
                x: scroll.mirrored ? 0 : scroll.width - width
                height: scroll.height
                visible: scroll.height < scroll.contentHeight
            }
            background: Rectangle {
                color: "transparent"
            }

            Column {
                id: columnLayout
                objectName: "columnLayout"
                // The scroll bar's room is at the end edge.
                x: scroll.mirrored ? 10 : 0
                width: scroll.width - 10
                spacing: 15

                StoreTextRow {
                    id: storeNameRect
                    objectName: "storeNameRect"
                    title: HvLanguage.translatedText.PatientReportMenu.StoreName
                    tipText: HvLanguage.translatedText.PatientReportMenu.StoreNameTT
                    tipFlag: root.__showToolTip
                    width: columnLayout.width
                    inputHeight: root.__TextInputHeight
                    editorName: "storeNameInput"
                    limit: Rules.storeNameLimit
                    onEdited: text => root.configStoreName = text
                    onInfoPressed: root.__showToolTip = ViewportStore.platformOs === "android"
                }

                StoreTextRow {
                    id: storeAddressRect
                    objectName: "storeAddressRect"
                    title: HvLanguage.translatedText.PatientReportMenu.StoreAddress
                    tipText: HvLanguage.translatedText.PatientReportMenu.StoreAddressTT
                    tipFlag: root.__showToolTipAdress
                    width: columnLayout.width
                    inputHeight: root.__TextInputHeight
                    editorName: "storeAddressInput"
                    limit: Rules.storeAddressLimit
                    onEdited: text => root.configStoreAddress = text
                    onInfoPressed: root.__showToolTipAdress = ViewportStore.platformOs === "android"
                }

                Rectangle {
                    id: storeLogoRect
                    objectName: "storeLogoRect"
                    width: columnLayout.width
                    height: childrenRect.height
                    color: "transparent"

                    Text {
                        id: storeLogoText
                        anchors.left: parent.left
                        text: HvLanguage.translatedText.PatientReportMenu.StoreLogo
                        color: Colors.slateGray
                        font.pixelSize: Sizes.b1FontSize
                    }

                    PDFSettingsButton {
                        id: inputFileButton
                        objectName: "inputFileButton"
                        width: storeLogoRect.width / 2
                        height: 50
                        btnWidth: storeLogoRect.width * 0.45
                        btnHeight: 30
                        anchors.right: parent.right
                        anchors.verticalCenter: storeLogoText.verticalCenter
                        value: root.configStoreLogoDir === "" ? HvLanguage.translatedText.PatientReportMenu.LoadLogo
                                                              : HvLanguage.translatedText.PatientReportMenu.RemoveLogo

                        MouseArea {
                            id: inputFileMouseArea
                            objectName: "inputFileMouseArea"
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.__logoButtonClicked()
                        }
                    }

                    Text {
                        id: fileNameText
                        objectName: "fileNameText"
                        anchors.left: parent.left
                        anchors.top: inputFileButton.bottom
                        text: ""
                        textFormat: Text.PlainText
                        color: Colors.slateGray
                        font.pixelSize: Sizes.b4FontSize
                    }
                }

                Rectangle {
                    id: visualExamResultsRect
                    objectName: "visualExamResultsRect"
                    width: columnLayout.width
                    height: childrenRect.height
                    color: "transparent"

                    Text {
                        id: visualExamResultsText
                        anchors.left: parent.left
                        objectName: "visualExamResultsText"
                        // Wraps before it pushes the info button out of the pane.
                        width: Math.min(implicitWidth, visualExamResultsRect.width - infoLogoContainerThreshold.width - 4)
                        wrapMode: Text.WordWrap
                        text: HvLanguage.translatedText.PatientReportMenu.ResultThreshold
                        textFormat: Text.PlainText
                        color: Colors.slateGray
                        font.pixelSize: Sizes.b1FontSize
                    }

                    InfoTip {
                        id: infoLogoContainerThreshold
                        objectName: "thresholdTip"
                        anchors.left: visualExamResultsText.right
                        anchors.verticalCenter: visualExamResultsText.verticalCenter
                        tipText: HvLanguage.translatedText.PatientReportMenu.ResultThresholdTT
                        flag: root.__showToolTipThreshold
                        anchorHeightFactor: 3
                        tipWidth: root.width
                        onInfoPressed: root.__showToolTipThreshold = ViewportStore.platformOs === "android"
                    }

                    TextField {
                        id: visualExamResultsInput
                        objectName: "visualExamResultsInput"
                        width: visualExamResultsRect.width / 3 - 10
                        height: root.__TextInputHeight
                        anchors.top: visualExamResultsText.bottom
                        anchors.left: visualExamResultsText.left
                        clip: true
                        topPadding: 0
                        bottomPadding: 0
                        leftPadding: 4
                        rightPadding: 4
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: Sizes.b3FontSize
                        color: Colors.slateGray
                        Material.accent: Colors.slateGray
                        background: Rectangle {
                            color: Colors.backgroundGray
                            radius: 5
                        }
                        // Every character a number can hold is taken, a decimal comma shown as
                        // the point; a text the field cannot read is no threshold: the one in
                        // force before the edit stays (OK saves it) and the word under the field
                        // says so.
                        // Leaving the field puts the earlier value back; the word then goes by
                        // itself.
                        validator: RegularExpressionValidator { regularExpression: Entry.NUMBER_CHARACTERS }
                        maximumLength: Rules.thresholdMaxLength(text)
                        onTextEdited: Entry.showDecimalPoint(visualExamResultsInput)
                        onTextChanged: {
                            const kept = Rules.cutThreshold(text)
                            if (kept !== text) {
                                text = kept
                                return
                            }
                            const value = Rules.thresholdEntry(text)
                            const readable = value !== null && isFinite(value)
                            if (readable)
                                root.configVisualExamHandle1 = value
                            else if (isFinite(root.__thresholdBefore))
                                root.configVisualExamHandle1 = root.__thresholdBefore
                            if (!root.__restoringThreshold)
                                thresholdRefusal.shown = !readable
                        }
                        onActiveFocusChanged: {
                            if (activeFocus)
                                root.__thresholdBefore = root.configVisualExamHandle1
                        }
                        onEditingFinished: {
                            if (!thresholdRefusal.shown)
                                return
                            root.__restoringThreshold = true
                            text = Rules.thresholdText(root.configVisualExamHandle1)
                            root.__restoringThreshold = false
                        }

                        EntryHint {
                            id: thresholdRefusal
                            objectName: "thresholdRefusal"
                            seconds: visualExamResultsInput.activeFocus ? 0 : 4
                            text: HvLanguage.translatedText.Messages.NumberRefused || ""
                        }
                    }

                    Text {
                        id: diopterDText
                        anchors.left: visualExamResultsInput.right
                        anchors.leftMargin: 10
                        anchors.top: visualExamResultsText.bottom
                        anchors.topMargin: 16
                        verticalAlignment: Text.AlignVCenter
                        text: HvLanguage.translatedText.PatientReportMenu.Diopters
                        color: Colors.slateGray
                        font.pixelSize: Sizes.b3FontSize
                    }
                }

                Rectangle {
                    id: customMessageRect
                    objectName: "customMessageRect"
                    width: columnLayout.width
                    height: childrenRect.height
                    color: "transparent"

                    Text {
                        id: customMessageText
                        anchors.left: parent.left
                        text: HvLanguage.translatedText.PatientReportMenu.IncludeMsg
                        color: Colors.slateGray
                        font.pixelSize: Sizes.b1FontSize
                    }

                    InfoTip {
                        id: infoLogoContainerMessage
                        objectName: "messageTip"
                        anchors.left: customMessageText.right
                        anchors.verticalCenter: customMessageText.verticalCenter
                        tipText: HvLanguage.translatedText.PatientReportMenu.IncludeMsgTT
                        flag: root.__showToolTipMessage
                        onInfoPressed: root.__showToolTipMessage = ViewportStore.platformOs === "android"
                    }

                    CheckBox {
                        id: messageCheckBox
                        objectName: "messageCheckBox"
                        anchors.right: parent.right
                        anchors.verticalCenter: customMessageText.verticalCenter
                        text: ""
                        checked: false
                        indicator: Rectangle {
                            implicitWidth: 17
                            implicitHeight: 17
                            x: (messageCheckBox.width - width) / 2
                            y: (messageCheckBox.height - height) / 2
                            radius: 3
                            border.width: 2
                            border.color: messageCheckBox.checked ? "transparent" : Colors.slateGray
                            color: messageCheckBox.checked ? Colors.hvOrange : Colors.hvWhite

                            Image {
                                anchors.centerIn: parent
                                width: 17
                                height: 17
                                sourceSize.width: 17
                                sourceSize.height: 17
                                source: "qrc:/assets/images/TickWhite.svg"
                                fillMode: Image.PreserveAspectFit
                                visible: messageCheckBox.checked
                            }
                        }
                        onCheckedChanged: {
                            root.configCustomMessageCheck = checked ? 1 : 0
                            root.enableOkButton()
                        }
                    }

                    Rectangle {
                        id: messageBox
                        anchors.top: customMessageText.bottom
                        width: customMessageRect.width
                        height: 2 * root.__TextInputHeight
                        radius: 5
                        color: Colors.backgroundGray
                        clip: true

                        TextEdit {
                            id: customMessageInput
                            objectName: "customMessageInput"
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            horizontalAlignment: TextEdit.AlignLeft
                            verticalAlignment: TextEdit.AlignVCenter
                            font.pixelSize: Sizes.b2FontSize
                            color: Colors.slateGray
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            selectByMouse: true
                            clip: true
                            enabled: messageCheckBox.checked
                            opacity: enabled ? 1.0 : 0.4
                            onTextChanged: {
                                if (text.length > Rules.messageLimit) {
                                    remove(Rules.messageLimit, text.length)
                                    return
                                }
                                root.configCustomMessage = text
                            }
                        }
                    }
                }
            }
        }

        StandardButton {
            id: okButton
            objectName: "okButton"
            width: pageContentColumn.width
            anchors.horizontalCenter: parent.horizontalCenter
            text: HvLanguage.translatedText.PatientLog.Ok
            bkgColor: Colors.hvOrange
            opacity: root.__saved || !root.__thresholdValid ? 0.6 : 1

            MouseArea {
                id: okMouseArea
                objectName: "okMouseArea"
                anchors.fill: parent
                cursorShape: okButton.opacity === 1 ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: root.__okClicked()
            }
        }
    }

    FileChooser {
        id: fileDialog
        objectName: "fileDialog"
        fileMode: FileChooser.Mode.Open
        title: HvLanguage.translatedText.PatientReportMenu.StoreLogo
        nameFilters: [FileChoiceRules.nameFilter(HvLanguage.translatedText.Messages.FilesImages, "*.png *.jpg *.jpeg")]
        onAccepted: root.__logoChosen(selectedFile)
    }
}
