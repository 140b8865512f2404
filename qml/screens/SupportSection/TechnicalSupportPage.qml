import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import QtCore
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../store/."
import "../../components/Layout"
import "../../components/Messages"
import "../../components/SupportSection"
import "../../components/UI"
import "../../components/UI/FileChoiceRules.js" as FileChoiceRules
import "../../components/SupportSection/Connectivity.js" as Connectivity
import "../../components/SupportSection/TechnicalSupportRules.js" as Rules

// The technical support page: a service request filed as a tracker ticket (with the device's
// logs when its firmware allows), the export of the device's logs into an ".enc" file and the
// import of an ".enc" configuration into the device, each behind a progress overlay.
Page {
    id: root

    required property string language
    required property ListModel languageOptions

    property bool __loadingPageEnabled: false
    property bool __deviceConnected: false
    property bool __isVersionValid: false
    property string __softwareVersion: ""
    property bool __technicalSupportFormPopUpVisible: false
    property int __buttonIndexClicked: -1
    property bool __exportMode: false
    property int __technicalSupportProgressPercent: -1
    property bool __advancedSettingsVisible: false
    property bool __sendBtnClicked: false
    property bool __blockMessages: false

    property string __nameTextField: ""
    property string __emailTextField: ""
    property string __companyNameTextField: ""
    property string __phoneNumberTextField: ""
    property string __addressTextField: ""
    property string __cityTextField: ""
    property string __postalCodeTextField: ""
    property string __stateRegionTextField: ""
    property string __countryFieldTextField: ""
    property string __productModelSelected: ""
    property string __productSellerTextField: ""
    property string __issueDescriptionTextField: ""
    property string __deviceSerialTextField: ""
    property string __issueSelectedIssues: ""

    // The status report acted on is the one this page's own call asked for: other screens ask
    // too, and a second reading of a pending request would export or file it again.
    property bool __statusRequested: false
    // The request's log export is running; its outcome files the ticket.
    property bool __awaitingLogs: false
    // A ticket is with the controller until it is filed or fails.
    property bool __ticketPending: false
    // The transfer the ".enc" dialog started: 0 none, 1 log export, 2 configuration import.
    property int __transferPending: 0
    // The file of the export under way, named by its confirmation; whether the import's file was
    // refused as no configuration.
    property string __exportUrl: ""
    property bool __importNotConfiguration: false
    // Open connectivity checks by request id.
    property var __pendingChecks: ({})
    // A service request is under way, from Send until it is filed or has failed: the page must
    // stay (its answers and its log export file the ticket).
    readonly property bool requestPending: __sendBtnClicked || __awaitingLogs || __ticketPending

    readonly property ListModel __fileUrlsListModel: ListModel {}
    readonly property ListModel __countriesListModel: ListModel {}
    readonly property ListModel __issuesTypeListModel: ListModel {}

    readonly property int __buttonWidth: 120
    readonly property int __optHeight: 60
    readonly property int __spacing: 16
    readonly property int __anchorMargin: 20

    // The file the controller's default log export writes, as a URL.
    readonly property string __deviceLogUrl: Rules.deviceLogUrl(
                                                 StandardPaths.writableLocation(StandardPaths.AppLocalDataLocation))

    function isInternetAvailable(callback) {
        return Connectivity.isInternetAvailable(MainController, __pendingChecks, callback)
    }

    function compareVersions() {
        __isVersionValid = Rules.isSupportFirmware(__softwareVersion)
    }

    function loadShadow() {
        const state = MainController.deviceState
        __softwareVersion = state.softwareVersion
        // A typed serial stays until a device reports its own.
        if (state.serialNumber !== "")
            __deviceSerialTextField = state.serialNumber
    }

    function convertFormStringsIntoJsonString() {
        return Rules.complainFormText({
            name: __nameTextField, email: __emailTextField, companyName: __companyNameTextField,
            phoneNumber: __phoneNumberTextField, address: __addressTextField, city: __cityTextField,
            postalCode: __postalCodeTextField, stateRegion: __stateRegionTextField,
            country: __countryFieldTextField, productModel: __productModelSelected,
            deviceSerial: __deviceSerialTextField, productSeller: __productSellerTextField,
            issueDescription: __issueDescriptionTextField, selectedIssues: __issueSelectedIssues
        })
    }

    function convertListModelToJsonString() {
        const paths = []
        for (let i = 0; i < __fileUrlsListModel.count; ++i)
            paths.push(__fileUrlsListModel.get(i).path)
        return Rules.attachmentsText(paths)
    }

    function openMessage(msg) {
        if (!__blockMessages)
            msg.open()
    }

    // The invalid-input message naming the fields that stop the page (`problems` as
    // Rules.invalidInputText takes them).
    property string __invalidInputText: ""
    function openInvalidInput(problems) {
        __invalidInputText = Rules.invalidInputText(problems, HvLanguage.translatedText.Messages)
        openMessage(invalidInputMsg)
    }
    function __fieldProblem(loader) {
        return { "label": loader.fieldLabel, "why": Rules.fieldProblem(loader.textFieldValue, loader.mandatoryField) }
    }

    function forceCloseAllMessages() {
        for (const msg of [deviceNotConnectedMsg, deviceNotConnectedMsg2, invalidInputMsg, notValidSoftwareVersion,
                           noInternetMsg, complaintFinishedMsg, requestAlreadyFiledMsg, mayHaveArrivedMsg,
                           filedWithoutAttachmentsMsg, logsExportedMsg, logsExportFailedMsg,
                           configImportedMsg, configImportFailedMsg, notConfigurationMsg]) {
            if (msg.visible || msg.opened)
                msg.visible = false
        }
    }

    // Asks for the status that decides the waiting action or the pending request.
    function requestStatus() {
        __statusRequested = true
        MainController.getBluetoothStatus()
        __statusRequested = false
    }

    function fileTicket() {
        __ticketPending = true
        MainController.sendComplainFormToWrike(convertFormStringsIntoJsonString(), convertListModelToJsonString())
    }

    function endRequest() {
        __loadingPageEnabled = false
        __technicalSupportProgressPercent = -1
        __sendBtnClicked = false
        __awaitingLogs = false
        __ticketPending = false
    }

    // Only the service request needs the network; the device's log export and configuration
    // import need only the device.
    function rowClicked(type) {
        if (type !== 0) {
            __buttonIndexClicked = type
            requestStatus()
            return
        }
        isInternetAvailable(online => {
            if (online) {
                root.__buttonIndexClicked = type
                root.requestStatus()
            } else {
                root.openMessage(noInternetMsg)
            }
        })
    }

    // Send on the form's last page, once its answers passed: the status report decides the road.
    function sendRequest() {
        if (__sendBtnClicked || __ticketPending)
            return false
        __sendBtnClicked = true
        __technicalSupportFormPopUpVisible = false
        __loadingPageEnabled = true
        requestStatus()
        return true
    }

    function handleStatus(status) {
        const connected = status === ENUMS.CONNECTED
        if (connected)
            compareVersions()
        __deviceConnected = connected
        if (!__statusRequested)
            return
        __statusRequested = false
        if (__sendBtnClicked) {
            if (!connected) {
                __loadingPageEnabled = false
                __technicalSupportProgressPercent = -1
                fileTicket()
                __sendBtnClicked = false
            } else if (__isVersionValid) {
                __loadingPageEnabled = true
                __technicalSupportProgressPercent = 0
                __awaitingLogs = true
                MainController.requestLogsExport()
            } else {
                __loadingPageEnabled = true
                __technicalSupportProgressPercent = 0
                fileTicket()
            }
        } else if (!connected) {
            if (__buttonIndexClicked === 0)
                openMessage(deviceNotConnectedMsg)
            else if (__buttonIndexClicked === 1 || __buttonIndexClicked === 2)
                openMessage(deviceNotConnectedMsg2)
        } else if (__buttonIndexClicked === 0) {
            __technicalSupportFormPopUpVisible = true
        } else if (__buttonIndexClicked === 1 || __buttonIndexClicked === 2) {
            if (__isVersionValid) {
                __technicalSupportFormPopUpVisible = false
                __exportMode = __buttonIndexClicked === 1
                fileDialog.open()
            } else {
                openMessage(notValidSoftwareVersion)
            }
        }
        __buttonIndexClicked = -1
    }

    // The ".enc" dialog's choice, its URL as the dialog gives it (the controller resolves it).
    function encFileChosen(url) {
        const text = url === undefined || url === null ? "" : url.toString()
        if (text === "") {
            console.log("No file selected.")
            return
        }
        if (__exportMode) {
            __transferPending = 1
            __exportUrl = text
            MainController.requestLogsExport(text)
        } else {
            __transferPending = 2
            __importNotConfiguration = false
            MainController.requestConfigurationImport(text)
        }
        // The outcome may have come within the call (a refused start).
        if (__transferPending !== 0) {
            __loadingPageEnabled = true
            __technicalSupportProgressPercent = 0
        }
    }

    // Cancel ends the transfer and the request: a ticket with the controller is withdrawn, and
    // one the tracker had filed already is said to stand.
    function cancelOverlay() {
        MainController.cancelLogsExportRequest()
        const filed = __ticketPending && MainController.cancelComplainForm()
        __transferPending = 0
        endRequest()
        if (filed)
            openMessage(requestAlreadyFiledMsg)
    }

    Component.onCompleted: {
        MainController.obtainWorldCountriesList()
        if (visible) {
            MainController.getBluetoothStatus()
            compareVersions()
            loadShadow()
        }
        const t = HvLanguage.translatedText.TechnicalSupport
        for (const key of ["DeviceNotChargingIssueText", "TouchScreenIssueText", "ResultsNotAccurateIssueText",
                           "ParticleInsideIssueText", "BlankScreenIssueText", "SomethingRattlingIssueText",
                           "WindowCrackedIssueText", "PivotingScreenIssueText", "PowerButtonIssueText", "Other"])
            __issuesTypeListModel.append({ "label": String(t[key]), "selected": false })
    }

    onVisibleChanged: {
        MainController.obtainWorldCountriesList()
        if (visible) {
            __blockMessages = false
            MainController.getBluetoothStatus()
            compareVersions()
            loadShadow()
        } else {
            forceCloseAllMessages()
            __blockMessages = true
        }
    }

    Connections {
        target: MainController

        function onConnectivityChecked(requestId, online) {
            Connectivity.deliver(root.__pendingChecks, requestId, online)
        }
        function onDeviceShadowUpdated() {
            root.loadShadow()
        }
        function onTechnicalSupportProgressChanged(progressPercent) {
            root.__technicalSupportProgressPercent = progressPercent
        }
        function onBluetoothStatusRetrieved(status) {
            root.handleStatus(status)
        }
        function onExportFileFinished(ok) {
            if (root.__awaitingLogs) {
                // The request goes with the logs when they were written, without them otherwise.
                root.__awaitingLogs = false
                if (ok)
                    root.__fileUrlsListModel.append({ "path": root.__deviceLogUrl })
                root.fileTicket()
                if (ok)
                    root.__fileUrlsListModel.remove(root.__fileUrlsListModel.count - 1)
                root.__sendBtnClicked = false
                return
            }
            if (root.__sendBtnClicked)
                return
            root.__loadingPageEnabled = false
            root.__technicalSupportProgressPercent = -1
            if (root.__transferPending === 1) {
                root.__transferPending = 0
                root.openMessage(ok ? logsExportedMsg : logsExportFailedMsg)
            }
        }
        function onImportFileNotConfiguration() {
            if (root.__transferPending === 2)
                root.__importNotConfiguration = true
        }
        function onImportFileFinished(ok) {
            if (root.__sendBtnClicked)
                return
            root.__loadingPageEnabled = false
            root.__technicalSupportProgressPercent = -1
            if (root.__transferPending === 2) {
                root.__transferPending = 0
                const refused = root.__importNotConfiguration
                root.__importNotConfiguration = false
                root.openMessage(ok ? configImportedMsg : refused ? notConfigurationMsg : configImportFailedMsg)
            }
        }
        function onSendWorldCountriesListToQML(countryList) {
            root.__countriesListModel.clear()
            for (let i = 0; i < countryList.length; ++i)
                root.__countriesListModel.append({ "name": String(countryList[i]) })
        }
        function onSendComplainFormToWrikeFinishedToQML() {
            if (!root.__ticketPending)
                return
            root.endRequest()
            root.openMessage(complaintFinishedMsg)
        }
        function onSupportTicketFiledWithoutAttachments() {
            if (!root.__ticketPending)
                return
            root.endRequest()
            root.openMessage(filedWithoutAttachmentsMsg)
        }
        // Cancelled while the tracker answered: it created the ticket all the same.
        function onSupportTicketFiledAfterCancel() {
            root.endRequest()
            root.openMessage(requestAlreadyFiledMsg)
        }
        function onSupportNetworkError() {
            if (!root.__ticketPending)
                return
            root.endRequest()
            root.openMessage(noInternetMsg)
        }
        // No answer in time: the request may be filed; the form stays for sending it again.
        function onSupportTicketMayHaveArrived() {
            if (!root.__ticketPending)
                return
            root.endRequest()
            root.openMessage(mayHaveArrivedMsg)
        }
        function onSupportServerError() {
            if (!root.__ticketPending)
                return
            root.endRequest()
            root.openMessage(serverErrorMsg)
        }
    }

    background: Rectangle {
        color: Colors.hvWhite
    }

    // ---- action rows ------------------------------------------------------------------------

    Component {
        id: supportComponent
        Rectangle {
            color: "transparent"
            width: parent ? parent.width : 0
            height: root.__optHeight

            Text {
                id: textLoader
                text: key
                anchors.left: parent.left
                height: parent.height
                width: parent.width - supportBtn.width - 20
                font.pixelSize: Sizes.b2FontSize
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
            }
            SupportButton {
                id: supportBtn
                objectName: "supportBtn"
                anchors.right: parent.right
                onClicked: root.rowClicked(type)
            }
        }
    }

    PageContent {
        id: page
        objectName: "technicalSupportContent"
        anchors.topMargin: 20

        ColumnLayout {
            id: colContainer
            anchors.fill: parent
            spacing: 0

            Rectangle {
                color: "transparent"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
            }

            ColumnLayout {
                id: container
                objectName: "technicalSupportRows"
                readonly property int __alignment: ViewportStore.screenType === Sizes.ScreenSize.Large
                                                   ? (Qt.AlignLeft | Qt.AlignTop) : (Qt.AlignHCenter | Qt.AlignTop)
                Layout.maximumWidth: Sizes.supportColumnMaximumWidth
                Layout.minimumWidth: ViewportStore.platformOs === "android" ? 40 : Sizes.supportColumnMinimumWidth
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.alignment: __alignment

                Rectangle {
                    color: "transparent"
                    Layout.fillWidth: true
                    Layout.alignment: container.__alignment
                }
                Loader {
                    id: serviceRequestLoader
                    objectName: "serviceRequestLoader"
                    property int type: 0
                    property string key: HvLanguage.translatedText.TechnicalSupport.ServiceRequest
                    property string value: HvLanguage.translatedText.TechnicalSupport.ServiceRequest
                    Layout.fillWidth: true
                    Layout.preferredHeight: root.__optHeight
                    sourceComponent: supportComponent
                }
                Item {
                    id: advancedToggle
                    objectName: "advancedToggle"
                    Layout.fillWidth: true
                    Layout.preferredHeight: root.__optHeight

                    Row {
                        id: contentRow
                        spacing: root.__spacing
                        height: parent.height
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter

                        Text {
                            id: advancedText
                            objectName: "advancedText"
                            text: HvLanguage.translatedText.TechnicalSupport.AdvancedSettings
                            height: contentRow.height
                            width: implicitWidth
                            anchors.verticalCenter: parent.verticalCenter
                            font.pixelSize: Sizes.b2FontSize
                            font.bold: true
                            font.weight: Font.Bold
                            verticalAlignment: Text.AlignVCenter
                            color: Colors.darkGray
                            wrapMode: Text.WordWrap
                        }
                        Image {
                            id: grayArrowIcon
                            objectName: "grayArrowIcon"
                            width: 12
                            height: contentRow.height
                            anchors.verticalCenter: parent.verticalCenter
                            fillMode: Image.PreserveAspectFit
                            source: "qrc:/assets/images/ForwardArrowGray.svg"
                            rotation: root.__advancedSettingsVisible ? 270 : 90
                        }
                    }
                    MouseArea {
                        objectName: "advancedToggleArea"
                        x: contentRow.x
                        height: contentRow.height
                        width: advancedText.width + grayArrowIcon.width + contentRow.spacing
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.__advancedSettingsVisible = !root.__advancedSettingsVisible
                    }
                }
                Loader {
                    id: exportLogsButton
                    objectName: "exportLogsButton"
                    property int type: 1
                    property string key: HvLanguage.translatedText.TechnicalSupport.ExportLogs
                    property string value: HvLanguage.translatedText.TechnicalSupport.Export
                    visible: root.__advancedSettingsVisible
                    Layout.fillWidth: true
                    Layout.preferredHeight: root.__optHeight
                    sourceComponent: supportComponent
                }
                Loader {
                    id: importConfigurationButton
                    objectName: "importConfigurationButton"
                    property int type: 2
                    property string key: HvLanguage.translatedText.TechnicalSupport.ImportConfiguration
                    property string value: HvLanguage.translatedText.TechnicalSupport.Import
                    visible: root.__advancedSettingsVisible
                    Layout.fillWidth: true
                    Layout.preferredHeight: root.__optHeight
                    sourceComponent: supportComponent
                }
                Item {
                    Layout.fillHeight: true
                }
            }
        }

        // The progress overlay: it hides the rows and takes their input while a transfer or a
        // request runs.
        Item {
            id: loadingPageItem
            objectName: "loadingPageItem"
            anchors.fill: parent
            visible: root.__loadingPageEnabled

            Rectangle {
                id: backgroundRect
                anchors.fill: parent
                color: Colors.hvWhite

                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.AllButtons
                    onWheel: wheel => wheel.accepted = true
                }

                Text {
                    id: loadingPdfText
                    objectName: "loadingPdfText"
                    anchors.centerIn: parent
                    // Once the ticket is with the tracker, the wait is for its answer alone.
                    text: root.__ticketPending
                          ? HvLanguage.translatedText.Messages.SendingServiceRequest
                          : HvLanguage.translatedText.Messages.ObtainingDeviceInformation
                            + (root.__technicalSupportProgressPercent >= 0
                               ? " (" + root.__technicalSupportProgressPercent + "%)" : "")
                    color: Colors.slateGray
                    font.pixelSize: Sizes.h3FontSize
                }
                BusyIndicator {
                    id: indicator
                    objectName: "overlayIndicator"
                    // Started when the overlay shows: an indicator started while hidden stays still.
                    running: loadingPageItem.visible
                    RotationAnimation on rotation {
                        running: indicator.running
                        from: 0
                        to: 360
                        duration: 1000
                        loops: Animation.Infinite
                    }
                    width: 60
                    height: 60
                    anchors.horizontalCenter: loadingPdfText.horizontalCenter
                    anchors.bottom: loadingPdfText.top
                    anchors.bottomMargin: 30
                }
                StandardButton {
                    id: cancelBtn
                    objectName: "cancelBtn"
                    width: 260
                    text: HvLanguage.translatedText.PatientLog.Cancel
                    bkgColor: Colors.lightGray
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: loadingPdfText.bottom
                    anchors.topMargin: 30
                    onClicked: root.cancelOverlay()
                }
            }
        }

        Item {
            id: versionContainer
            height: root.__optHeight
            width: parent.width
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter

            Text {
                id: version
                objectName: "versionFooterText"
                height: root.__optHeight
                width: parent.width
                anchors.centerIn: parent
                text: HvLanguage.translatedText.Support.Version + " " + Qt.application.version
                font.pixelSize: Sizes.b3FontSize
                color: Colors.darkGray
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        // ---- the service request form -----------------------------------------------------

        Item {
            id: technicalSupportContainer
            objectName: "technicalSupportContainer"
            anchors.fill: parent
            visible: root.__technicalSupportFormPopUpVisible

            Rectangle {
                id: technicalSupportBackgroundRect
                anchors.fill: parent
                color: Colors.slateGray
                opacity: 0.6
                // The dimmed layer takes the clicks meant for the page beneath.
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onWheel: wheel => wheel.accepted = true
                }
            }

            Pane {
                id: technicalSupportForm
                objectName: "technicalSupportForm"
                property int radius: 20
                visible: root.__technicalSupportFormPopUpVisible
                anchors.centerIn: parent
                width: 0.9 * technicalSupportContainer.width
                height: ViewportStore.screenType === Sizes.ScreenSize.Large
                        ? 0.9 * technicalSupportContainer.height
                        : Math.min(0.9 * technicalSupportContainer.height, Sizes.techncialSupportMaximumWidth)
                Material.elevation: 4
                Material.background: Colors.background
                // The shadow's layer, and the card drawn over it: offscreen drawing leaves the layer out.
                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        color: technicalSupportForm.Material.backgroundColor
                        radius: technicalSupportForm.radius
                        layer.enabled: technicalSupportForm.enabled && technicalSupportForm.Material.elevation > 0
                        layer.effect: ElevationEffect {
                            elevation: technicalSupportForm.Material.elevation
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        color: technicalSupportForm.Material.backgroundColor
                        radius: technicalSupportForm.radius
                    }
                }

                StackView {
                    id: supportStack
                    objectName: "supportStack"
                    anchors.fill: parent
                    initialItem: supportPage1Component
                }

                Component {
                    id: supportPage1Component
                    Item {
                        Item {
                            id: page1Container
                            objectName: "supportPage1"
                            anchors.fill: parent
                            anchors.margins: root.__anchorMargin

                            Text {
                                id: titleText
                                anchors.top: parent.top
                                anchors.left: parent.left
                                width: parent.width
                                text: HvLanguage.translatedText.TechnicalSupport.ServiceRequestForm
                                font.bold: true
                                font.weight: Font.Bold
                                font.pointSize: Sizes.h2FontSize
                                color: Colors.slateGray
                                wrapMode: Text.WordWrap
                            }
                            Column {
                                id: page1Column
                                anchors.top: titleText.bottom
                                anchors.topMargin: 10
                                width: parent.width
                                height: parent.height - buttonsRow.height - titleText.height
                                spacing: root.__spacing

                                Text {
                                    id: infoText1
                                    width: 0.95 * page1Column.width
                                    text: HvLanguage.translatedText.TechnicalSupport.ExplanatoryTextPage1
                                    color: Colors.darkGray
                                    font.pixelSize: Sizes.h3FontSize
                                    wrapMode: Text.WordWrap
                                    horizontalAlignment: Text.AlignLeft
                                    verticalAlignment: Text.AlignVCenter
                                }
                                Loader {
                                    id: nameFieldLoader1
                                    objectName: "nameFieldLoader1"
                                    property string fieldLabel: HvLanguage.translatedText.PatientLog.Name
                                    property string fieldPlaceholder: HvLanguage.translatedText.TechnicalSupport.EnterName
                                    property bool readOnlyField: false
                                    property int mandatoryField: 1
                                    property string initialValue: root.__nameTextField
                                    property string textFieldValue: item ? item.fieldText : ""
                                    property bool validInput: item ? item.validInput : mandatoryField === 0
                                    onTextFieldValueChanged: if (item) root.__nameTextField = textFieldValue
                                    width: page1Column.width
                                    height: root.__optHeight
                                    sourceComponent: componentField
                                }
                                Loader {
                                    id: emailFieldLoader1
                                    objectName: "emailFieldLoader1"
                                    property string fieldLabel: HvLanguage.translatedText.TechnicalSupport.Email
                                    property string fieldPlaceholder: HvLanguage.translatedText.TechnicalSupport.EnterEmail
                                    property bool readOnlyField: false
                                    property int mandatoryField: 2
                                    property string initialValue: root.__emailTextField
                                    property string textFieldValue: item ? item.fieldText : ""
                                    property bool validInput: item ? item.validInput : mandatoryField === 0
                                    onTextFieldValueChanged: if (item) root.__emailTextField = textFieldValue
                                    width: page1Column.width
                                    height: root.__optHeight
                                    sourceComponent: componentField
                                }
                            }
                            Row {
                                id: buttonsRow
                                width: parent.width
                                height: closeBtn1.height
                                anchors.bottom: parent.bottom
                                anchors.horizontalCenter: parent.horizontalCenter

                                StandardButton {
                                    id: closeBtn1
                                    objectName: "closeBtn1"
                                    width: root.__buttonWidth
                                    text: HvLanguage.translatedText.TechnicalSupport.Close
                                    bkgColor: Colors.lightGray
                                    onClicked: {
                                        root.__technicalSupportFormPopUpVisible = false
                                        supportStack.clear()
                                        supportStack.push(supportPage1Component)
                                    }
                                }
                                Item {
                                    width: buttonsRow.width - closeBtn1.width - nextBtn1.width
                                    height: 1
                                }
                                StandardButton {
                                    id: nextBtn1
                                    objectName: "nextBtn1"
                                    width: root.__buttonWidth
                                    text: HvLanguage.translatedText.PatientReportMenu.Next
                                    bkgColor: Colors.hvOrange
                                    onClicked: {
                                        if (nameFieldLoader1.validInput && emailFieldLoader1.validInput)
                                            supportStack.push(supportPage2Component)
                                        else
                                            root.openInvalidInput([root.__fieldProblem(nameFieldLoader1),
                                                                   root.__fieldProblem(emailFieldLoader1)])
                                    }
                                }
                            }
                        }
                    }
                }

                Component {
                    id: supportPage2Component
                    Item {
                        Item {
                            id: page2Container
                            objectName: "supportPage2"
                            anchors.fill: parent
                            anchors.margins: root.__anchorMargin

                            Text {
                                id: titleText2
                                anchors.top: parent.top
                                anchors.left: parent.left
                                width: parent.width
                                text: HvLanguage.translatedText.TechnicalSupport.ServiceRequestForm
                                font.bold: true
                                font.weight: Font.Bold
                                font.pointSize: Sizes.h2FontSize
                                color: Colors.slateGray
                                wrapMode: Text.WordWrap
                            }
                            Flickable {
                                id: flickablePage2
                                objectName: "flickablePage2"
                                anchors.top: titleText2.bottom
                                width: parent.width
                                height: parent.height - buttonsRow2.height - titleText2.height - 10
                                clip: true
                                contentWidth: width
                                contentHeight: page2Column.implicitHeight + 10
                                // In a low window the form's fields scroll: the bar says so.
                                ScrollBar.vertical: ScrollBarDefault {
                                    id: page2ScrollBar
                                    objectName: "page2ScrollBar"
                                    anchors.right: parent.right
                                    visible: flickablePage2.contentHeight > flickablePage2.height
                                }

                                Item {
                                    width: flickablePage2.width
                                    height: page2Column.implicitHeight

                                    Column {
                                        id: page2Column
                                        // Centred, clear of the scroll bar while it shows.
                                        width: flickablePage2.width - (page2ScrollBar.visible ? 20 : 0)
                                        anchors.top: parent.top
                                        anchors.topMargin: 10
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        spacing: root.__spacing

                                        Text {
                                            width: page2Column.width
                                            text: HvLanguage.translatedText.TechnicalSupport.OtherContactInfo
                                            color: Colors.darkGray
                                            font.pixelSize: Sizes.h3FontSize
                                            wrapMode: Text.WordWrap
                                            horizontalAlignment: Text.AlignLeft
                                        }
                                        Repeater {
                                            model: [
                                                { id: "companyNameLoader", key: "CompanyName", rule: 0, prop: "__companyNameTextField" },
                                                { id: "phoneNumberFieldLoader", key: "PhoneNumber", rule: 1, prop: "__phoneNumberTextField" },
                                                { id: "addressFieldLoader", key: "Address", rule: 1, prop: "__addressTextField" },
                                                { id: "cityFieldLoader", key: "City", rule: 0, prop: "__cityTextField" },
                                                { id: "postalCodeFieldLoader", key: "PostalCode", rule: 0, prop: "__postalCodeTextField" },
                                                { id: "stateRegionFieldLoader", key: "StateRegion", rule: 0, prop: "__stateRegionTextField" }
                                            ]
                                            delegate: Loader {
                                                required property var modelData
                                                objectName: modelData.id
                                                property string fieldLabel: HvLanguage.translatedText.TechnicalSupport[modelData.key]
                                                property string fieldPlaceholder: HvLanguage.translatedText.TechnicalSupport[modelData.key]
                                                property bool readOnlyField: false
                                                property int mandatoryField: modelData.rule
                                                property string initialValue: root[modelData.prop]
                                                property string textFieldValue: item ? item.fieldText : ""
                                                property bool validInput: item ? item.validInput : mandatoryField === 0
                                                onTextFieldValueChanged: if (item) root[modelData.prop] = textFieldValue
                                                width: page2Column.width
                                                height: root.__optHeight
                                                sourceComponent: componentField
                                            }
                                        }
                                        Rectangle {
                                            id: countryFieldRect
                                            width: page2Column.width
                                            height: root.__optHeight
                                            color: Colors.background
                                            radius: 8

                                            Column {
                                                anchors.fill: parent
                                                spacing: root.__spacing

                                                Text {
                                                    width: parent.width
                                                    text: HvLanguage.translatedText.TechnicalSupport.Country + " *"
                                                    color: Colors.slateGray
                                                    font.pixelSize: Sizes.b2FontSize
                                                }
                                                ComboBox {
                                                    id: countryComboBox
                                                    objectName: "countryComboBox"
                                                    width: parent.width
                                                    height: root.__optHeight * 0.5
                                                    textRole: "name"
                                                    model: filteredListModel
                                                    // Until the user picks a row, the index follows the
                                                    // stored country within the filtered rows.
                                                    property bool userPicked: false
                                                    property string selectedCountryName: ""
                                                    property string searchText: ""
                                                    readonly property ListModel filteredListModel: ListModel {}

                                                    function applyIndexRule() {
                                                        if (userPicked) {
                                                            if (filteredListModel.count === 0)
                                                                currentIndex = -1
                                                            return
                                                        }
                                                        currentIndex = root.__countryFieldTextField === ""
                                                                ? -1 : getIndexByValue(root.__countryFieldTextField)
                                                    }
                                                    function getIndexByValue(value) {
                                                        for (let i = 0; i < filteredListModel.count; ++i) {
                                                            if (filteredListModel.get(i).name === value)
                                                                return i
                                                        }
                                                        return -1
                                                    }
                                                    function onSearchChanged(text) {
                                                        searchText = text
                                                        filteredListModel.clear()
                                                        applyIndexRule()
                                                        const names = []
                                                        for (let i = 0; i < root.__countriesListModel.count; ++i)
                                                            names.push(root.__countriesListModel.get(i).name)
                                                        for (const name of Rules.filterCountries(names, text)) {
                                                            filteredListModel.append({ "name": name })
                                                            applyIndexRule()
                                                        }
                                                    }
                                                    function pick(index) {
                                                        userPicked = true
                                                        currentIndex = index
                                                    }

                                                    Component.onCompleted: {
                                                        for (let i = 0; i < root.__countriesListModel.count; ++i) {
                                                            filteredListModel.append(
                                                                        { "name": root.__countriesListModel.get(i).name })
                                                            applyIndexRule()
                                                        }
                                                    }
                                                    onCurrentIndexChanged: {
                                                        if (currentIndex < 0 || currentIndex >= filteredListModel.count)
                                                            return
                                                        selectedCountryName = filteredListModel.get(currentIndex).name
                                                        root.__countryFieldTextField = selectedCountryName
                                                    }
                                                    Connections {
                                                        target: root
                                                        function on__CountryFieldTextFieldChanged() {
                                                            countryComboBox.applyIndexRule()
                                                        }
                                                    }

                                                    contentItem: Text {
                                                        leftPadding: 10
                                                        rightPadding: 10
                                                        // Set, so that it mirrors with the layout.
                                                        horizontalAlignment: Text.AlignLeft
                                                        verticalAlignment: Text.AlignVCenter
                                                        font.pixelSize: Sizes.b2FontSize
                                                        color: Colors.darkGray
                                                        elide: Text.ElideRight
                                                        text: countryComboBox.selectedCountryName !== ""
                                                              ? countryComboBox.selectedCountryName
                                                              : HvLanguage.translatedText.TechnicalSupport.SelectCountry
                                                    }
                                                    delegate: ItemDelegate {
                                                        id: countryDelegate
                                                        required property int index
                                                        required property string name
                                                        width: ListView.view ? ListView.view.width : countryComboBox.width
                                                        height: 40
                                                        text: name
                                                        background: Rectangle {
                                                            color: countryDelegate.pressed || countryDelegate.hovered
                                                                   || countryDelegate.highlighted
                                                                   ? Colors.lightGray : Colors.background
                                                        }
                                                        contentItem: Text {
                                                            anchors.verticalCenter: parent.verticalCenter
                                                            anchors.left: parent.left
                                                            anchors.leftMargin: 10
                                                            text: countryDelegate.name
                                                            font.pixelSize: Sizes.b2FontSize
                                                            color: countryDelegate.pressed ? Colors.hvWhite : Colors.darkGray
                                                        }
                                                        onClicked: {
                                                            countryComboBox.pick(index)
                                                            countryComboBox.popup.close()
                                                        }
                                                    }
                                                    popup: Popup {
                                                        objectName: "countryPopup"
                                                        y: countryComboBox.height
                                                        width: countryComboBox.width
                                                        height: 300
                                                        onOpened: {
                                                            countrySearch.forceActiveFocus()
                                                            if (countryComboBox.currentIndex >= 0)
                                                                countryList.positionViewAtIndex(
                                                                            countryComboBox.currentIndex, ListView.Beginning)
                                                        }
                                                        background: Rectangle {
                                                            color: Colors.background
                                                            border.color: Colors.darkGray
                                                            radius: 4
                                                        }
                                                        contentItem: ColumnLayout {
                                                            spacing: 4
                                                            TextField {
                                                                id: countrySearch
                                                                objectName: "countrySearch"
                                                                Layout.fillWidth: true
                                                                leftPadding: 10
                                                                placeholderText: HvLanguage.translatedText.TechnicalSupport.SearchPlaceholder
                                                                font.pixelSize: Sizes.b2FontSize
                                                                onTextChanged: countryComboBox.onSearchChanged(text)
                                                            }
                                                            ListView {
                                                                id: countryList
                                                                objectName: "countryList"
                                                                Layout.fillWidth: true
                                                                Layout.fillHeight: true
                                                                model: countryComboBox.filteredListModel
                                                                delegate: countryComboBox.delegate
                                                                clip: true
                                                                boundsBehavior: Flickable.StopAtBounds
                                                                ScrollBar.vertical: ScrollBar {
                                                                    width: 8
                                                                    anchors.top: countryList.top
                                                                    anchors.bottom: countryList.bottom
                                                                }
                                                            }
                                                        }
                                                    }
                                                }
                                            }
                                        }
                                        Item {
                                            width: 1
                                            height: 10
                                        }
                                    }
                                }
                            }
                            Row {
                                id: buttonsRow2
                                width: parent.width
                                height: backBtn2.height
                                anchors.bottom: parent.bottom
                                anchors.horizontalCenter: parent.horizontalCenter

                                StandardButton {
                                    id: backBtn2
                                    objectName: "backBtn2"
                                    width: root.__buttonWidth
                                    text: HvLanguage.translatedText.PatientRecord.Back
                                    bkgColor: Colors.lightGray
                                    onClicked: supportStack.pop()
                                }
                                Item {
                                    width: buttonsRow2.width - (backBtn2.width + nextBtn2.width)
                                    height: 1
                                }
                                StandardButton {
                                    id: nextBtn2
                                    objectName: "nextBtn2"
                                    width: root.__buttonWidth
                                    text: HvLanguage.translatedText.PatientReportMenu.Next
                                    bkgColor: Colors.hvOrange
                                    onClicked: {
                                        let valid = root.__countryFieldTextField !== ""
                                        const problems = []
                                        for (let i = 0; i < page2Column.children.length; ++i) {
                                            const child = page2Column.children[i]
                                            if (!(child instanceof Loader))
                                                continue
                                            if (child.validInput === false)
                                                valid = false
                                            problems.push(root.__fieldProblem(child))
                                        }
                                        problems.push({ "label": HvLanguage.translatedText.TechnicalSupport.Country,
                                                        "why": root.__countryFieldTextField === "" ? "choose" : "" })
                                        if (valid)
                                            supportStack.push(supportPage3Component)
                                        else
                                            root.openInvalidInput(problems)
                                    }
                                }
                            }
                        }
                    }
                }

                Component {
                    id: supportPage3Component
                    Item {
                        Item {
                            id: page3Container
                            objectName: "supportPage3"
                            anchors.fill: parent
                            anchors.margins: root.__anchorMargin

                            Text {
                                id: titleText3
                                anchors.top: parent.top
                                anchors.left: parent.left
                                width: parent.width
                                text: HvLanguage.translatedText.TechnicalSupport.ServiceRequestForm
                                font.bold: true
                                font.weight: Font.Bold
                                font.pointSize: Sizes.h2FontSize
                                color: Colors.slateGray
                                wrapMode: Text.WordWrap
                            }
                            Flickable {
                                id: flickablePage3
                                objectName: "flickablePage3"
                                anchors.top: titleText3.bottom
                                width: parent.width
                                height: parent.height - buttonsRow3.height - titleText3.height - 20
                                clip: true
                                flickableDirection: Flickable.VerticalFlick
                                contentWidth: width
                                contentHeight: page3Column.implicitHeight + 10
                                ScrollBar.vertical: ScrollBarDefault {
                                    id: page3ScrollBar
                                    objectName: "page3ScrollBar"
                                    anchors.right: parent.right
                                    visible: flickablePage3.contentHeight > flickablePage3.height
                                }

                                Column {
                                    id: page3Column
                                    x: page3ScrollBar.visible ? 10 : 0
                                    width: flickablePage3.width - (page3ScrollBar.visible ? 20 : 0)
                                    y: 10
                                    spacing: root.__spacing

                                    Text {
                                        width: page3Column.width
                                        text: HvLanguage.translatedText.TechnicalSupport.ProductInformation
                                        color: Colors.darkGray
                                        font.pixelSize: Sizes.h3FontSize
                                        wrapMode: Text.WordWrap
                                        horizontalAlignment: Text.AlignLeft
                                    }
                                    Rectangle {
                                        id: productModelFieldRect
                                        width: page3Column.width
                                        height: root.__optHeight
                                        color: Colors.background
                                        radius: 8

                                        Column {
                                            anchors.fill: parent
                                            spacing: root.__spacing

                                            Text {
                                                id: productModelLabelText
                                                width: parent.width
                                                text: HvLanguage.translatedText.TechnicalSupport.ProductModel + " *"
                                                color: Colors.slateGray
                                                font.pixelSize: Sizes.b2FontSize
                                            }
                                            ComboBox {
                                                id: productModelComboBox
                                                objectName: "productModelComboBox"
                                                width: parent.width
                                                height: root.__optHeight * 0.5
                                                textRole: "name"
                                                model: ListModel {
                                                    ListElement { name: "Zenvara One Pro Keratometry" }
                                                    ListElement { name: "Zenvara One" }
                                                }
                                                currentIndex: Rules.productIndex(root.__productModelSelected,
                                                                                 root.__deviceSerialTextField)
                                                // While no model is stored, one the serial selects is
                                                // stored at once; a stored one then holds.
                                                function adoptSerialModel() {
                                                    if (root.__productModelSelected !== "")
                                                        return
                                                    const index = Rules.productIndex("", root.__deviceSerialTextField)
                                                    if (index >= 0)
                                                        root.__productModelSelected = Rules.productNames[index]
                                                }
                                                Component.onCompleted: adoptSerialModel()
                                                Connections {
                                                    target: root
                                                    function on__DeviceSerialTextFieldChanged() {
                                                        productModelComboBox.adoptSerialModel()
                                                    }
                                                }
                                                onActivated: index => {
                                                    if (index >= 0)
                                                        root.__productModelSelected = Rules.productNames[index]
                                                }
                                                contentItem: Text {
                                                    leftPadding: 10
                                                    rightPadding: 10
                                                    // Set, so that it mirrors with the layout.
                                                    horizontalAlignment: Text.AlignLeft
                                                    verticalAlignment: Text.AlignVCenter
                                                    font.pixelSize: Sizes.b2FontSize
                                                    color: Colors.darkGray
                                                    text: productModelComboBox.currentIndex === -1
                                                          ? HvLanguage.translatedText.TechnicalSupport.SelectProductModel
                                                          : productModelComboBox.displayText
                                                }
                                                delegate: ItemDelegate {
                                                    id: productDelegate
                                                    required property int index
                                                    required property string name
                                                    width: productModelComboBox.width
                                                    height: 40
                                                    text: name
                                                    background: Rectangle {
                                                        color: productDelegate.pressed || productDelegate.hovered
                                                               || productDelegate.highlighted
                                                               ? Colors.lightGray : Colors.background
                                                    }
                                                    contentItem: Text {
                                                        id: productModelText
                                                        anchors.verticalCenter: parent.verticalCenter
                                                        anchors.left: parent.left
                                                        anchors.leftMargin: 10
                                                        text: productDelegate.name
                                                        font.pixelSize: Sizes.b2FontSize
                                                        color: productDelegate.pressed ? Colors.hvWhite : Colors.darkGray
                                                    }
                                                }
                                                popup: Popup {
                                                    y: productModelComboBox.height
                                                    width: productModelComboBox.width
                                                    height: Math.min(300, productList.implicitHeight)
                                                    background: Rectangle {
                                                        color: Colors.background
                                                        border.color: Colors.darkGray
                                                        radius: 4
                                                    }
                                                    contentItem: ListView {
                                                        id: productList
                                                        clip: true
                                                        implicitHeight: contentHeight
                                                        model: productModelComboBox.popup.visible
                                                               ? productModelComboBox.delegateModel : null
                                                        boundsBehavior: Flickable.StopAtBounds
                                                    }
                                                }
                                            }
                                        }
                                    }
                                    Loader {
                                        id: deviceSerialNumberFieldLoader
                                        objectName: "deviceSerialNumberFieldLoader"
                                        property string fieldLabel: HvLanguage.translatedText.TechnicalSupport.DeviceSerialNumber
                                        property string fieldPlaceholder: HvLanguage.translatedText.TechnicalSupport.DeviceSerialNumber
                                        property bool readOnlyField: root.__deviceConnected
                                        property int mandatoryField: 1
                                        property string initialValue: root.__deviceSerialTextField
                                        property string textFieldValue: item ? item.fieldText : ""
                                        property bool validInput: item ? item.validInput : mandatoryField === 0
                                        onTextFieldValueChanged: if (item) root.__deviceSerialTextField = textFieldValue
                                        width: page3Column.width
                                        height: root.__optHeight
                                        sourceComponent: componentField
                                    }
                                    Loader {
                                        id: productSellerFieldLoader
                                        objectName: "productSellerFieldLoader"
                                        property string fieldLabel: HvLanguage.translatedText.TechnicalSupport.ProductSeller
                                        property string fieldPlaceholder: HvLanguage.translatedText.TechnicalSupport.ProductSellerExplanatoryText
                                        property bool readOnlyField: false
                                        property int mandatoryField: 1
                                        property string initialValue: root.__productSellerTextField
                                        property string textFieldValue: item ? item.fieldText : ""
                                        property bool validInput: item ? item.validInput : mandatoryField === 0
                                        onTextFieldValueChanged: if (item) root.__productSellerTextField = textFieldValue
                                        width: page3Column.width
                                        height: root.__optHeight
                                        sourceComponent: componentField
                                    }
                                    Loader {
                                        id: issuesCheckListLoader
                                        objectName: "issuesCheckListLoader"
                                        width: page3Column.width
                                        height: item ? item.implicitHeight : 0
                                        sourceComponent: issueTypeChecklistComponent
                                    }
                                    Loader {
                                        id: issueDescriptionFieldLoader
                                        objectName: "issueDescriptionFieldLoader"
                                        property string fieldLabel: HvLanguage.translatedText.TechnicalSupport.IssueDescription
                                        property string fieldPlaceholder: HvLanguage.translatedText.TechnicalSupport.IssueDescriptionPlaceHolderText
                                        property bool readOnlyField: false
                                        property string initialValue: root.__issueDescriptionTextField
                                        property string textFieldValue: item ? item.fieldText : ""
                                        onTextFieldValueChanged: if (item) root.__issueDescriptionTextField = textFieldValue
                                        width: page3Column.width
                                        height: root.__optHeight * 3.5
                                        sourceComponent: descriptionField
                                    }
                                    Loader {
                                        id: issueFilePickerLoader
                                        objectName: "issueFilePickerLoader"
                                        width: page3Column.width
                                        height: item ? item.implicitHeight : 0
                                        sourceComponent: filePickerComponent
                                    }
                                    Item {
                                        width: 1
                                        height: 10
                                    }
                                }
                            }
                            Row {
                                id: buttonsRow3
                                width: parent.width
                                height: backBtn3.height
                                anchors.bottom: parent.bottom
                                anchors.horizontalCenter: parent.horizontalCenter

                                StandardButton {
                                    id: backBtn3
                                    objectName: "backBtn3"
                                    width: root.__buttonWidth
                                    text: HvLanguage.translatedText.TechnicalSupport.Back
                                    bkgColor: Colors.lightGray
                                    onClicked: supportStack.pop()
                                }
                                Item {
                                    width: buttonsRow3.width - (backBtn3.width + nextBtn3.width)
                                    height: 1
                                }
                                StandardButton {
                                    id: nextBtn3
                                    objectName: "nextBtn3"
                                    width: root.__buttonWidth
                                    text: HvLanguage.translatedText.TechnicalSupport.Send
                                    bkgColor: Colors.hvOrange
                                    onClicked: {
                                        const valid = root.__issueSelectedIssues !== ""
                                                && root.__issueDescriptionTextField !== ""
                                                && productSellerFieldLoader.validInput
                                                && deviceSerialNumberFieldLoader.validInput
                                                && root.__productModelSelected !== ""
                                        if (!valid) {
                                            const texts = HvLanguage.translatedText.TechnicalSupport
                                            root.openInvalidInput([
                                                { "label": texts.ProductModel,
                                                  "why": root.__productModelSelected === "" ? "choose" : "" },
                                                root.__fieldProblem(deviceSerialNumberFieldLoader),
                                                root.__fieldProblem(productSellerFieldLoader),
                                                { "label": texts.IssueType,
                                                  "why": root.__issueSelectedIssues === "" ? "choose" : "" },
                                                { "label": texts.IssueDescription,
                                                  "why": root.__issueDescriptionTextField === "" ? "missing" : "" }
                                            ])
                                            return
                                        }
                                        if (root.__sendBtnClicked || root.__ticketPending)
                                            return
                                        root.isInternetAvailable(online => {
                                            if (!online) {
                                                root.openMessage(noInternetMsg)
                                                return
                                            }
                                            if (root.sendRequest()) {
                                                supportStack.clear()
                                                supportStack.push(supportPage1Component)
                                            }
                                        })
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // ---- form parts -------------------------------------------------------------------------

    // A one-line field; its parameters are its Loader's properties.
    Component {
        id: componentField
        Rectangle {
            id: inputFieldRect
            property alias fieldText: textField.text
            readonly property bool validInput: Rules.isFieldValid(textField.text, mandatoryField)
            height: root.__optHeight
            color: Colors.background
            radius: 8

            Column {
                anchors.fill: parent
                spacing: root.__spacing

                Text {
                    id: labelText
                    width: parent.width
                    text: mandatoryField > 0 ? fieldLabel + " *" : fieldLabel
                    color: Colors.slateGray
                    font.pixelSize: Sizes.b2FontSize
                }
                TextField {
                    id: textField
                    objectName: "textField"
                    width: parent.width
                    height: root.__optHeight * 0.5
                    placeholderText: fieldPlaceholder
                    font.pixelSize: 14
                    text: initialValue
                    readOnly: readOnlyField
                    background: Rectangle {
                        id: backgroundRect
                        color: Colors.fadeGray
                        radius: 8
                    }
                    MouseArea {
                        anchors.fill: parent
                        visible: readOnlyField
                        cursorShape: Qt.ForbiddenCursor
                    }
                }
            }
        }
    }

    // A multi-line, scrolling field.
    Component {
        id: descriptionField
        Rectangle {
            id: inputFieldRect
            property alias fieldText: textField.text
            height: root.__optHeight * 3.5
            clip: true
            color: Colors.background
            radius: 8

            Column {
                id: descriptionColumn
                anchors.fill: parent
                spacing: root.__spacing

                Text {
                    id: labelText
                    width: parent.width
                    text: fieldLabel + " *"
                    color: Colors.darkGray
                    font.pixelSize: 14
                }
                ScrollView {
                    id: textScrollView
                    width: parent.width
                    height: descriptionColumn.height - labelText.height - 8
                    clip: true
                    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

                    TextArea {
                        id: textField
                        objectName: "textField"
                        width: textScrollView.width
                        wrapMode: Text.Wrap
                        placeholderText: fieldPlaceholder
                        font.pixelSize: 14
                        padding: 6
                        color: Colors.darkGray
                        selectByMouse: true
                        text: initialValue
                        readOnly: readOnlyField
                        cursorVisible: !readOnlyField
                        background: Rectangle {
                            color: Colors.fadeGray
                            radius: 8
                        }
                    }
                }
            }
        }
    }

    Component {
        id: issueTypeChecklistComponent
        Rectangle {
            id: checklistRect
            width: parent ? parent.width : 0
            implicitWidth: width
            implicitHeight: checklistColumn.implicitHeight
            color: "transparent"

            function saveSelectedIssues() {
                const issues = []
                for (let i = 0; i < root.__issuesTypeListModel.count; ++i)
                    issues.push(root.__issuesTypeListModel.get(i))
                root.__issueSelectedIssues = Rules.selectedIssuesText(issues)
            }

            Column {
                id: checklistColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                spacing: root.__spacing

                Text {
                    text: HvLanguage.translatedText.TechnicalSupport.IssueType + "*"
                    color: Colors.darkGray
                    font.pixelSize: Sizes.h3FontSize
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    width: checklistColumn.width
                    text: HvLanguage.translatedText.TechnicalSupport.IssueTypeExplanatoryText
                    font.pixelSize: Sizes.b3FontSize
                    color: Colors.darkGray
                    wrapMode: Text.WordWrap
                }
                Column {
                    id: issuesListColumn
                    width: checklistColumn.width
                    spacing: root.__spacing

                    Repeater {
                        id: technicalIssuesRepeater
                        objectName: "technicalIssuesRepeater"
                        model: root.__issuesTypeListModel
                        delegate: Row {
                            id: issueRow
                            required property int index
                            required property string label
                            required property bool selected
                            width: issuesListColumn.width
                            spacing: root.__spacing
                            height: Math.max(issueCheckBox.implicitHeight, issueLabel.implicitHeight)

                            CheckBox {
                                id: issueCheckBox
                                objectName: "issueCheckBox"
                                width: 25
                                height: 25
                                anchors.verticalCenter: parent.verticalCenter
                                checked: issueRow.selected
                                indicator: Rectangle {
                                    width: 17
                                    height: 17
                                    anchors.centerIn: parent
                                    radius: 3
                                    border.width: 1
                                    border.color: issueRow.selected ? "transparent" : Colors.slateGray
                                    color: issueRow.selected ? Colors.hvOrange : Colors.hvWhite
                                    Image {
                                        anchors.centerIn: parent
                                        width: 17
                                        height: 17
                                        sourceSize.width: 17
                                        sourceSize.height: 17
                                        fillMode: Image.PreserveAspectFit
                                        source: "qrc:/assets/images/TickWhite.svg"
                                        visible: issueRow.selected
                                    }
                                }
                                onCheckedChanged: {
                                    if (checked === issueRow.selected)
                                        return
                                    root.__issuesTypeListModel.setProperty(issueRow.index, "selected", checked)
                                    checklistRect.saveSelectedIssues()
                                }
                            }
                            Text {
                                id: issueLabel
                                objectName: "issueLabel"
                                width: issueRow.width - issueCheckBox.width - 16
                                anchors.verticalCenter: parent.verticalCenter
                                text: issueRow.label
                                wrapMode: Text.WordWrap
                                font.pixelSize: Sizes.b2FontSize
                                color: Colors.darkGray

                                // The label is the box's text: a click on it ticks the box too.
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: issueCheckBox.toggle()
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: filePickerComponent
        Item {
            id: filePickerContainer
            implicitHeight: contentColumn.implicitHeight

            // A chosen file joins the attachments as its URL; the list shows its local form.
            function addAttachment(url) {
                const text = url === undefined || url === null ? "" : url.toString()
                if (text === "") {
                    console.log("No file selected.")
                    return
                }
                root.__fileUrlsListModel.append({ "path": text })
            }

            Column {
                id: contentColumn
                anchors.fill: parent
                spacing: root.__spacing

                Text {
                    id: informativeText
                    anchors.left: parent.left
                    width: contentColumn.width
                    text: HvLanguage.translatedText.TechnicalSupport.AttachmentText
                    font.pixelSize: Sizes.b2FontSize
                    color: Colors.darkGray
                    wrapMode: Text.WordWrap
                }
                RoundButton {
                    id: itemBtn
                    objectName: "loadAttachmentBtn"
                    anchors.right: parent.right
                    width: 0.7 * root.__buttonWidth
                    height: 32
                    radius: 12
                    onClicked: fileDialog.open()

                    Text {
                        id: buttonText
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: HvLanguage.translatedText.PatientReportMenu.LoadLogo
                        font.pixelSize: Sizes.b1FontSize
                        font.bold: true
                        font.weight: Font.Bold
                        color: Colors.darkGray
                    }
                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                }
                Pane {
                    id: filesListPane
                    property int radius: 5
                    width: contentColumn.width - 10
                    height: 150
                    anchors.horizontalCenter: parent.horizontalCenter
                    Material.background: Colors.hvWhite
                    Material.elevation: 4
                    // The shadow's layer, and the card drawn over it: offscreen drawing leaves the layer out.
                    background: Item {
                        Rectangle {
                            anchors.fill: parent
                            color: filesListPane.Material.backgroundColor
                            radius: filesListPane.radius
                            layer.enabled: filesListPane.enabled && filesListPane.Material.elevation > 0
                            layer.effect: ElevationEffect {
                                elevation: filesListPane.Material.elevation
                            }
                        }
                        Rectangle {
                            anchors.fill: parent
                            color: filesListPane.Material.backgroundColor
                            radius: filesListPane.radius
                        }
                    }

                    Text {
                        id: noFilesText
                        objectName: "noFilesText"
                        text: HvLanguage.translatedText.TechnicalSupport.NoFilesUploadedYetText
                        font.pixelSize: Sizes.b3FontSize
                        color: Colors.darkGray
                        visible: filesListView.count === 0
                    }
                    ListView {
                        id: filesListView
                        objectName: "filesListView"
                        anchors.fill: parent
                        model: root.__fileUrlsListModel
                        spacing: root.__spacing
                        clip: true
                        delegate: Row {
                            id: contentRow
                            required property int index
                            required property string path
                            width: filesListView.width
                            height: fileUrlText.height

                            Text {
                                id: fileUrlText
                                objectName: "fileUrlText"
                                width: contentRow.width
                                height: implicitHeight
                                text: Rules.displayPath(contentRow.path)
                                font.pixelSize: Sizes.b3FontSize
                                color: Colors.darkGray
                            }
                            Item {
                                width: contentRow.width - (deleteTrash.width + fileUrlText.width)
                                height: contentRow.height
                            }
                            Image {
                                id: deleteTrash
                                objectName: "deleteTrash"
                                width: 20
                                height: contentRow.height
                                fillMode: Image.PreserveAspectFit
                                sourceSize.width: 0.6 * width
                                sourceSize.height: 0.6 * width
                                source: "qrc:/assets/images/DeleteOrange.svg"
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: root.__fileUrlsListModel.remove(contentRow.index)
                                }
                            }
                        }
                    }
                }
            }

            FileChooser {
                id: fileDialog
                objectName: "attachmentDialog"
                fileMode: FileChooser.Mode.Open
                title: HvLanguage.translatedText.TechnicalSupport.AttachFileTitle
                nameFilters: [FileChoiceRules.nameFilter(HvLanguage.translatedText.Messages.FilesAll, "*")]
                onAccepted: filePickerContainer.addAttachment(selectedFile)
            }
        }
    }

    // ---- messages and the ".enc" dialog -------------------------------------------------------

    Message {
        id: deviceNotConnectedMsg
        objectName: "deviceNotConnectedMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.DeviceNotConnectedTitle
        secondaryInfo: HvLanguage.translatedText.Messages.ServiceRequestDeviceNotConnected
        standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
        onOkButtonClicked: {
            deviceNotConnectedMsg.close()
            root.__technicalSupportFormPopUpVisible = true
        }
        onCancelButtonClicked: deviceNotConnectedMsg.close()
    }
    Message {
        id: deviceNotConnectedMsg2
        objectName: "deviceNotConnectedMsg2"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.DeviceNotConnectedTitle
        secondaryInfo: HvLanguage.translatedText.Messages.ServiceRequestDeviceNotConnected2
        onOkButtonClicked: deviceNotConnectedMsg2.close()
        onCancelButtonClicked: deviceNotConnectedMsg2.close()
    }
    Message {
        id: invalidInputMsg
        objectName: "invalidInputMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.InvalidInputErrorTitle
        secondaryInfo: root.__invalidInputText !== "" ? root.__invalidInputText
                                                      : HvLanguage.translatedText.Messages.InvalidInputError
        onOkButtonClicked: invalidInputMsg.close()
        onCancelButtonClicked: invalidInputMsg.close()
    }
    Message {
        id: notValidSoftwareVersion
        objectName: "notValidSoftwareVersion"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.InvalidSoftwareVersion
        secondaryInfo: HvLanguage.translatedText.Messages.UpdateYourDevice
        onOkButtonClicked: notValidSoftwareVersion.close()
        onCancelButtonClicked: notValidSoftwareVersion.close()
    }
    Message {
        id: noInternetMsg
        objectName: "noInternetMsg"
        msgType: Message.Type.Error
        primaryInfo: HvLanguage.translatedText.Messages.UpdateMsg4
        secondaryInfo: HvLanguage.translatedText.Messages.UpdateMsg4_2
        onOkButtonClicked: noInternetMsg.close()
        onCancelButtonClicked: noInternetMsg.close()
    }
    Message {
        id: mayHaveArrivedMsg
        objectName: "mayHaveArrivedMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.ServiceRequestMayHaveArrivedTitle
        secondaryInfo: HvLanguage.translatedText.Messages.ServiceRequestMayHaveArrived
        onOkButtonClicked: mayHaveArrivedMsg.close()
        onCancelButtonClicked: mayHaveArrivedMsg.close()
    }
    Message {
        id: complaintFinishedMsg
        objectName: "complaintFinishedMsg"
        msgType: Message.Type.Standard
        secondaryInfo: HvLanguage.translatedText.Messages.ServiceRequestSucessfullyDone
        onOkButtonClicked: complaintFinishedMsg.close()
        onCancelButtonClicked: complaintFinishedMsg.close()
    }
    Message {
        id: serverErrorMsg
        objectName: "serverErrorMsg"
        msgType: Message.Type.Error
        primaryInfo: HvLanguage.translatedText.Messages.UpdateMsg5
        secondaryInfo: HvLanguage.translatedText.Messages.UpdateMsg5_2
        onOkButtonClicked: serverErrorMsg.close()
        onCancelButtonClicked: serverErrorMsg.close()
    }
    Message {
        id: requestAlreadyFiledMsg
        objectName: "requestAlreadyFiledMsg"
        msgType: Message.Type.Standard
        secondaryInfo: HvLanguage.translatedText.Messages.ServiceRequestAlreadyFiled
        onOkButtonClicked: requestAlreadyFiledMsg.close()
        onCancelButtonClicked: requestAlreadyFiledMsg.close()
    }
    Message {
        id: filedWithoutAttachmentsMsg
        objectName: "filedWithoutAttachmentsMsg"
        msgType: Message.Type.Warning
        secondaryInfo: HvLanguage.translatedText.Messages.ServiceRequestFiledWithoutAttachments
        onOkButtonClicked: filedWithoutAttachmentsMsg.close()
        onCancelButtonClicked: filedWithoutAttachmentsMsg.close()
    }
    Message {
        id: logsExportedMsg
        objectName: "logsExportedMsg"
        msgType: Message.Type.Standard
        primaryInfo: HvLanguage.translatedText.Messages.LogsExportedMsg
        secondaryInfo: FileChoiceRules.exportedText(HvLanguage.translatedText.Messages.ExportedToMsg, root.__exportUrl)
        onOkButtonClicked: logsExportedMsg.close()
        onCancelButtonClicked: logsExportedMsg.close()
    }
    Message {
        id: logsExportFailedMsg
        objectName: "logsExportFailedMsg"
        msgType: Message.Type.Error
        secondaryInfo: HvLanguage.translatedText.Messages.LogsExportFailedMsg
        onOkButtonClicked: logsExportFailedMsg.close()
        onCancelButtonClicked: logsExportFailedMsg.close()
    }
    Message {
        id: configImportedMsg
        objectName: "configImportedMsg"
        msgType: Message.Type.Standard
        secondaryInfo: HvLanguage.translatedText.Messages.ConfigImportedMsg
        onOkButtonClicked: configImportedMsg.close()
        onCancelButtonClicked: configImportedMsg.close()
    }
    Message {
        id: notConfigurationMsg
        objectName: "notConfigurationMsg"
        msgType: Message.Type.Error
        secondaryInfo: HvLanguage.translatedText.Messages.NotConfigurationFileMsg
        onOkButtonClicked: notConfigurationMsg.close()
        onCancelButtonClicked: notConfigurationMsg.close()
    }
    Message {
        id: configImportFailedMsg
        objectName: "configImportFailedMsg"
        msgType: Message.Type.Error
        secondaryInfo: HvLanguage.translatedText.Messages.ConfigImportFailedMsg
        onOkButtonClicked: configImportFailedMsg.close()
        onCancelButtonClicked: configImportFailedMsg.close()
    }

    FileChooser {
        id: fileDialog
        objectName: "encFileDialog"
        title: root.__exportMode ? HvLanguage.translatedText.TechnicalSupport.ExportLogs
                                 : HvLanguage.translatedText.TechnicalSupport.ImportConfiguration
        fileMode: root.__exportMode ? FileChooser.Mode.Save : FileChooser.Mode.Open
        proposedName: root.__exportMode ? "fileExport.enc" : ""
        nameFilters: [FileChoiceRules.nameFilter(HvLanguage.translatedText.Messages.FilesEnc, "*.enc")]
        defaultSuffix: "enc"
        onAccepted: root.encFileChosen(selectedFile)
    }
}
