import QtQuick
import "../../global/."
import "../Messages"

// The wizard's question whether the subjective refraction replaces the autorefraction. It keeps
// no state: each button is reported to the wizard.
Item {
    id: root

    readonly property int __headerHeight: 30
    readonly property int __topMargin: 30

    signal yesButtonClicked
    signal noButtonClicked
    signal goToSettingsScreen

    Rectangle {
        id: subjectiveSelectionPageHeader
        width: parent.width
        height: root.__headerHeight
        color: Colors.hvWhite
        Text {
            text: HvLanguage.translatedText.PatientReportMenu.PatientReport
            textFormat: Text.PlainText
            color: Colors.darkGray
            font.family: Sizes.fontBold.font.family
            font.bold: true
            font.pixelSize: Sizes.h2FontSize
        }
    }

    Column {
        id: pageContentColumn
        anchors.top: subjectiveSelectionPageHeader.bottom
        anchors.topMargin: root.__topMargin / 2
        width: parent.width
        height: parent.height - subjectiveSelectionPageHeader.height
        spacing: root.__topMargin

        Item {
            width: parent.width
            height: Sizes.topNavBarButtonSize
            Rectangle {
                id: settingsSquare
                anchors.left: parent.left
                width: Sizes.topNavBarButtonSize
                height: Sizes.topNavBarButtonSize
                color: Colors.hvWhite
                Image {
                    anchors.centerIn: parent
                    width: Sizes.topNavBarButtonSize
                    height: Sizes.topNavBarButtonSize
                    source: "qrc:/assets/images/SettingsDarkGray.svg"
                    sourceSize.width: Sizes.topNavBarButtonSize
                    sourceSize.height: Sizes.topNavBarButtonSize
                    fillMode: Image.PreserveAspectFit
                }
                MouseArea {
                    objectName: "settingsButton"
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.goToSettingsScreen()
                }
            }
            Text {
                anchors.left: settingsSquare.right
                anchors.leftMargin: 10
                anchors.verticalCenter: settingsSquare.verticalCenter
                text: HvLanguage.translatedText.PatientReportMenu.ReportSettings
                textFormat: Text.PlainText
                color: Colors.slateGray
                font.pixelSize: Sizes.b1FontSize
                // The label opens the settings as the gear beside it does.
                MouseArea {
                    objectName: "settingsLabelButton"
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.goToSettingsScreen()
                }
            }
        }

        Item {
            width: parent.width
            height: question.implicitHeight
            Text {
                id: question
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                text: HvLanguage.translatedText.PatientReportMenu.SubjSelection
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Colors.darkGray
                font.pixelSize: Sizes.b1FontSize
            }
        }

        Item {
            width: parent.width
            height: 150
            Column {
                width: parent.width
                spacing: 10
                StandardButton {
                    id: yesBtn
                    objectName: "yesBtn"
                    width: parent.width
                    text: HvLanguage.translatedText.PatientReportMenu.Yes
                    bkgColor: Colors.hvOrange
                    onClicked: root.yesButtonClicked()
                }
                StandardButton {
                    id: noBtn
                    objectName: "noBtn"
                    width: parent.width
                    text: HvLanguage.translatedText.PatientReportMenu.NoSubj
                    bkgColor: Colors.lightGray
                    onClicked: root.noButtonClicked()
                }
            }
        }
    }
}
