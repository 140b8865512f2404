import QtQuick
import QtQuick.Controls.Basic
import ZenvaraOne.Cpp.Extensions 1.0
import "../../../global/."
import "../../../store/."

// The device's measurement switches: usage reminders, measurement tips, fogging-lens
// suggestions (firmware 8.1.0 and later) and detailed results (keratometry model). A flip goes
// out as a signal; the switch shows the value the page hands in again with every device state.
Item {
    id: root

    required property bool usageReminder
    required property bool measurementTips
    required property bool foggingLensSuggestions
    required property bool detailedResults
    required property int deviceModel
    required property bool foggingSuggestionsAvailable

    signal usageReminderUpdated(bool newUsageReminder)
    signal measurementTipsUpdated(bool newMeasurementTips)
    signal foggingLensSuggestionsUpdated(bool newFoggingLensSuggestions)
    signal detailedResultsUpdated(bool newDetailedResults)

    readonly property var words: [
        HvLanguage.translatedText.Settings.MeasurementSettings.toLowerCase(),
        HvLanguage.translatedText.Settings.UsageReminders.toLowerCase(),
        HvLanguage.translatedText.Settings.MeasurementTips.toLowerCase()
    ]
    readonly property bool __detailedResultsAvailable: deviceModel === ENUMS.ZVONE_PRO_KERATOMETRY
    readonly property int __optionCount: 3 + (foggingSuggestionsAvailable ? 1 : 0) + (__detailedResultsAvailable ? 1 : 0)

    implicitHeight: ViewportStore.settingsOptHeight * __optionCount

    function __emit(type, checked) {
        if (type === 1)
            usageReminderUpdated(checked)
        else if (type === 2)
            measurementTipsUpdated(checked)
        else if (type === 3)
            foggingLensSuggestionsUpdated(checked)
        else if (type === 4)
            detailedResultsUpdated(checked)
    }

    Item {
        id: optionsColumn
        anchors.left: parent.left
        anchors.top: parent.top
        width: root.width
        implicitHeight: root.height

        Rectangle {
            id: titleTextContainer
            anchors.top: parent.top
            width: parent.width
            height: ViewportStore.settingsOptHeight
            color: "transparent"

            Text {
                id: titleText
                objectName: "titleText"
                anchors.top: parent.top
                anchors.left: parent.left
                height: parent.height / 2
                text: HvLanguage.translatedText.Settings.MeasurementSettings
                font.pixelSize: Sizes.b2FontSize
                font.family: Sizes.fontBold.font.family
                font.bold: true
                verticalAlignment: Text.AlignBottom
            }
        }

        Loader {
            id: usageReminderMenu
            objectName: "usageReminderMenu"
            anchors.top: titleTextContainer.bottom
            width: parent.width
            height: ViewportStore.settingsOptHeight
            sourceComponent: toggleComponent
            property int type: 1
            property string key: HvLanguage.translatedText.Settings.UsageReminders
            property bool value: root.usageReminder
        }

        Loader {
            id: measurementTipsMenu
            objectName: "measurementTipsMenu"
            anchors.top: usageReminderMenu.bottom
            width: parent.width
            height: ViewportStore.settingsOptHeight
            sourceComponent: toggleComponent
            property int type: 2
            property string key: HvLanguage.translatedText.Settings.MeasurementTips
            property bool value: root.measurementTips
        }

        Loader {
            id: foggingSuggestionsMenu
            objectName: "foggingSuggestionsMenu"
            anchors.top: measurementTipsMenu.bottom
            width: parent.width
            visible: root.foggingSuggestionsAvailable
            height: visible ? ViewportStore.settingsOptHeight : 0
            sourceComponent: visible ? toggleComponent : undefined
            property int type: 3
            property string key: HvLanguage.translatedText.Settings.FoggingLensSuggestion
            property bool value: root.foggingLensSuggestions
        }

        Loader {
            id: detailedResultsMenu
            objectName: "detailedResultsMenu"
            anchors.top: foggingSuggestionsMenu.bottom
            width: parent.width
            visible: root.__detailedResultsAvailable
            height: visible ? ViewportStore.settingsOptHeight : 0
            sourceComponent: visible ? toggleComponent : undefined
            property int type: 4
            property string key: HvLanguage.translatedText.DetailedResults.DetailedResults
            property bool value: root.detailedResults
        }
    }

    Component {
        id: toggleComponent

        Rectangle {
            id: toggleItem
            width: parent ? parent.width : 0
            height: ViewportStore.settingsOptHeight
            color: "transparent"

            Text {
                id: textLoader
                objectName: "keyText"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: toggleItem.width - switchBtn.width - 20
                height: toggleItem.height
                text: key
                font.pixelSize: Sizes.b2FontSize
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
            }

            Switch {
                id: switchBtn
                objectName: "switchBtn"
                anchors.right: parent.right
                anchors.rightMargin: 40
                anchors.verticalCenter: parent.verticalCenter
                text: ""
                checked: value

                indicator: Rectangle {
                    implicitWidth: 48
                    implicitHeight: 26
                    x: switchBtn.leftPadding
                    y: switchBtn.height / 2 - height / 2
                    radius: 13
                    color: switchBtn.checked ? Colors.hvOrange : Colors.lightGray
                    border.color: switchBtn.checked ? Colors.hvOrange : Colors.lightGray

                    Rectangle {
                        // The knob sits at the end edge when on: the left one when mirrored.
                        x: switchBtn.checked !== switchBtn.mirrored ? parent.width - width : 0
                        width: 26
                        height: 26
                        radius: 13
                        color: Colors.hvWhite
                        border.color: switchBtn.checked ? Colors.hvOrange : Colors.lightGray
                    }
                }

                onClicked: root.__emit(type, checked)
            }
        }
    }
}
