import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../store/."
import "../Layout"
import "../HamburgerMenu"
import "ScreeningRules.js" as Rules

// Header of the screening results page: back button, the patient (study ID or device id), the
// eye and test, the date, and the menu of the page. It keeps no data and calls nothing: the
// back button and three of the menu's signals go up to the page.
ToolBar {
    id: root

    required property string studyID
    required property int patientID
    required property string patientEye
    required property string patientTest
    required property string patientDate
    required property bool screeningEnabled
    required property string serialNumber
    required property string language
    required property ListModel languageOptions
    property int eyeNotation: 0

    readonly property alias menu: menu
    readonly property bool __large: ViewportStore.screenType === Sizes.ScreenSize.Large
    readonly property string __eyeAndTest: Rules.eyeText(patientEye, eyeNotation, HvLanguage.translatedText) + " " + HvLanguage.translatedText.PatientRecord.Test + " "
                                           + patientTest

    signal returnBtnClicked
    signal languageSelectedChanged(string newLanguageID)
    signal screeningConfigurationChanged(bool screeningEnabled)
    signal signOutBtnClicked

    width: parent ? parent.width : implicitWidth
    height: Sizes.topNavBarMinHeight + dateLine.height + (__large ? 0 : 35)
    Material.elevation: 4
    background: Rectangle {
        color: Colors.background
    }

    TopNavBarContent {
        id: content
        anchors.rightMargin: 0

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            spacing: 0

            Item {
                id: backButton
                objectName: "backButton"
                anchors.left: parent.left
                height: 50
                width: backRow.implicitWidth

                Row {
                    id: backRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Sizes.b2FontSize
                        height: Sizes.b2FontSize
                        fillMode: Image.PreserveAspectFit
                        source: "qrc:/assets/images/ReturnArrowGray.svg"
                        mirror: LayoutMirroring.enabled
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        height: backButton.height
                        verticalAlignment: Text.AlignVCenter
                        text: HvLanguage.translatedText.PatientRecord.Back
                        textFormat: Text.PlainText
                        color: Colors.slateGray
                        font.pixelSize: Sizes.b2FontSize
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.returnBtnClicked()
                }
            }

            Item {
                objectName: "titleRow"
                width: parent.width
                height: 35
                clip: true
                Text {
                    id: title
                    objectName: "titleText"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: Rules.resultsTitle(HvLanguage.translatedText.PatientLog.Patient,
                                             HvLanguage.translatedText.PatientLog.DeviceID, root.studyID, root.patientID)
                    textFormat: Text.PlainText
                    color: Colors.darkGray
                    font.pixelSize: Sizes.h1FontSize
                    font.family: Sizes.fontBold.font.family
                    font.bold: true
                }
                Text {
                    objectName: "eyeTestBeside"
                    visible: root.__large
                    anchors.left: title.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.__eyeAndTest
                    textFormat: Text.PlainText
                    clip: true
                    color: Colors.darkGray
                    font.pixelSize: Sizes.h1FontSize
                }
            }

            Text {
                objectName: "eyeTestLine"
                // Set, so that a mirrored layout turns it to the right, whatever script the text begins with.
                horizontalAlignment: Text.AlignLeft
                visible: !root.__large
                width: parent.width
                height: visible ? 35 : 0
                verticalAlignment: Text.AlignVCenter
                text: root.__eyeAndTest
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Colors.darkGray
                font.pixelSize: Sizes.h1FontSize
            }

            Text {
                id: dateLine
                objectName: "dateLine"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                verticalAlignment: Text.AlignVCenter
                text: root.patientDate
                textFormat: Text.PlainText
                color: Colors.darkGray
                font.pixelSize: Sizes.b2FontSize
            }
        }

        HamburgerMenu {
            id: menu
            objectName: "screeningResultsMenu"
            displayOptions: MainController.displayOptions
            anchors.fill: parent
            page: ENUMS.SCREENING_RESULTS_PAGE
            screeningEnabled: root.screeningEnabled
            serialNumber: root.serialNumber
            language: root.language
            languageOptions: root.languageOptions
            onLanguageSelectedChanged: newLanguageID => root.languageSelectedChanged(newLanguageID)
            onScreeningConfigurationChanged: screeningEnabled => root.screeningConfigurationChanged(screeningEnabled)
            onSignOutBtnClicked: root.signOutBtnClicked()
        }
    }
}
