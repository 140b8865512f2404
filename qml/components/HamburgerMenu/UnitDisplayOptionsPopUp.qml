import QtQuick
import QtQuick.Controls
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../Messages"
import "../UI"

// The menu page of the unit display options. It stores nothing: every change of one of the
// eight values is reported at once with all eight; only a new keratometric index waits for the
// user to confirm a warning. Values the page is created with are no change.
Item {
    id: root

    required property int diopterPrecision
    required property int axisPrecision
    required property int cylinderNotation
    required property int eyeNotation
    required property int keratometryUnit
    required property int keratometryIndex
    required property int matchCurrentDevice
    required property int vaNotation
    required property int deviceModel
    required property bool deviceConnected

    signal displayConfigurationChanged(int diopterPrecision, int axisPrecision, int cylinderNotation, int eyeNotation,
                                       int keratometryUnit, int keratometryIndex, int matchCurrentDevice, int vaNotation)

    readonly property bool isUnitDisplayOptionsPage: true

    readonly property int __sectionHeight: 70
    readonly property int __sectionSpacing: 10
    readonly property int __leftMargin: 20
    property bool __isInitialized: false
    // The last known value of each row by its objectName, for values of -1.
    property var __shownIndex: ({})

    // Reports the eight values as they stand and moves the row's highlight along, also after a
    // click has ended the row's binding.
    function __valueChanged(row, value) {
        if (value === -1) {
            // An unknown value leaves the highlight where it was.
            if (row && __shownIndex[row.objectName] !== undefined)
                row.selectedIndex = __shownIndex[row.objectName]
            return
        }
        if (row)
            __shownIndex[row.objectName] = value
        if (!__isInitialized)
            return
        displayConfigurationChanged(diopterPrecision, axisPrecision, cylinderNotation, eyeNotation, keratometryUnit,
                                    keratometryIndex, matchCurrentDevice, vaNotation)
        if (row)
            row.selectedIndex = value
    }

    onDiopterPrecisionChanged: __valueChanged(diopterPrecisionSection, diopterPrecision)
    onAxisPrecisionChanged: __valueChanged(axisPrecisionSection, axisPrecision)
    onCylinderNotationChanged: __valueChanged(cylinderNotationSection, cylinderNotation)
    onEyeNotationChanged: __valueChanged(eyeNotationSection, eyeNotation)
    onKeratometryUnitChanged: __valueChanged(keratometryUnitSection, keratometryUnit)
    onKeratometryIndexChanged: __valueChanged(keratometryIndexSection, keratometryIndex)
    onVaNotationChanged: __valueChanged(visualAqcuityNotationIndexSection, vaNotation)
    onMatchCurrentDeviceChanged: {
        __valueChanged(null, matchCurrentDevice)
        // Matching takes the device's settings over at the moment it is switched on.
        if (__isInitialized && matchCurrentDevice === 1)
            loadShadow()
    }

    // Copies the connected device's seven display settings into the page; each one that
    // differs is reported on its own.
    function loadShadow() {
        if (!deviceConnected)
            return
        const settings = MainController.deviceState.settings
        const take = (key, current) => typeof settings[key] === "number" ? settings[key] : current
        diopterPrecision = take(SHADOW_KEYS.diopter_precision, diopterPrecision)
        axisPrecision = take(SHADOW_KEYS.axis_precision, axisPrecision)
        cylinderNotation = take(SHADOW_KEYS.cyl_notation, cylinderNotation)
        eyeNotation = take(SHADOW_KEYS.eye_notation, eyeNotation)
        keratometryUnit = take(SHADOW_KEYS.keratometryUnit, keratometryUnit)
        keratometryIndex = take(SHADOW_KEYS.keratometricIdx, keratometryIndex)
        vaNotation = take(SHADOW_KEYS.va_notation, vaNotation)
    }

    Component.onCompleted: {
        const rows = [[diopterPrecisionSection, diopterPrecision], [axisPrecisionSection, axisPrecision],
                      [cylinderNotationSection, cylinderNotation], [eyeNotationSection, eyeNotation],
                      [keratometryUnitSection, keratometryUnit], [keratometryIndexSection, keratometryIndex],
                      [visualAqcuityNotationIndexSection, vaNotation]]
        for (const r of rows) {
            if (r[1] !== -1)
                __shownIndex[r[0].objectName] = r[1]
        }
        Qt.callLater(() => root.__isInitialized = true)
    }

    Text {
        id: title
        objectName: "unitDisplayOptionsTitle"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: root.__leftMargin
        anchors.rightMargin: root.__leftMargin
        text: HvLanguage.translatedText.PatientRecord.UnitDisplayOptions
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: Sizes.h2FontSize
        font.family: Sizes.fontBold.font.family
        font.weight: Font.Bold
        color: Colors.darkGray
    }

    Flickable {
        id: scrollArea
        objectName: "unitDisplayOptionsScroll"
        anchors.top: title.bottom
        anchors.topMargin: root.__sectionSpacing
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: root.__leftMargin
        width: root.width - root.__leftMargin
        contentWidth: width
        contentHeight: rows.height + 15
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBarDefault {
            objectName: "unitDisplayOptionsScrollBar"
            anchors.right: parent.right
            visible: scrollArea.contentHeight > scrollArea.height
        }

        Item {
            id: rows
            width: scrollArea.width
            height: visualAqcuityNotationIndexSection.y + visualAqcuityNotationIndexSection.height

            Item {
                id: matchCurrentDeviceContainer
                objectName: "matchCurrentDeviceContainer"
                y: root.__sectionSpacing
                width: parent.width
                height: root.deviceConnected ? 25 : 0
                visible: root.deviceConnected

                Rectangle {
                    id: matchCheckBox
                    objectName: "matchCheckBox"
                    anchors.left: parent.left
                    readonly property bool checked: root.matchCurrentDevice === 1
                    width: 25
                    height: 25
                    radius: 5
                    border.width: 2
                    border.color: Colors.hvOrange
                    color: checked ? Colors.hvOrange : Colors.hvWhite

                    Image {
                        anchors.centerIn: parent
                        width: parent.width - 2 * parent.border.width - 8
                        height: width
                        sourceSize.width: width
                        sourceSize.height: height
                        visible: matchCheckBox.checked
                        source: "qrc:/assets/images/WhiteWideTick.svg"
                    }
                    MouseArea {
                        objectName: "matchCheckBoxArea"
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.matchCurrentDevice = matchCheckBox.checked ? 0 : 1
                    }
                }
                Text {
                    objectName: "matchLabel"
                    anchors.left: matchCheckBox.right
                    anchors.leftMargin: 10
                    anchors.verticalCenter: matchCheckBox.verticalCenter
                    text: HvLanguage.translatedText.PatientRecord.MatchDeviceSettings
                    color: Colors.darkGray
                    font.pixelSize: Sizes.b3FontSize
                }
            }

            ComboBoxPrecisionPrescriptionSettings {
                id: diopterPrecisionSection
                objectName: "diopterPrecisionSection"
                y: matchCurrentDeviceContainer.y + matchCurrentDeviceContainer.height + root.__sectionSpacing
                width: parent.width
                height: root.__sectionHeight
                titleName: HvLanguage.translatedText.Settings.DiopterPrecision
                optionNames: [HvLanguage.translatedText.Settings.DiopterPrecision_025,
                    HvLanguage.translatedText.Settings.DiopterPrecision_0125,
                    HvLanguage.translatedText.Settings.DiopterPrecision_001]
                selectedIndex: root.diopterPrecision
                onPrecisionBtnClicked: i => {
                    root.diopterPrecision = i
                    root.matchCurrentDevice = 0
                }
            }

            ComboBoxPrecisionPrescriptionSettings {
                id: axisPrecisionSection
                objectName: "axisPrecisionSection"
                y: diopterPrecisionSection.y + diopterPrecisionSection.height + root.__sectionSpacing
                width: parent.width
                height: root.__sectionHeight
                titleName: HvLanguage.translatedText.Settings.AxisPrecision
                optionNames: [HvLanguage.translatedText.Settings.AxisPrecision_1,
                    HvLanguage.translatedText.Settings.AxisPrecision_5,
                    HvLanguage.translatedText.Settings.AxisPrecision_10]
                selectedIndex: root.axisPrecision
                onPrecisionBtnClicked: i => {
                    root.axisPrecision = i
                    root.matchCurrentDevice = 0
                }
            }

            ComboBoxPrecisionPrescriptionSettings {
                id: cylinderNotationSection
                objectName: "cylinderNotationSection"
                y: axisPrecisionSection.y + axisPrecisionSection.height + root.__sectionSpacing
                width: parent.width
                height: root.__sectionHeight
                titleName: HvLanguage.translatedText.Settings.CylinderNotation
                optionNames: [HvLanguage.translatedText.Settings.CylinderNotation_Minus,
                    HvLanguage.translatedText.Settings.CylinderNotation_Plus]
                selectedIndex: root.cylinderNotation
                onPrecisionBtnClicked: i => {
                    root.cylinderNotation = i
                    root.matchCurrentDevice = 0
                }
            }

            ComboBoxPrecisionPrescriptionSettings {
                id: eyeNotationSection
                objectName: "eyeNotationSection"
                y: cylinderNotationSection.y + cylinderNotationSection.height + root.__sectionSpacing
                width: parent.width
                height: root.__sectionHeight
                titleName: HvLanguage.translatedText.Settings.EyeNotation
                optionNames: [HvLanguage.translatedText.PatientRecord.OD + " / " + HvLanguage.translatedText.PatientRecord.OS,
                    HvLanguage.translatedText.Settings.R + " / " + HvLanguage.translatedText.Settings.L]
                selectedIndex: root.eyeNotation
                onPrecisionBtnClicked: i => {
                    root.eyeNotation = i
                    root.matchCurrentDevice = 0
                }
            }

            ComboBoxPrecisionPrescriptionSettings {
                id: keratometryUnitSection
                objectName: "keratometryUnitSection"
                readonly property bool shown: root.deviceModel === 1
                y: eyeNotationSection.y + eyeNotationSection.height + (shown ? root.__sectionSpacing : 0)
                width: parent.width
                height: shown ? root.__sectionHeight : 0
                visible: shown
                buttonWidth: 140
                titleName: HvLanguage.translatedText.Settings.KeratometryUnit
                optionNames: [HvLanguage.translatedText.Settings.Millimeters + " (mm)",
                    HvLanguage.translatedText.PatientReportMenu.Diopters + " (D)"]
                selectedIndex: root.keratometryUnit
                onPrecisionBtnClicked: i => {
                    root.keratometryUnit = i
                    root.matchCurrentDevice = 0
                }
            }

            ComboBoxPrecisionPrescriptionSettings {
                id: keratometryIndexSection
                objectName: "keratometryIndexSection"
                readonly property bool shown: root.deviceModel === 1
                y: keratometryUnitSection.y + keratometryUnitSection.height + (shown ? root.__sectionSpacing : 0)
                width: parent.width
                height: shown ? 1.6 * root.__sectionHeight : 0
                visible: shown
                titleName: HvLanguage.translatedText.Settings.KeratometryIdx
                optionNames: ["1.3315", "1.332", "1.336", "1.3375", "1.338"]
                selectedIndex: root.keratometryIndex
                onPrecisionBtnClicked: i => {
                    keratometryIndexWarningMsg.index = i
                    keratometryIndexWarningMsg.open()
                }
            }

            ComboBoxPrecisionPrescriptionSettings {
                id: visualAqcuityNotationIndexSection
                objectName: "visualAqcuityNotationIndexSection"
                y: keratometryIndexSection.y + keratometryIndexSection.height + root.__sectionSpacing
                width: parent.width
                height: 1.5 * root.__sectionHeight
                titleName: HvLanguage.translatedText.Settings.VisualAcuityNotation
                optionNames: [HvLanguage.translatedText.PatientRecord.Decimal,
                    HvLanguage.translatedText.PatientRecord.LogMAR,
                    HvLanguage.translatedText.PatientRecord.SnellenFt,
                    HvLanguage.translatedText.PatientRecord.SnellenM]
                selectedIndex: root.vaNotation
                onPrecisionBtnClicked: i => {
                    root.vaNotation = i
                    root.matchCurrentDevice = 0
                }
            }
        }
    }

    // Closes only through its buttons; Cancel puts the highlight back on the index in force.
    Message {
        id: keratometryIndexWarningMsg
        objectName: "keratometryIndexWarningMsg"
        property int index: -1
        msgType: Message.Type.Warning
        standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
        primaryInfo: ""
        secondaryInfo: HvLanguage.translatedText.Messages.KeratometryIdxWarningMessage
        onOkButtonClicked: {
            root.keratometryIndex = index
            root.matchCurrentDevice = 0
            close()
        }
        onCancelButtonClicked: {
            keratometryIndexSection.selectedIndex = root.keratometryIndex
            close()
        }
    }
}
