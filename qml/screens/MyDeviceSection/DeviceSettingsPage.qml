import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../store/."
import "../../components/UI"
import "../../components/Messages"
import "../../components/Screening"
import "../../components/MyDeviceSection/DeviceSettings"
import "../../components/MyDeviceSection/DeviceSettings/DeviceSettingsRules.js" as Rules

// The connected device's settings. The page is the only part of the settings screens that
// talks to the controller: it reads the whole device state on every report, hands the values
// to its sections and turns each section signal into one call. A change shows only once the
// device reports it back; a change the link does not take is announced and its switch set back.
Page {
    id: root

    property string __title: "DeviceSettingsPage"

    signal closeSettingsScreen
    signal openDeveloperSettings
    signal showMsgs

    property int __nColumns: 1
    property string __alias: ""
    property string __deviceSerialNumber: ""
    property int __deviceModel: 0
    property int __batteryLevel: 0
    property string __softwareVersion: "0.0.0"
    property real __availableMemory: 0
    property int __cylNotation: 0
    property int __axisPrecision: 0
    property int __diopterPrecision: 0
    property int __eyeNotation: 0
    property int __keratometryUnit: 0
    property int __keratometricIdx: 0
    property int __vaNotation: 0
    property int __screenTimeout: 0
    property int __shutdownTime: 0
    property string __language: ""
    property bool __usageReminder: false
    property bool __measurementTips: false
    property bool __foggingLensSuggestions: false
    property bool __detailedResults: false
    property bool __screeningEnabled: false
    property bool __screeningShowPopUp: false
    property bool __screeningVersionValid: false
    property bool __foggingSuggestionsVersionValid: false
    property bool __dbIsSynced: false

    width: __nColumns === 1 ? ViewportStore.viewportWidth : ViewportStore.viewportWidth - Sizes.sideNavBarWidth

    function updateNColumns() {
        return ViewportStore.screenType === Sizes.ScreenSize.Large ? 3 : 1
    }

    function isVersionAtLeast(currentVersion, minimumVersion) {
        return Rules.versionGate(currentVersion, minimumVersion)
    }

    function __int(object, key) {
        const v = object ? object[key] : undefined
        return (typeof v === "number" && isFinite(v)) ? Math.trunc(v) : 0
    }

    function __bool(object, key) {
        return object ? object[key] === true : false
    }

    function __string(object, key) {
        const v = object ? object[key] : undefined
        return typeof v === "string" ? v : ""
    }

    // Sets a switch value and makes every binding on it run again, even when it keeps its value.
    function __assertSwitch(name, value) {
        if (root[name] === value)
            root[name] = !value
        root[name] = value
    }

    function loadShadow() {
        const state = MainController.deviceState
        __deviceSerialNumber = state.serialNumber
        __deviceModel = state.deviceModel
        __batteryLevel = state.batteryLevel
        __softwareVersion = Rules.shownVersion(state.softwareVersion)
        __screeningVersionValid = isVersionAtLeast(__softwareVersion, "8.0.0")
        __foggingSuggestionsVersionValid = isVersionAtLeast(__softwareVersion, "8.1.0")
        __availableMemory = state.availableMemory

        const settings = state.settings
        __cylNotation = __int(settings, SHADOW_KEYS.cyl_notation)
        __axisPrecision = __int(settings, SHADOW_KEYS.axis_precision)
        __diopterPrecision = __int(settings, SHADOW_KEYS.diopter_precision)
        __eyeNotation = __int(settings, SHADOW_KEYS.eye_notation)
        __keratometryUnit = __int(settings, SHADOW_KEYS.keratometryUnit)
        __keratometricIdx = __int(settings, SHADOW_KEYS.keratometricIdx)
        __vaNotation = __int(settings, SHADOW_KEYS.va_notation)
        __screenTimeout = __int(settings, SHADOW_KEYS.screen_timeout)
        __shutdownTime = __int(settings, SHADOW_KEYS.shutdown_time)
        __language = __string(settings, SHADOW_KEYS.language)
        __assertSwitch("__usageReminder", __bool(settings, SHADOW_KEYS.usageReminder))
        __assertSwitch("__measurementTips", __bool(settings, SHADOW_KEYS.measurementTips))
        __assertSwitch("__foggingLensSuggestions", __bool(settings, SHADOW_KEYS.foggingLensSuggestion))
        __assertSwitch("__detailedResults", __bool(settings, SHADOW_KEYS.detailedResults))
        __assertSwitch("__screeningEnabled", __bool(settings, SHADOW_KEYS.screening_mode))
        __assertSwitch("__screeningShowPopUp", __bool(settings, SHADOW_KEYS.screening_pop_up))
    }

    // One setting to the device. The controller answers false when the link did not take it
    // (older controllers answer nothing, taken as sent); then the user is told and the switch
    // named by `switchProperty` shows the reported value again.
    function sendSetting(key, value, switchProperty) {
        const answer = MainController.updateSettings(key, value)
        if (answer === false)
            __notSent(switchProperty)
        return answer !== false
    }

    function __notSent(switchProperty) {
        if (switchProperty)
            __assertSwitch(switchProperty, root[switchProperty])
        settingNotSentMsg.open()
    }

    // Firmware below 8.1.0 never copies its database, so the syncing warning would stand for
    // ever there: the refusal names the firmware instead.
    function __destructiveActionAllowed() {
        if (!__foggingSuggestionsVersionValid) {
            destructiveVersionBlockedMsg.open()
            return false
        }
        if (!__dbIsSynced) {
            msg.open()
            return false
        }
        return true
    }

    function __eraseData() {
        if (!__destructiveActionAllowed())
            return
        sendSetting(SHADOW_KEYS.eraseData, true, "")
    }

    function __restoreSettings() {
        if (!__destructiveActionAllowed())
            return
        if (MainController.restoreSettings() === false)
            __notSent("")
    }

    function __screeningChange(key, flag, switchProperty) {
        if (!__screeningVersionValid) {
            __assertSwitch(switchProperty, root[switchProperty])
            showScreeningVersionBlockedMsg()
            return
        }
        sendSetting(key, flag, switchProperty)
    }

    function showScreeningVersionBlockedMsg() {
        screeningVersionBlockedMsg.open()
    }

    // The searched sections in the order of the search; each offers its `words`.
    function __searchSections() {
        return [basicSettingsOptions, measurementSettingsOptions, prescriptionOptions, advancedSettingsOptions,
                firmwareManagementOptions]
    }

    // Scrolls to the one section whose keywords a query begins; no match or several leave the
    // view. The section's top is taken now, so the layout in force decides the place.
    function searchSettings(query) {
        const sections = __searchSections()
        const found = Rules.searchMatches(query, sections.map(s => s.words))
        if (found.length !== 1)
            return
        const flick = scroll.contentItem
        const top = sections[found[0]].mapToItem(flick.contentItem, 0, 0).y
        const maxY = Math.max(0, flick.contentHeight - flick.height)
        flick.contentY = Math.max(0, Math.min(top, maxY))
    }

    Component.onCompleted: {
        __nColumns = updateNColumns()
        loadShadow()
        __alias = MainController.getAlias()
        __dbIsSynced = MainController.getIsDbSynced()
    }

    Connections {
        target: ViewportStore
        function onScreenTypeChanged() {
            root.__nColumns = root.updateNColumns()
        }
    }

    Connections {
        target: MainController
        function onDeviceShadowUpdated() {
            root.loadShadow()
        }
        function onNewAlias(alias) {
            root.__alias = MainController.getAlias()
        }
        // A SYNCED report also follows a copy that a link loss cut short; the controller's
        // own flag tells whether the device's records are all here.
        function onDbStatusChanged(status, lastSync) {
            root.__dbIsSynced = MainController.getIsDbSynced()
        }
    }

    header: TopNavBarSettings {
        id: topNavBar
        objectName: "topNavBar"
        searchBarVisible: root.__nColumns === 1
        onReturnBtnClicked: root.closeSettingsScreen()
        onSearchSettingsChanged: query => root.searchSettings(query)
    }

    ScrollView {
        id: scroll
        objectName: "scroll"
        anchors.fill: parent
        contentWidth: availableWidth
        contentHeight: root.__nColumns === 3 ? colContainer.height
                                             : colContainer.height + Sizes.itemNavBarHeight + 40
        clip: true
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
        ScrollBar.vertical: ScrollBarDefault {
            objectName: "pageScrollBar"
            // On the end edge: the right, or the left when mirrored.
            x: scroll.mirrored ? 0 : scroll.width - width
            height: scroll.availableHeight
            // The three columns scroll too when the window is lower than they are.
            policy: ScrollBar.AsNeeded
        }

        background: Rectangle {
            color: Colors.background
        }

        Item {
            id: gridContainer
            x: Sizes.lateralPadding
            y: Sizes.lateralPadding
            width: scroll.availableWidth - 2 * Sizes.lateralPadding
            height: colContainer.height

            GridLayout {
                id: colContainer
                width: parent.width
                height: (root.__nColumns === 1 ? 1600 : 870)
                        + (root.__deviceModel === ENUMS.ZVONE_PRO_KERATOMETRY ? 50 : 0)
                columns: root.__nColumns
                flow: root.__nColumns === 3 ? GridLayout.LeftToRight : GridLayout.TopToBottom
                columnSpacing: 0
                rowSpacing: 0

                // From the gap's own preferred width, not its laid-out one: reading back what the layout set
                // would feed the columns' widths into the next pass and loop.
                readonly property real __colWidth: root.__nColumns === 1 ? width
                                                                      : (width - midCol.Layout.preferredWidth) / 2

                ColumnLayout {
                    id: col1
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: colContainer.__colWidth
                    Layout.maximumWidth: colContainer.__colWidth
                    spacing: 0

                    Rectangle {
                        Layout.fillWidth: true
                        height: 0
                    }

                    ColumnLayout {
                        id: col11
                        spacing: 0
                        Layout.fillWidth: true
                        Layout.maximumWidth: Sizes.settingsColumnMaximumWidth
                        Layout.minimumWidth: ViewportStore.platformOs === "android" ? 40 : Sizes.settingsColumnMinimumWidth
                        Layout.alignment: root.__nColumns === 1 ? (Qt.AlignHCenter | Qt.AlignTop)
                                                                : (Qt.AlignRight | Qt.AlignTop)

                        Rectangle {
                            Layout.fillWidth: true
                            height: 0
                        }

                        DeviceStateSettings {
                            id: basicInfo
                            objectName: "basicInfo"
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            alias: root.__alias
                            serialNumber: root.__deviceSerialNumber
                            batteryLevel: root.__batteryLevel
                            availableMemory: root.__availableMemory
                            softwareVersion: root.__softwareVersion
                            onAliasUpdated: newAlias => MainController.setAlias(newAlias)
                            onOpenDeveloperSettings: root.openDeveloperSettings()
                        }

                        HorizontalSeparator {
                            id: spacer1
                            Layout.fillWidth: true
                        }

                        BasicSettings {
                            id: basicSettingsOptions
                            objectName: "basicSettingsOptions"
                            Layout.fillWidth: true
                            screenTimeout: root.__screenTimeout
                            shutdownTime: root.__shutdownTime
                            language: root.__language
                            onScreenTimeoutUpdated: index => root.sendSetting(SHADOW_KEYS.screen_timeout, index, "")
                            onShutdownTimeUpdated: index => root.sendSetting(SHADOW_KEYS.shutdown_time, index, "")
                            onLanguageUpdated: index => root.sendSetting(SHADOW_KEYS.language, Rules.languageCode(index), "")
                            onSync: root.sendSetting(SHADOW_KEYS.localTime, Rules.localTimeText(new Date()), "")
                            onRestoreSettings: root.__restoreSettings()
                            onEraseData: root.__eraseData()
                        }

                        HorizontalSeparator {
                            id: spacer2
                            Layout.fillWidth: true
                        }

                        MeasurementSettings {
                            id: measurementSettingsOptions
                            objectName: "measurementSettingsOptions"
                            Layout.fillWidth: true
                            measurementTips: root.__measurementTips
                            foggingLensSuggestions: root.__foggingLensSuggestions
                            usageReminder: root.__usageReminder
                            detailedResults: root.__detailedResults
                            deviceModel: root.__deviceModel
                            foggingSuggestionsAvailable: root.__foggingSuggestionsVersionValid
                            onUsageReminderUpdated: flag => root.sendSetting(SHADOW_KEYS.usageReminder, flag, "__usageReminder")
                            onMeasurementTipsUpdated: flag => root.sendSetting(SHADOW_KEYS.measurementTips, flag,
                                                                               "__measurementTips")
                            onFoggingLensSuggestionsUpdated: flag => root.sendSetting(SHADOW_KEYS.foggingLensSuggestion,
                                                                                      flag, "__foggingLensSuggestions")
                            onDetailedResultsUpdated: flag => root.sendSetting(SHADOW_KEYS.detailedResults, flag,
                                                                               "__detailedResults")
                        }

                        HorizontalSeparator {
                            id: spacer4
                            Layout.fillWidth: true
                        }

                        FirmwareManagement {
                            id: firmwareManagementOptions
                            objectName: "firmwareManagementOptions"
                            Layout.fillWidth: true
                            onShowUpdateMsg: root.showMsgs()
                        }

                        HorizontalSeparator {
                            id: spacer5
                            Layout.fillWidth: true
                            visible: root.__nColumns === 1
                        }
                    }
                }

                ColumnLayout {
                    id: midCol
                    visible: root.__nColumns === 3
                    Layout.minimumWidth: Sizes.settingsColumnSpacing
                    Layout.maximumWidth: 3 * Sizes.settingsColumnSpacing
                    Layout.preferredWidth: 3 * Sizes.settingsColumnSpacing
                    spacing: 0

                    Rectangle {
                        Layout.fillWidth: true
                        height: 0
                    }
                }

                // The grid's fixed height leaves room below the sections: the last column takes it,
                // so that the stacked columns of the one-column layout join without a gap.
                ColumnLayout {
                    id: col2
                    Layout.alignment: Qt.AlignTop
                    Layout.fillHeight: true
                    Layout.preferredWidth: colContainer.__colWidth
                    Layout.maximumWidth: colContainer.__colWidth
                    spacing: 0

                    Rectangle {
                        Layout.fillWidth: true
                        height: 0
                    }

                    ColumnLayout {
                        id: col22
                        spacing: 0
                        Layout.fillWidth: true
                        Layout.maximumWidth: Sizes.settingsColumnMaximumWidth
                        Layout.minimumWidth: ViewportStore.platformOs === "android" ? 40 : Sizes.settingsColumnMinimumWidth
                        Layout.alignment: root.__nColumns === 1 ? (Qt.AlignHCenter | Qt.AlignTop)
                                                                : (Qt.AlignLeft | Qt.AlignTop)

                        Rectangle {
                            Layout.fillWidth: true
                            height: 0
                        }

                        PrescriptionDisplaySettings {
                            id: prescriptionOptions
                            objectName: "prescriptionOptions"
                            Layout.fillWidth: true
                            cylinderNotation: root.__cylNotation
                            diopterPrecision: root.__diopterPrecision
                            axisPrecision: root.__axisPrecision
                            eyeNotation: root.__eyeNotation
                            deviceModel: root.__deviceModel
                            keratometryUnit: root.__keratometryUnit
                            keratometricIdx: root.__keratometricIdx
                            vaNotation: root.__vaNotation
                            onCylinderNotationUpdated: index => root.sendSetting(SHADOW_KEYS.cyl_notation, index, "")
                            onDiopterPrecisionUpdated: index => root.sendSetting(SHADOW_KEYS.diopter_precision, index, "")
                            onAxisPrecisionUpdated: index => root.sendSetting(SHADOW_KEYS.axis_precision, index, "")
                            onEyeNotationUpdated: index => root.sendSetting(SHADOW_KEYS.eye_notation, index, "")
                            onKeratometryUnitUpdated: index => root.sendSetting(SHADOW_KEYS.keratometryUnit, index, "")
                            onKeratometricIdxUpdated: index => root.sendSetting(SHADOW_KEYS.keratometricIdx, index, "")
                            onVaNotationUpdated: index => root.sendSetting(SHADOW_KEYS.va_notation, index, "")
                        }

                        HorizontalSeparator {
                            id: spacer3
                            Layout.fillWidth: true
                        }

                        ScreeningSettings {
                            id: screeningSettingsOptions
                            objectName: "screeningSettingsOptions"
                            Layout.fillWidth: true
                            screeningEnabled: root.__screeningEnabled
                            screeningShowPopUp: root.__screeningShowPopUp
                            interactionEnabled: root.__screeningVersionValid
                            onScreeningEnabledUpdated: flag => root.__screeningChange(SHADOW_KEYS.screening_mode, flag,
                                                                                     "__screeningEnabled")
                            onScreeningShowPopUpUpdated: flag => root.__screeningChange(SHADOW_KEYS.screening_pop_up,
                                                                                       flag, "__screeningShowPopUp")
                            onScreeningInteractionBlocked: root.showScreeningVersionBlockedMsg()
                        }

                        HorizontalSeparator {
                            id: spacer6
                            Layout.fillWidth: true
                        }

                        AdvancedSettings {
                            id: advancedSettingsOptions
                            objectName: "advancedSettingsOptions"
                            Layout.fillWidth: true
                            onRestoreSettings: root.__restoreSettings()
                            onEraseData: root.__eraseData()
                        }
                    }

                    Item {
                        Layout.fillHeight: true
                    }
                }
            }
        }
    }

    Message {
        id: msg
        objectName: "syncingMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.SyncingWarning1
        secondaryInfo: HvLanguage.translatedText.Messages.SyncingWarning1_2
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
    }

    Message {
        id: screeningVersionBlockedMsg
        objectName: "screeningVersionBlockedMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.InvalidSoftwareVersion
        secondaryInfo: HvLanguage.translatedText.Messages.UpdateYourDevice
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
    }

    Message {
        id: destructiveVersionBlockedMsg
        objectName: "destructiveVersionBlockedMsg"
        msgType: Message.Type.Warning
        primaryInfo: HvLanguage.translatedText.Messages.InvalidSoftwareVersion
        secondaryInfo: HvLanguage.translatedText.Messages.UpdateYourDevice
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
    }

    Message {
        id: settingNotSentMsg
        objectName: "settingNotSentMsg"
        msgType: Message.Type.Warning
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Messages.SettingNotSentMsg || ""
        standardButtons: Message.Buttons.Ok
        onOkButtonClicked: close()
    }
}
