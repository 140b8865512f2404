import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import ZenvaraOne.Cpp.Extensions 1.0
import "../../../global/."
import "../../../store/."
import "../../Layout"
import "../../HamburgerMenu"
import "DetailedConversions.js" as Conv

// Header of the detailed results page: back button, whose record and which eye and test the
// page shows, the measurement date, and the menu, whose reports it passes up unchanged.
ToolBar {
    id: root

    required property string studyID
    required property int patientID
    required property string patientEye
    required property string patientTest
    required property string patientDate
    required property bool zernikesFromShadow
    required property DisplayOptions displayOptions
    required property int deviceModel
    required property bool deviceConnected
    required property string language
    required property ListModel languageOptions

    readonly property alias menu: hamburgerMenu

    signal returnBtnClicked
    signal languageSelectedChanged(string newLanguageID)
    signal signOutBtnClicked

    readonly property int __backBtnHeight: 50
    readonly property int __sectionNameContainerHeight: 35
    readonly property bool __large: ViewportStore.screenType === Sizes.ScreenSize.Large
    readonly property string __eyeLabel: patientEye === "OD"
        ? (displayOptions.eyeNotation === 0 ? HvLanguage.translatedText.PatientRecord.OD : HvLanguage.translatedText.Settings.R)
        : (displayOptions.eyeNotation === 0 ? HvLanguage.translatedText.PatientRecord.OS : HvLanguage.translatedText.Settings.L)
    readonly property string __eyeAndTest: __eyeLabel + " " + HvLanguage.translatedText.PatientRecord.Test + " "
                                           + patientTest

    width: parent ? parent.width : implicitWidth
    height: Sizes.topNavBarMinHeight + dateSection.height + (__large ? 0 : __sectionNameContainerHeight)
    Material.background: Colors.background
    Material.elevation: 4
    background: Rectangle {
        color: Colors.background
    }

    TopNavBarContent {
        anchors.rightMargin: 0

        Column {
            anchors.fill: parent
            spacing: 0

            Item {
                id: backBtnContainer
                objectName: "backBtnContainer"
                anchors.left: parent.left
                height: root.__backBtnHeight
                width: backBtnIcon.width + backBtnText.width

                Image {
                    id: backBtnIcon
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize.width: Sizes.b2FontSize
                    sourceSize.height: Sizes.b2FontSize
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/assets/images/ReturnArrowGray.svg"
                    mirror: LayoutMirroring.enabled
                }
                Text {
                    id: backBtnText
                    objectName: "backBtnText"
                    anchors.left: backBtnIcon.right
                    anchors.top: parent.top
                    height: root.__backBtnHeight
                    leftPadding: 5
                    color: Colors.slateGray
                    font.pixelSize: Sizes.b2FontSize
                    verticalAlignment: Text.AlignVCenter
                    text: HvLanguage.translatedText.PatientRecord.Back
                }
                MouseArea {
                    objectName: "backBtn"
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.returnBtnClicked()
                }
            }

            Item {
                id: headerContainer
                width: parent.width
                height: root.__sectionNameContainerHeight

                Text {
                    id: boldSectionName
                    objectName: "boldSectionName"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    height: root.__sectionNameContainerHeight
                    clip: true
                    color: Colors.darkGray
                    font.pixelSize: Sizes.h1FontSize
                    font.family: Sizes.fontBold.font.family
                    font.weight: Font.Bold
                    verticalAlignment: Text.AlignVCenter
                    text: Conv.headerText(HvLanguage.translatedText.PatientLog.Patient,
                                          HvLanguage.translatedText.PatientLog.DeviceID, root.studyID, root.patientID)
                }
                Text {
                    id: boldSectionPatientInfo
                    objectName: "boldSectionPatientInfo"
                    visible: root.__large
                    anchors.left: boldSectionName.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    height: root.__sectionNameContainerHeight
                    clip: true
                    color: Colors.darkGray
                    font.pixelSize: Sizes.h1FontSize
                    verticalAlignment: Text.AlignVCenter
                    text: root.__eyeAndTest
                }
            }

            Text {
                id: boldSectionPatientInfoDown
                objectName: "boldSectionPatientInfoDown"
                // Set, so that a mirrored layout turns it to the right, whatever script the text begins with.
                horizontalAlignment: Text.AlignLeft
                visible: !root.__large
                width: parent.width
                height: root.__sectionNameContainerHeight
                color: Colors.darkGray
                font.pixelSize: Sizes.h1FontSize
                verticalAlignment: Text.AlignVCenter
                text: root.__eyeAndTest
            }

            Text {
                id: dateSection
                objectName: "dateSection"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                color: Colors.darkGray
                font.pixelSize: Sizes.b2FontSize
                verticalAlignment: Text.AlignVCenter
                text: root.patientDate
            }
        }

        HamburgerMenu {
            id: hamburgerMenu
            objectName: "hamburgerMenu"
            anchors.fill: parent
            page: root.zernikesFromShadow ? ENUMS.SUPPORT_PAGE : ENUMS.DETAILED_RESULTS_PAGE
            deviceModel: root.deviceModel
            language: root.language
            languageOptions: root.languageOptions
            displayOptions: root.displayOptions
            deviceConnected: root.deviceConnected
            onLanguageSelectedChanged: newLanguageID => root.languageSelectedChanged(newLanguageID)
            onSignOutBtnClicked: root.signOutBtnClicked()
        }
    }
}
