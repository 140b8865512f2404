import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import ZenvaraOne.Cpp.Extensions 1.0
import "../global/."
import "../store/."
import "../components/Layout"
import "../components/Messages"
import "../components/SupportSection"
import "../screens/SupportSection"
import "../components/SupportSection/Connectivity.js" as Connectivity

// The Support section: the manual and contact links, the application update check with its
// messages, the version footer and, after a connectivity check, the technical support page.
Page {
    id: supportSection

    required property string language
    required property ListModel languageOptions
    required property int dataUsagePolicy

    readonly property int __optHeight: 60
    // The next "upToDate" answer, and the next network or server error, of the update check
    // are shown (the user asked); the silent check at start shows only an offered version.
    property bool showUpToDateMsg: false
    property bool showErrorMsg: false
    // Open connectivity checks by request id.
    property var __pendingChecks: ({})
    // The technical support page has a service request under way: it is not left until the
    // request is filed or has failed.
    readonly property bool requestPending: supportStackView.depth > 1 && supportStackView.currentItem !== null
                                           && supportStackView.currentItem.requestPending === true

    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    // An empty address leaves its button inert, with a warning.
    function siteAddress(name) {
        let url = ""
        if (name === "manualLinkUrl")
            url = typeof manualLinkUrl === "string" ? manualLinkUrl : ""
        else if (name === "contactPageUrl")
            url = typeof contactPageUrl === "string" ? contactPageUrl : ""
        else if (name === "userManualsPageUrl")
            url = typeof userManualsPageUrl === "string" ? userManualsPageUrl : ""
        else if (name === "appStorePageUrl")
            url = typeof appStorePageUrl === "string" ? appStorePageUrl : ""
        return url
    }

    function openAddress(name) {
        const url = siteAddress(name)
        if (url === "") {
            console.warn("SupportSection: no address set for " + name)
            return false
        }
        Qt.openUrlExternally(url)
        return true
    }

    function isInternetAvailable(callback) {
        return Connectivity.isInternetAvailable(MainController, __pendingChecks, callback)
    }

    // The message fixes its texts and buttons for its type when it opens: type first.
    function showMsg(type) {
        updateMsg.msgType = type
        updateMsg.open()
    }

    function rowAction(type) {
        switch (type) {
        case 1:
            openAddress("manualLinkUrl")
            break
        case 2:
            openAddress("contactPageUrl")
            break
        case 3:
            showUpToDateMsg = true
            showErrorMsg = true
            checkMsg.open()
            MainController.updateApp()
            break
        case 4:
            // The page's log export and configuration import work offline; its service
            // request checks the network itself.
            supportStackView.push(technicalSupportPage)
            break
        default:
            break
        }
    }

    header: TopNavBarSupport {
        id: topNavBar
        objectName: "topNavBar"
        language: supportSection.language
        languageOptions: supportSection.languageOptions
        enableBackButton: supportStackView.depth > 1
        backEnabled: !supportSection.requestPending
        dataUsagePolicy: supportSection.dataUsagePolicy
        onLanguageSelectedChanged: newLanguageID => supportSection.languageSelectedChanged(newLanguageID)
        onReturnBtnClicked: {
            if (!supportSection.requestPending)
                supportStackView.pop()
        }
        onSignOutBtnClicked: supportSection.signOutBtnClicked()
        onDataPolicyChanged: status => MainController.setDataUsagePolicy(status)
    }

    background: Rectangle {
        color: Colors.hvWhite
    }

    Connections {
        target: MainController
        function onConnectivityChecked(requestId, online) {
            Connectivity.deliver(supportSection.__pendingChecks, requestId, online)
        }
    }

    StackView {
        id: supportStackView
        objectName: "supportStackView"
        anchors.fill: parent
        initialItem: mainPage
    }

    Component {
        id: supportComponent
        // As wide as the rows' column: the Loader that shows it fills the column.
        Rectangle {
            color: "transparent"
            width: parent ? parent.width : 0
            height: supportSection.__optHeight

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
                onClicked: supportSection.rowAction(type)
            }
        }
    }

    Component {
        id: mainPage
        // The stack sizes its pages itself: the page's anchored frame sits inside a plain item.
        Item {
        PageContent {
            id: mainPageContent
            objectName: "supportMainPage"
            anchors.topMargin: 20

            Connections {
                target: MainController
                function onAppAvailable(version, newFeatures) {
                    checkMsg.close()
                    if (version === "upToDate") {
                        if (supportSection.showUpToDateMsg) {
                            supportSection.showMsg(UpdateMessage.Type.UpToDate)
                            supportSection.showUpToDateMsg = false
                        }
                        return
                    }
                    updateMsg.version = version
                    updateMsg.newFeatures = newFeatures
                    supportSection.showMsg(UpdateMessage.Type.Update)
                }
                function onAppNetworkError() {
                    if (!supportSection.showErrorMsg)
                        return
                    checkMsg.close()
                    supportSection.showMsg(UpdateMessage.Type.NetworkError)
                    supportSection.showErrorMsg = false
                }
                function onAppServerError() {
                    if (!supportSection.showErrorMsg)
                        return
                    checkMsg.close()
                    supportSection.showMsg(UpdateMessage.Type.ServerError)
                    supportSection.showErrorMsg = false
                }
            }

            ColumnLayout {
                id: colContainer
                anchors.fill: parent
                spacing: 0

                Item {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                }

                ColumnLayout {
                    id: container
                    objectName: "supportRows"
                    spacing: 0
                    readonly property int __alignment: ViewportStore.screenType === Sizes.ScreenSize.Large
                                                       ? (Qt.AlignTop | Qt.AlignLeft) : (Qt.AlignTop | Qt.AlignHCenter)
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.maximumWidth: Sizes.supportColumnMaximumWidth
                    Layout.minimumWidth: ViewportStore.platformOs === "android" ? 40 : Sizes.supportColumnMinimumWidth
                    Layout.alignment: __alignment

                    Item {
                        Layout.fillWidth: true
                        Layout.alignment: container.__alignment
                    }
                    Loader {
                        id: manual
                        objectName: "manualRow"
                        property int type: 1
                        property string key: HvLanguage.translatedText.Support.ManualTxt
                        property string value: HvLanguage.translatedText.Support.ManualBtn
                        Layout.fillWidth: true
                        Layout.preferredHeight: supportSection.__optHeight
                        sourceComponent: supportComponent
                    }
                    Loader {
                        id: contact
                        objectName: "contactRow"
                        property int type: 2
                        property string key: HvLanguage.translatedText.Support.ContactTxt
                        property string value: HvLanguage.translatedText.Support.ContactBtn
                        Layout.fillWidth: true
                        Layout.preferredHeight: supportSection.__optHeight
                        sourceComponent: supportComponent
                    }
                    Loader {
                        id: update
                        objectName: "updateRow"
                        property int type: 3
                        property string key: HvLanguage.translatedText.Support.UpdatesTxt
                        property string value: HvLanguage.translatedText.Support.UpdatesBtn
                        Layout.fillWidth: true
                        Layout.preferredHeight: supportSection.__optHeight
                        sourceComponent: supportComponent
                    }
                    Loader {
                        id: tehcnicalSupportButton
                        objectName: "technicalSupportRow"
                        property int type: 4
                        property string key: HvLanguage.translatedText.TechnicalSupport.TechnicalSupport
                        property string value: HvLanguage.translatedText.TechnicalSupport.ServiceRequest
                        Layout.fillWidth: true
                        Layout.preferredHeight: supportSection.__optHeight
                        sourceComponent: supportComponent
                    }
                    Item {
                        Layout.fillHeight: true
                    }
                }
            }

            Item {
                id: versionContainer
                height: supportSection.__optHeight
                width: parent.width
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter

                Text {
                    id: version
                    objectName: "versionFooterText"
                    anchors.fill: parent
                    text: HvLanguage.translatedText.Support.Version + " " + Qt.application.version
                    font.pixelSize: Sizes.b3FontSize
                    color: Colors.darkGray
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }

            // The silent check: only an offered newer version is shown (both flags false).
            Component.onCompleted: MainController.updateApp()
        }
        }
    }

    Component {
        id: technicalSupportPage
        TechnicalSupportPage {
            language: supportSection.language
            languageOptions: supportSection.languageOptions
        }
    }

    UpdateMessage {
        id: checkMsg
        objectName: "checkMsg"
        msgType: UpdateMessage.Type.Check
        msgTarget: UpdateMessage.Target.Companion
        onCancelButtonClicked: {
            checkMsg.close()
            MainController.cancelAppUpdate()
        }
    }

    UpdateMessage {
        id: updateMsg
        objectName: "updateMsg"
        msgTarget: UpdateMessage.Target.Companion
        onOkButtonClicked: {
            if (updateMsg.msgType === UpdateMessage.Type.Update)
                supportSection.openAddress(ViewportStore.platformOs === "android" ? "appStorePageUrl"
                                                                                  : "userManualsPageUrl")
            updateMsg.close()
        }
        onCancelButtonClicked: updateMsg.close()
    }
}
