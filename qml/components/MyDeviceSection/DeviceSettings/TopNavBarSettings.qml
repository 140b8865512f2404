import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../../../global/."
import "../../Layout"
import "../../UI"

// Header of the device settings page: the return button, the title and, in the one-column
// layout, the settings search. It reports the return click and every change of the query.
ToolBar {
    id: root

    required property bool searchBarVisible

    signal returnBtnClicked
    signal searchSettingsChanged(string query)

    readonly property int __backBtnHeight: 50
    readonly property int __sectionNameContainerHeight: 35
    readonly property int __searchBarHeight: 30
    readonly property int __searchBarWidth: 250

    width: parent ? parent.width : 0
    height: searchBarVisible ? Sizes.topNavBarMinHeight + __searchBarHeight + 10 : Sizes.topNavBarMinHeight
    Material.background: Colors.background
    Material.elevation: 4

    TopNavBarContent {
        id: content
        anchors.topMargin: Sizes.topNavBarPadding - 5

        Rectangle {
            id: backBtnContainer
            objectName: "backBtnContainer"
            anchors.top: parent.top
            anchors.left: parent.left
            height: root.__backBtnHeight
            // Summed, not the children's rectangle: mirrored, their places follow this width.
            implicitWidth: backBtnIcon.width + backBtnText.width
            color: "transparent"

            Image {
                id: backBtnIcon
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Sizes.b2FontSize
                height: Sizes.b2FontSize
                source: "qrc:/assets/images/ReturnArrowGray.svg"
                mirror: LayoutMirroring.enabled
                sourceSize.width: Sizes.b2FontSize
                sourceSize.height: Sizes.b2FontSize
                fillMode: Image.PreserveAspectFit
            }

            Text {
                id: backBtnText
                anchors.left: backBtnIcon.right
                anchors.top: parent.top
                height: parent.height
                leftPadding: 5
                text: HvLanguage.translatedText.PatientRecord.Back
                color: Colors.slateGray
                font.pixelSize: Sizes.b2FontSize
                verticalAlignment: Text.AlignVCenter
            }

            MouseArea {
                objectName: "backBtnArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.returnBtnClicked()
            }
        }

        Text {
            id: sectionName
            objectName: "sectionName"
            anchors.top: backBtnContainer.bottom
            anchors.left: parent.left
            height: root.__sectionNameContainerHeight
            text: HvLanguage.translatedText.Settings.Settings
            color: Colors.darkGray
            font.pixelSize: Sizes.h1FontSize
            font.family: Sizes.fontBold.font.family
            font.bold: true
            verticalAlignment: Text.AlignVCenter
        }

        SearchBarTopNavigation {
            id: searchBar
            objectName: "searchBar"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: root.__searchBarWidth
            height: root.__searchBarHeight
            visible: root.searchBarVisible
            placeHolderText: HvLanguage.translatedText.Settings.SearchSettings
            onSearchTextChanged: searchStr => root.searchSettingsChanged(searchStr)
        }
    }
}
