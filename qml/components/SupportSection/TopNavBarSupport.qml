import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../Layout"
import "../HamburgerMenu"

// Header of the Support section: a back button while the section has a page to go back to,
// the section title and the menu in its Support mode. It keeps no state and passes the
// menu's signals up unchanged.
ToolBar {
    id: root

    required property string language
    required property ListModel languageOptions
    required property bool enableBackButton
    required property int dataUsagePolicy
    // The back button is shown but does not act (a request of the page is under way).
    property bool backEnabled: true

    signal languageSelectedChanged(string newLanguageID)
    signal returnBtnClicked
    signal signOutBtnClicked
    signal dataPolicyChanged(int status)

    readonly property int __sectionNameContainerHeight: 35
    readonly property int __backBtnHeight: 50

    Material.background: Colors.background
    Material.elevation: 4
    width: parent ? parent.width : 0
    height: Sizes.topNavBarMinHeight

    TopNavBarContent {
        id: topNavBarContent
        anchors.topMargin: Sizes.topNavBarPadding - 5
        anchors.rightMargin: 0

        Rectangle {
            id: backBtnContainer
            objectName: "backBtnContainer"
            color: "transparent"
            anchors.left: parent.left
            anchors.top: parent.top
            height: root.__backBtnHeight
            width: backBtnIcon.width + backBtnText.width
            visible: root.enableBackButton
            opacity: root.backEnabled ? 1 : 0.4

            Image {
                id: backBtnIcon
                source: "qrc:/assets/images/ReturnArrowGray.svg"
                mirror: LayoutMirroring.enabled
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                fillMode: Image.PreserveAspectFit
                sourceSize.width: Sizes.b2FontSize
                sourceSize.height: Sizes.b2FontSize
            }
            Text {
                id: backBtnText
                objectName: "backBtnText"
                text: HvLanguage.translatedText.PatientRecord.Back
                anchors.left: backBtnIcon.right
                anchors.top: parent.top
                height: parent.height
                leftPadding: 5
                color: Colors.slateGray
                font.pixelSize: Sizes.b2FontSize
                verticalAlignment: Text.AlignVCenter
            }
            MouseArea {
                objectName: "backBtnArea"
                anchors.fill: parent
                enabled: root.backEnabled
                cursorShape: Qt.PointingHandCursor
                onClicked: root.returnBtnClicked()
            }
        }

        Text {
            id: sectionName
            objectName: "sectionName"
            text: HvLanguage.translatedText.Support.Support
            height: root.__sectionNameContainerHeight
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            color: Colors.darkGray
            font.pixelSize: Sizes.h1FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Sizes.fontBold.font.weight
            verticalAlignment: Text.AlignBottom
        }

        HamburgerMenu {
            id: hamburgerMenu
            objectName: "hamburgerMenu"
            displayOptions: MainController.displayOptions
            visible: true
            anchors.fill: parent
            page: ENUMS.SUPPORT_PAGE
            language: root.language
            languageOptions: root.languageOptions
            dataUsagePolicy: root.dataUsagePolicy
            onLanguageSelectedChanged: newLanguageID => root.languageSelectedChanged(newLanguageID)
            onSignOutBtnClicked: root.signOutBtnClicked()
            onDataPolicyChanged: status => root.dataPolicyChanged(status)
        }
    }
}
