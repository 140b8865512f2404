import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../store/."
import "../Layout"
import "../UI"
import "../HamburgerMenu"

// Header of the records page: title, synchronisation status, the records search and the
// records page's menu. It shows what the page passes in and passes the menu's signals up.
ToolBar {
    id: topNavBar

    required property bool elementsVisible
    required property string searchText
    required property string language
    required property ListModel languageOptions
    required property int dataUsagePolicy
    property string dbStatusText: ""
    property string lastSync: ""
    // A line of its own below the status: what the copy could not take ("" for none).
    property string refusedText: ""
    required property DisplayOptions displayOptions
    required property bool deviceConnected
    required property int deviceModel
    property bool screeningEnabled: false
    property bool screeningInteractionEnabled: false

    readonly property alias menu: menu

    signal searchRecordsChanged(string query)
    signal exportCSV
    signal deleteDB
    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked
    signal dataPolicyChanged(int status)
    signal screeningConfigurationChanged(bool screeningEnabled)
    signal screeningInteractionBlocked

    property int __nColumns: 1
    readonly property int __sectionNameContainerHeight: 35
    readonly property int __searchBarHeight: 30
    readonly property int __searchBarWidth: 200

    function updateNColumns() {
        return ViewportStore.screenType === Sizes.ScreenSize.Large ? 2 : 1
    }

    width: parent ? parent.width : implicitWidth
    height: __nColumns === 1 && elementsVisible ? Sizes.topNavBarMinHeight + __searchBarHeight + 10
                                                : Sizes.topNavBarMinHeight
    Material.background: Colors.background
    Material.elevation: 4
    background: Rectangle {
        color: Colors.background
    }

    Component.onCompleted: __nColumns = updateNColumns()

    Connections {
        target: ViewportStore
        function onScreenTypeChanged() {
            topNavBar.__nColumns = topNavBar.updateNColumns()
        }
    }

    TopNavBarContent {
        id: content
        anchors.topMargin: Sizes.topNavBarPadding - 5
        anchors.rightMargin: 0

        GridLayout {
            id: grid
            objectName: "barGrid"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.topMargin: 20
            anchors.bottom: parent.bottom
            width: Math.max(0, content.width - Sizes.topNavBarButtonSize - 40)
            columns: topNavBar.__nColumns
            flow: topNavBar.__nColumns === 2 ? GridLayout.LeftToRight : GridLayout.TopToBottom
            columnSpacing: 10
            rowSpacing: 0

            GridLayout {
                id: titleBlock
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                columns: topNavBar.__nColumns === 2 ? 2 : 1
                flow: topNavBar.__nColumns === 2 ? GridLayout.LeftToRight : GridLayout.TopToBottom
                columnSpacing: 20
                rowSpacing: 0

                Text {
                    id: title
                    objectName: "titleTxt"
                    Layout.preferredHeight: topNavBar.__sectionNameContainerHeight
                    text: HvLanguage.translatedText.PatientLog.Log
                    textFormat: Text.PlainText
                    color: Colors.darkGray
                    font.pixelSize: Sizes.h1FontSize
                    font.family: Sizes.fontBold.font.family
                    font.bold: true
                    verticalAlignment: Text.AlignVCenter
                }

                Text {
                    id: statusTxt
                    objectName: "statusTxt"
                    Layout.fillWidth: true
                    Layout.preferredHeight: topNavBar.__sectionNameContainerHeight
                    visible: topNavBar.elementsVisible
                    text: topNavBar.dbStatusText + " " + topNavBar.lastSync
                          + (topNavBar.refusedText !== "" ? "\n" + topNavBar.refusedText : "")
                    textFormat: Text.PlainText
                    color: Colors.darkGray
                    font.pixelSize: Sizes.b3FontSize
                    // The refused records' line can wrap once more on a narrow window: the text
                    // takes a smaller size rather than lose a line.
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 9
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                    clip: true
                }
            }

            SearchBarTopNavigation {
                id: searchBar
                objectName: "searchBar"
                visible: topNavBar.elementsVisible
                Layout.preferredWidth: topNavBar.__searchBarWidth
                Layout.preferredHeight: topNavBar.__searchBarHeight
                Layout.alignment: topNavBar.__nColumns === 2 ? (Qt.AlignRight | Qt.AlignVCenter)
                                                             : (Qt.AlignLeft | Qt.AlignTop)
                text: topNavBar.searchText
                placeHolderText: HvLanguage.translatedText.PatientLog.SearchRecords
                onSearchTextChanged: searchStr => topNavBar.searchRecordsChanged(searchStr)
            }
        }

        HamburgerMenu {
            id: menu
            objectName: "menu"
            anchors.fill: parent
            page: ENUMS.RECORDS_PAGE
            language: topNavBar.language
            languageOptions: topNavBar.languageOptions
            dataUsagePolicy: topNavBar.dataUsagePolicy
            displayOptions: topNavBar.displayOptions
            deviceModel: topNavBar.deviceModel
            deviceConnected: topNavBar.deviceConnected
            screeningEnabled: topNavBar.screeningEnabled
            screeningInteractionEnabled: topNavBar.screeningInteractionEnabled
            onExportBtnClicked: topNavBar.exportCSV()
            onDeleteBtnClicked: topNavBar.deleteDB()
            onLanguageSelectedChanged: newLanguageID => topNavBar.languageSelectedChanged(newLanguageID)
            onSignOutBtnClicked: topNavBar.signOutBtnClicked()
            onDataPolicyChanged: status => topNavBar.dataPolicyChanged(status)
            onScreeningConfigurationChanged: screeningEnabled => topNavBar.screeningConfigurationChanged(screeningEnabled)
            onScreeningInteractionBlocked: topNavBar.screeningInteractionBlocked()
        }
    }
}
