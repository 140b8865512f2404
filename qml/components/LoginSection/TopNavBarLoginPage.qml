import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../Layout"
import "../HamburgerMenu"

// Header of the login pages: the page title at the bottom left and the options menu, which
// on these pages offers only the interface language.
ToolBar {
    id: root

    required property string language
    required property ListModel languageOptions
    property string text: HvLanguage.translatedText.Login.Login

    signal languageSelectedChanged(string newLanguageID)

    Material.background: Colors.background
    Material.elevation: 2
    width: parent ? parent.width : 0
    height: Sizes.topNavBarMinHeight

    TopNavBarContent {
        id: content
        anchors.topMargin: Sizes.topNavBarPadding - 5
        anchors.rightMargin: 0

        Text {
            id: sectionName
            objectName: "sectionName"
            text: root.text
            width: content.width - Sizes.topNavBarButtonSize - Sizes.lateralPadding
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            color: Colors.darkGray
            font.pixelSize: Sizes.h1FontSize
            font.family: Sizes.fontBold.font.family
            font.weight: Sizes.fontBold.font.weight
            verticalAlignment: Text.AlignBottom
            wrapMode: Text.Wrap
        }

        HamburgerMenu {
            id: hamburgerMenu
            objectName: "hamburgerMenu"
            anchors.fill: parent
            page: ENUMS.LOGIN_PAGE
            language: root.language
            languageOptions: root.languageOptions
            onLanguageSelectedChanged: newLanguageID => root.languageSelectedChanged(newLanguageID)
        }
    }
}
