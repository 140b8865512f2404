import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import ZenvaraOne.Cpp.Extensions 1.0
import "../../../global/."
import "../../Layout"
import "../../HamburgerMenu"

// Header of the device discovery page: the section title at the bottom left and the
// application menu in its discovery-page mode. It passes the page contract down to the menu
// and the menu's signals up, unchanged.
ToolBar {
    id: root

    required property string language
    required property ListModel languageOptions
    required property int dataUsagePolicy

    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked
    signal dataPolicyChanged(int status)

    readonly property int __sectionNameContainerHeight: 35

    Material.background: Colors.background
    Material.elevation: 2
    width: parent ? parent.width : 0
    height: Sizes.topNavBarMinHeight

    TopNavBarContent {
        anchors.topMargin: Sizes.topNavBarPadding - 5
        anchors.rightMargin: 0

        Text {
            id: sectionName
            objectName: "sectionName"
            text: HvLanguage.translatedText.Device.Add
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
            page: ENUMS.NOT_CONNECTED_PAGE
            language: root.language
            languageOptions: root.languageOptions
            dataUsagePolicy: root.dataUsagePolicy
            onLanguageSelectedChanged: newLanguageID => root.languageSelectedChanged(newLanguageID)
            onSignOutBtnClicked: root.signOutBtnClicked()
            onDataPolicyChanged: status => root.dataPolicyChanged(status)
        }
    }
}
