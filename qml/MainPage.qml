import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZenvaraOne.Cpp.Extensions 1.0
import "global/."
import "store/."
import "navigation_sections"
import "components/Navigation/BottomNavigationBar"
import "components/Navigation/SideNavigationBar"
import "components/Messages"
import "components/UI"
import "components/MyDeviceSection/DeviceSettings"

// The main page after the login: the three sections and the two navigation bars. Its own
// document, loaded by the window's stack on the first login, so that its types are not loaded
// before the login section's first frame. It lives in the window's context: `root` is the window.
Item {
    id: itemContainer
    objectName: "itemContainer"

    property alias androidToast: androidToast

    // The user's sign-out, from any section's menu: a service request under way is let finish
    // first (signing out would drop its answers and its ticket).
    function signOut() {
        if (supportSection.requestPending) {
            requestPendingMsg.open()
            return
        }
        root.doLogout(false)
    }

    StackLayout {
        id: mainstackLayout
        objectName: "mainstackLayout"
        width: sideNavBar.visible ? parent.width - Sizes.sideNavBarWidth : parent.width
        height: parent.height
        anchors.top: parent.top
        anchors.right: parent.right
        currentIndex: sideNavBar.currentIndex
        onCurrentIndexChanged: root.__refresh = !root.__refresh

        PatientLogSection {
            id: patientLogSection
            objectName: "patientLogSection"
            language: root.__companionLanguage
            languageOptions: root.__languageOptions
            dataUsagePolicy: root.__dataUsagePolicy
            refresh: root.__refresh
            active: sideNavBar.currentIndex === 0
            backPressed: false
            onLanguageSelectedChanged: newLanguageID => root.changeLanguage(newLanguageID)
            onSignOutBtnClicked: itemContainer.signOut()
            onSendQuickstarter: value => root.__quickStarterGuideVisible = value !== 0
        }
        MyDeviceSection {
            id: myDeviceSection
            objectName: "myDeviceSection"
            language: root.__companionLanguage
            languageOptions: root.__languageOptions
            dataUsagePolicy: root.__dataUsagePolicy
            refresh: root.__refresh
            active: sideNavBar.currentIndex === 1
            backPressed: false
            onLanguageSelectedChanged: newLanguageID => root.changeLanguage(newLanguageID)
            onSignOutBtnClicked: itemContainer.signOut()
        }
        SupportSection {
            id: supportSection
            objectName: "supportSection"
            language: root.__companionLanguage
            languageOptions: root.__languageOptions
            dataUsagePolicy: root.__dataUsagePolicy
            onLanguageSelectedChanged: newLanguageID => root.changeLanguage(newLanguageID)
            onSignOutBtnClicked: itemContainer.signOut()
            // The request filed or failed, the wait it named is over: its outcome speaks.
            onRequestPendingChanged: {
                if (!requestPending)
                    requestPendingMsg.close()
            }
        }
    }

    SideNavigationBar {
        id: sideNavBar
        objectName: "sideNavBar"
        width: Sizes.sideNavBarWidth
        height: parent.height
        anchors.top: parent.top
        anchors.left: parent.left
        visible: ViewportStore.screenType === Sizes.ScreenSize.Large
        enabled: !root.__technicalSupportBusy
        currentIndex: 1
        onCurrentIndexChanged: {
            if (bottomNavBar.currentIndex !== 2 - currentIndex)
                bottomNavBar.currentIndex = 2 - currentIndex
        }
        onLanguageClicked: floatingMenu.open()
    }

    BottomNavigationBar {
        id: bottomNavBar
        objectName: "bottomNavBar"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: ViewportStore.screenType !== Sizes.ScreenSize.Large
        enabled: !root.__technicalSupportBusy
        currentIndex: 1
        onCurrentIndexChanged: {
            if (sideNavBar.currentIndex !== 2 - currentIndex)
                sideNavBar.currentIndex = 2 - currentIndex
        }
    }

    AndroidToast {
        id: androidToast
        objectName: "androidToast"
        text: HvLanguage.translatedText.PatientLog.AndroidToast
        anchors.bottom: parent.bottom
        anchors.bottomMargin: ViewportStore.screenType !== Sizes.ScreenSize.Large
                              ? Sizes.itemNavBarHeight + 10 : 10
    }

    QuickStartMessage {
        id: quickStart
        objectName: "quickStart"
        osName: QtOsName
        visible: osName.indexOf("Windows") >= 0 && root.__quickStarterGuideVisible
    }

    SettingsFloatingMenu {
        id: floatingMenu
        objectName: "floatingMenu"
        type: 0
        optionsList: root.__languageOptions
        title: HvLanguage.translatedText.Settings.Language
        // The language whose texts show: English for a code no row has.
        currentIndex: Math.max(0, root.__languageCodes.indexOf(root.__companionLanguage))
        onOptionClicked: (opt, type) => {
            const row = (opt >= 0 && opt < root.__languageOptions.count) ? root.__languageOptions.get(opt) : null
            if (row && row.valid === false)
                translationMsg.open()
            root.changeLanguage(root.languageCodeForRow(opt))
        }
    }

    Message {
        id: requestPendingMsg
        objectName: "requestPendingMsg"
        msgType: Message.Type.Warning
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Messages.ServiceRequestPending
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
    }

    Message {
        id: translationMsg
        objectName: "translationMsg"
        msgType: Message.Type.Warning
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Messages.TranslationMsg
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
    }
}
