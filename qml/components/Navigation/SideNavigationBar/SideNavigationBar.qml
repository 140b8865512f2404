import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../../global/."

// Section switcher of the wide layout: three tabs (index = section index), the language
// row and the maker's logo at the foot.
Pane {
    id: sideNavBar
    objectName: "sideNavBar"

    required property int currentIndex
    signal languageClicked

    readonly property real __tabItemSize: Sizes.itemNavBarHeight
    readonly property real __tabIconSize: 0.8 * __tabItemSize

    Material.background: Colors.background
    Material.elevation: 8
    leftPadding: 0
    rightPadding: 0

    // A click writes the inner index imperatively, which ends its binding: keep the two in
    // step from this side as well.
    onCurrentIndexChanged: {
        if (navTabBar.currentIndex !== currentIndex)
            navTabBar.currentIndex = currentIndex
    }

    Item {
        id: navBarContainer
        objectName: "navBarContainer"
        anchors.top: parent.top
        anchors.left: parent.left
        width: sideNavBar.availableWidth
        height: navTabBar.count * sideNavBar.__tabItemSize

        // The tab column. A TabBar lays its tabs out in a row and drops presses below its
        // first row, so the column keeps the tab bar's index contract itself.
        Item {
            id: navTabBar
            objectName: "navTabBar"
            anchors.fill: parent

            property int currentIndex: sideNavBar.currentIndex
            readonly property int count: 3

            onCurrentIndexChanged: {
                if (sideNavBar.currentIndex !== currentIndex)
                    sideNavBar.currentIndex = currentIndex
            }

            SideNavTabButton {
                id: patientLogTab
                objectName: "patientLogTab"
                width: Sizes.sideNavBarWidth
                height: sideNavBar.__tabItemSize
                anchors.top: parent.top
                tabIndex: 0
                isActive: sideNavBar.currentIndex === tabIndex
                activeIconSource: "qrc:/assets/images/PatientLogSelected.svg"
                inactiveIconSource: "qrc:/assets/images/PatientLogNotSelected.svg"
                tabLabel: HvLanguage.translatedText.PatientLog.Log
                onClicked: navTabBar.currentIndex = tabIndex
            }
            SideNavTabButton {
                id: myDeviceTab
                objectName: "myDeviceTab"
                width: Sizes.sideNavBarWidth
                height: sideNavBar.__tabItemSize
                anchors.top: patientLogTab.bottom
                tabIndex: 1
                isActive: sideNavBar.currentIndex === tabIndex
                activeIconSource: "qrc:/assets/images/MyDeviceSelected.svg"
                inactiveIconSource: "qrc:/assets/images/MyDeviceNotSelected.svg"
                tabLabel: HvLanguage.translatedText.Device.Device
                onClicked: navTabBar.currentIndex = tabIndex
            }
            SideNavTabButton {
                id: supportTab
                objectName: "supportTab"
                width: Sizes.sideNavBarWidth
                height: sideNavBar.__tabItemSize
                anchors.top: myDeviceTab.bottom
                tabIndex: 2
                isActive: sideNavBar.currentIndex === tabIndex
                activeIconSource: "qrc:/assets/images/SupportSelected.svg"
                inactiveIconSource: "qrc:/assets/images/SupportNotSelected.svg"
                tabLabel: HvLanguage.translatedText.Support.Support
                onClicked: navTabBar.currentIndex = tabIndex
            }
        }
    }

    Item {
        id: languageBtn
        objectName: "languageBtn"
        anchors.top: navBarContainer.bottom
        anchors.left: parent.left
        width: sideNavBar.availableWidth
        height: sideNavBar.__tabItemSize
        clip: true

        Image {
            id: icon
            objectName: "icon"
            width: sideNavBar.__tabIconSize
            height: sideNavBar.__tabIconSize
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 0.2 * sideNavBar.__tabItemSize
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(40, 40)
            source: "qrc:/assets/images/LanguageLightGray.svg"
        }
        Text {
            id: label
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: icon.right
            anchors.leftMargin: 0.1 * Sizes.itemNavBarHeight
            anchors.right: parent.right
            anchors.rightMargin: 0.1 * sideNavBar.__tabItemSize
            text: HvLanguage.translatedText.Settings.Language
            color: Colors.lightGray
            font.pixelSize: Sizes.h3FontSize
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        MouseArea {
            id: languageMouseArea
            objectName: "languageMouseArea"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onPressed: {
                icon.source = "qrc:/assets/images/LanguageDarkGray.svg"
                label.color = Colors.darkGray
            }
            onReleased: languageBtn.restoreLook()
            onCanceled: languageBtn.restoreLook()
            onClicked: sideNavBar.languageClicked()
        }

        function restoreLook() {
            icon.source = "qrc:/assets/images/LanguageLightGray.svg"
            label.color = Colors.lightGray
        }
    }

    Rectangle {
        id: hvLogoContainer
        objectName: "hvLogoContainer"
        width: sideNavBar.availableWidth
        implicitHeight: 40
        height: implicitHeight
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        color: "transparent"

        Image {
            id: hvLogo
            objectName: "hvLogo"
            width: hvLogoContainer.width / 2
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            fillMode: Image.PreserveAspectFit
            sourceSize.width: hvLogoContainer.width / 2
            source: "qrc:/assets/images/Halvorin2Logo.svg"

            MouseArea {
                id: hvLogoMouseArea
                objectName: "hvLogoMouseArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: sideNavBar.openMakerWebSite()
            }
        }
    }

    // The address is an installation value (the root-context property makerWebSiteUrl).
    function openMakerWebSite() {
        const url = (typeof makerWebSiteUrl === "string") ? makerWebSiteUrl : ""
        if (url.length === 0) {
            console.warn("[SideNavigationBar] No maker web site configured; the logo opens nothing")
            return
        }
        Qt.openUrlExternally(url)
    }
}
