import QtQuick
import QtQuick.Controls
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../Messages"
import "../UI"

// The menu page of the unit display options: it shows `displayOptions` and stores each choice
// by the option's name (MainController.setDisplayOption); only a new keratometric index waits for
// the user to confirm a warning.
Item {
    id: root

    required property DisplayOptions displayOptions
    required property int deviceModel
    required property bool deviceConnected

    readonly property bool isUnitDisplayOptionsPage: true

    readonly property int __sectionHeight: 70
    readonly property int __sectionSpacing: 10
    readonly property int __leftMargin: 20
    // The last known value of each row by its objectName, for values of -1.
    property var __shownIndex: ({})

    // Stores the option when it changes; a row the user chose no longer follows the device.
    function __choose(name, value) {
        if (displayOptions[name] !== value)
            MainController.setDisplayOption(name, value)
        if (name !== "matchCurrentDevice" && displayOptions.matchCurrentDevice !== 0)
            MainController.setDisplayOption("matchCurrentDevice", 0)
    }

    // Moves the row's highlight along, also after a click has ended the row's binding.
    function __valueChanged(row, value) {
        if (value === -1) {
            // An unknown value leaves the highlight where it was.
            if (__shownIndex[row.objectName] !== undefined)
                row.selectedIndex = __shownIndex[row.objectName]
            return
        }
        __shownIndex[row.objectName] = value
        row.selectedIndex = value
    }

    Connections {
        target: root.displayOptions
        function onDiopterPrecisionChanged() { root.__valueChanged(diopterPrecisionSection, root.displayOptions.diopterPrecision) }
        function onAxisPrecisionChanged() { root.__valueChanged(axisPrecisionSection, root.displayOptions.axisPrecision) }
        function onCylinderNotationChanged() { root.__valueChanged(cylinderNotationSection, root.displayOptions.cylinderNotation) }
        function onEyeNotationChanged() { root.__valueChanged(eyeNotationSection, root.displayOptions.eyeNotation) }
        function onKeratometryUnitChanged() { root.__valueChanged(keratometryUnitSection, root.displayOptions.keratometryUnit) }
        function onKeratometryIndexChanged() { root.__valueChanged(keratometryIndexSection, root.displayOptions.keratometryIndex) }
        function onVaNotationChanged() { root.__valueChanged(visualAqcuityNotationIndexSection, root.displayOptions.vaNotation) }
    }

    // Copies the connected device's seven display settings into the stored options; each one
    // that differs is stored on its own.
    function loadShadow() {
        if (!deviceConnected)
            return
        const settings = MainController.deviceState.settings
        const take = (name, key) => {
            if (typeof settings[key] === "number" && settings[key] !== displayOptions[name])
                MainController.setDisplayOption(name, settings[key])
        }
        take("diopterPrecision", SHADOW_KEYS.diopter_precision)
        take("axisPrecision", SHADOW_KEYS.axis_precision)
        take("cylinderNotation", SHADOW_KEYS.cyl_notation)
        take("eyeNotation", SHADOW_KEYS.eye_notation)
        take("keratometryUnit", SHADOW_KEYS.keratometryUnit)
        take("keratometryIndex", SHADOW_KEYS.keratometricIdx)
        take("vaNotation", SHADOW_KEYS.va_notation)
    }

    Component.onCompleted: {
        const rows = [[diopterPrecisionSection, displayOptions.diopterPrecision],
                      [axisPrecisionSection, displayOptions.axisPrecision],
                      [cylinderNotationSection, displayOptions.cylinderNotation],
                      [eyeNotationSection, displayOptions.eyeNotation],
                      [keratometryUnitSection, displayOptions.keratometryUnit],
                      [keratometryIndexSection, displayOptions.keratometryIndex],
                      [visualAqcuityNotationIndexSection, displayOptions.vaNotation]]
        for (const r of rows) {
            if (r[1] !== -1)
                __shownIndex[r[0].objectName] = r[1]
        }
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
                    readonly property bool checked: root.displayOptions.matchCurrentDevice === 1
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
                        onClicked: {
                            const match = matchCheckBox.checked ? 0 : 1
                            root.__choose("matchCurrentDevice", match)
                            // Matching takes the device's settings over at the moment it is switched on.
                            if (match === 1)
                                root.loadShadow()
                        }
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
                selectedIndex: root.displayOptions.diopterPrecision
                onPrecisionBtnClicked: i => root.__choose("diopterPrecision", i)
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
                selectedIndex: root.displayOptions.axisPrecision
                onPrecisionBtnClicked: i => root.__choose("axisPrecision", i)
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
                selectedIndex: root.displayOptions.cylinderNotation
                onPrecisionBtnClicked: i => root.__choose("cylinderNotation", i)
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
                selectedIndex: root.displayOptions.eyeNotation
                onPrecisionBtnClicked: i => root.__choose("eyeNotation", i)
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
                selectedIndex: root.displayOptions.keratometryUnit
                onPrecisionBtnClicked: i => root.__choose("keratometryUnit", i)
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
                selectedIndex: root.displayOptions.keratometryIndex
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
                selectedIndex: root.displayOptions.vaNotation
                onPrecisionBtnClicked: i => root.__choose("vaNotation", i)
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
            root.__choose("keratometryIndex", index)
            close()
        }
        onCancelButtonClicked: {
            keratometryIndexSection.selectedIndex = root.displayOptions.keratometryIndex
            close()
        }
    }
}
