import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../../global/."
import "../../../store/."
import "../../Messages"
import "DeviceSettingsRules.js" as Rules

// How the device presents prescriptions: cylinder notation, precisions, eye notation, the
// keratometry unit and index (keratometry model only; the index after a warning) and the
// visual-acuity notation. Choices go out as option positions.
Item {
    id: root

    required property int cylinderNotation
    required property int diopterPrecision
    required property int axisPrecision
    required property int eyeNotation
    property int keratometryUnit: 0
    property int keratometricIdx: 0
    property int vaNotation: 0
    required property int deviceModel

    signal cylinderNotationUpdated(int newCylinderNotation)
    signal diopterPrecisionUpdated(int newDiopterPrecision)
    signal axisPrecisionUpdated(int newAxisPrecision)
    signal eyeNotationUpdated(int newEyeNotation)
    signal keratometryUnitUpdated(int newkeratometryUnit)
    signal keratometricIdxUpdated(int newkeratometricIdx)
    signal vaNotationUpdated(int newvaNotation)

    readonly property bool __kerato: deviceModel === ENUMS.ZVONE_PRO_KERATOMETRY
    readonly property var words: {
        const s = HvLanguage.translatedText.Settings
        const all = [s.PrescriptionSettings, s.CylinderNotation, s.DiopterPrecision, s.AxisPrecision, s.EyeNotation]
        if (__kerato)
            all.push(s.KeratometryUnit, s.KeratometryIdx)
        all.push(s.VisualAcuityNotation)
        return all.map(w => String(w).toLowerCase())
    }

    implicitHeight: ViewportStore.settingsOptHeight * (__kerato ? 8 : 6)

    function __fill(model, texts) {
        model.clear()
        for (let i = 0; i < texts.length; ++i)
            model.append({ "value": texts[i] })
    }

    function populateCylinderNotationOptions() {
        __fill(cylinderNotationMenu.options, Rules.cylinderNotationOptions(HvLanguage.translatedText))
    }
    function populateDiopterPrecisionOptions() {
        __fill(diopterPrecisionMenu.options, Rules.diopterPrecisionOptions(HvLanguage.translatedText))
    }
    function populateAxisPrecisionOptions() {
        __fill(axisPrecisionMenu.options, Rules.axisPrecisionOptions(HvLanguage.translatedText))
    }
    function populateEyeNotationOptions() {
        __fill(eyeNotationMenu.options, Rules.eyeNotationOptions(HvLanguage.translatedText))
    }
    function populateKeratoUnitOptions() {
        __fill(keratoUnitMenu.options, Rules.keratometryUnitOptions(HvLanguage.translatedText))
    }
    function keratometricIdxMenuOptions() {
        __fill(keratometricIdxMenu.options, Rules.keratometricIndexOptions())
    }
    function populateVaNotationOptions() {
        __fill(vaNotationMenu.options, Rules.vaNotationOptions(HvLanguage.translatedText))
    }

    function showMenu(options, title, type, current) {
        floatingMenu.currentValue = current === undefined ? "" : String(current)
        floatingMenu.title = title
        floatingMenu.optionsList = options
        floatingMenu.type = type
        floatingMenu.open()
    }

    function showMsg(secondaryInfo, type) {
        if (type !== 6)
            return
        keratometryIndexWarningMsg.msgType = Message.Type.Warning
        keratometryIndexWarningMsg.primaryInfo = ""
        keratometryIndexWarningMsg.secondaryInfo = secondaryInfo
        keratometryIndexWarningMsg.open()
    }

    Component.onCompleted: {
        populateCylinderNotationOptions()
        populateDiopterPrecisionOptions()
        populateAxisPrecisionOptions()
        populateEyeNotationOptions()
        populateKeratoUnitOptions()
        keratometricIdxMenuOptions()
        populateVaNotationOptions()
    }

    Connections {
        target: HvLanguage
        function onTranslatedTextChanged() {
            root.populateCylinderNotationOptions()
            root.populateDiopterPrecisionOptions()
            root.populateAxisPrecisionOptions()
            root.populateEyeNotationOptions()
            root.populateKeratoUnitOptions()
            root.populateVaNotationOptions()
        }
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
                text: HvLanguage.translatedText.Settings.PrescriptionSettings
                font.pixelSize: Sizes.b2FontSize
                font.family: Sizes.fontBold.font.family
                font.bold: true
                verticalAlignment: Text.AlignBottom
            }
        }

        Loader {
            id: cylinderNotationMenu
            objectName: "cylinderNotationMenu"
            anchors.top: titleTextContainer.bottom
            width: parent.width
            height: ViewportStore.settingsOptHeight
            sourceComponent: menuComponent
            property int type: 1
            property string key: HvLanguage.translatedText.Settings.CylinderNotation
            property string value: Rules.optionText(Rules.cylinderNotationOptions(HvLanguage.translatedText), root.cylinderNotation)
            property ListModel options: ListModel {}
        }

        Loader {
            id: diopterPrecisionMenu
            objectName: "diopterPrecisionMenu"
            anchors.top: cylinderNotationMenu.bottom
            width: parent.width
            height: ViewportStore.settingsOptHeight
            sourceComponent: menuComponent
            property int type: 2
            property string key: HvLanguage.translatedText.Settings.DiopterPrecision
            property string value: Rules.optionText(Rules.diopterPrecisionOptions(HvLanguage.translatedText), root.diopterPrecision)
            property ListModel options: ListModel {}
        }

        Loader {
            id: axisPrecisionMenu
            objectName: "axisPrecisionMenu"
            anchors.top: diopterPrecisionMenu.bottom
            width: parent.width
            height: ViewportStore.settingsOptHeight
            sourceComponent: menuComponent
            property int type: 3
            property string key: HvLanguage.translatedText.Settings.AxisPrecision
            property string value: Rules.optionText(Rules.axisPrecisionOptions(HvLanguage.translatedText), root.axisPrecision)
            property ListModel options: ListModel {}
        }

        Loader {
            id: eyeNotationMenu
            objectName: "eyeNotationMenu"
            anchors.top: axisPrecisionMenu.bottom
            width: parent.width
            height: ViewportStore.settingsOptHeight
            sourceComponent: menuComponent
            property int type: 4
            property string key: HvLanguage.translatedText.Settings.EyeNotation
            property string value: Rules.eyeNotationText(HvLanguage.translatedText, root.eyeNotation)
            property ListModel options: ListModel {}
        }

        Loader {
            id: keratoUnitMenu
            objectName: "keratoUnitMenu"
            anchors.top: eyeNotationMenu.bottom
            width: parent.width
            visible: root.__kerato
            height: visible ? ViewportStore.settingsOptHeight : 0
            sourceComponent: visible ? menuComponent : undefined
            property int type: 5
            property string key: HvLanguage.translatedText.Settings.KeratometryUnit
            property string value: Rules.optionText(Rules.keratometryUnitOptions(HvLanguage.translatedText), root.keratometryUnit)
            property ListModel options: ListModel {}
        }

        Loader {
            id: keratometricIdxMenu
            objectName: "keratometricIdxMenu"
            anchors.top: keratoUnitMenu.bottom
            width: parent.width
            visible: root.__kerato
            height: visible ? ViewportStore.settingsOptHeight : 0
            sourceComponent: visible ? menuComponent : undefined
            property int type: 6
            property string key: HvLanguage.translatedText.Settings.KeratometryIdx
            property string value: Rules.optionText(Rules.keratometricIndexOptions(), root.keratometricIdx)
            property ListModel options: ListModel {}
            property string secondaryInfo: HvLanguage.translatedText.Messages.KeratometryIdxWarningMessage
        }

        Loader {
            id: vaNotationMenu
            objectName: "vaNotationMenu"
            anchors.top: root.__kerato ? keratometricIdxMenu.bottom : eyeNotationMenu.bottom
            width: parent.width
            height: ViewportStore.settingsOptHeight
            sourceComponent: menuComponent
            property int type: 7
            property string key: HvLanguage.translatedText.Settings.VisualAcuityNotation
            property string value: Rules.vaNotationText(HvLanguage.translatedText, root.vaNotation)
            property ListModel options: ListModel {}
        }
    }

    Component {
        id: menuComponent
        SettingsComponent {
            onClicked: {
                if (type === 6)
                    root.showMsg(secondaryInfo, type)
                else
                    root.showMenu(options, key, type, value)
            }
        }
    }

    Message {
        id: keratometryIndexWarningMsg
        objectName: "keratometryIndexWarningMsg"
        standardButtons: Message.Buttons.Ok | Message.Buttons.Cancel
        onOkButtonClicked: {
            close()
            root.showMenu(keratometricIdxMenu.options, keratometricIdxMenu.key, keratometricIdxMenu.type,
                          keratometricIdxMenu.value)
        }
        onCancelButtonClicked: close()
    }

    SettingsFloatingMenu {
        id: floatingMenu
        objectName: "floatingMenu"
        type: 0
        optionsList: ListModel {}
        title: ""
        onOptionClicked: (opt, type) => {
            if (type === 1)
                root.cylinderNotationUpdated(opt)
            else if (type === 2)
                root.diopterPrecisionUpdated(opt)
            else if (type === 3)
                root.axisPrecisionUpdated(opt)
            else if (type === 4)
                root.eyeNotationUpdated(opt)
            else if (type === 5)
                root.keratometryUnitUpdated(opt)
            else if (type === 6)
                root.keratometricIdxUpdated(opt)
            else if (type === 7)
                root.vaNotationUpdated(opt)
        }
    }
}
