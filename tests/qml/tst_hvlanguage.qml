import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"

TestCase {
    id: testCase
    name: "HvLanguage"

    Text {
        id: bound
        text: HvLanguage.translatedText.Device.Add
    }
    SignalSpy {
        id: valuesSet
        target: MainController
        signalName: "languageValuesSet"
    }
    SignalSpy {
        id: textsChanged
        target: HvLanguage
        signalName: "translatedTextChanged"
    }

    function resetCounters() {
        MainController.clearCalls()
        valuesSet.clear()
        textsChanged.clear()
    }

    function initTestCase() {
        // Before the first load every text exists and is empty.
        compare(bound.text, "")
        compare(HvLanguage.selectedLanguage, "")
        compare(HvLanguage.translatedText.Settings.Language, "")
    }

    function init() {
        verify(TestSupport.installLanguageDatabase([]))
        resetCounters()
    }

    function test_structure() {
        // The shipped rows and the project's own (assets/languages/texts-additions.jsonl).
        const counts = {
            "Languages": 17, "Device": 8 + 2, "PatientLog": 23 + 20, "PatientRecord": 94 + 15, "PatientReportMenu": 27 + 4,
            "QuickStart": 8, "Settings": 55 + 2, "Support": 8, "Messages": 81 + 95, "DetailedResults": 60 + 8,
            "TechnicalSupport": 48 + 2, "Login": 29 + 1, "Screening": 39 + 8
        }
        compare(Object.keys(HvLanguage.translatedText), Object.keys(counts))
        for (const table in counts)
            compare(Object.keys(HvLanguage.translatedText[table]).length, counts[table], table)
        compare(Object.keys(HvLanguage.languagesAvailable),
                ["EN", "ES", "NL", "FR", "DE", "IT", "NO", "PT", "SV", "ZH", "ZHT", "JA", "AR", "PL", "EL", "TR", "DK"])
        // Rows only the PDF report reads are not part of the structure.
        compare(HvLanguage.translatedText.DetailedResults.WavefrontTextPDF, undefined)
    }

    function test_storedLanguageLoads() {
        MainController.currentLanguage = "ES"
        HvLanguage.updateLanguage(MainController.getCurrentLanguage())
        compare(bound.text, "Añadir dispositivo")
        compare(HvLanguage.translatedText.Settings.Language, "Idioma")
        compare(HvLanguage.selectedLanguage, "ES")
        compare(MainController.calls, ["getCurrentLanguage()", "setCurrentLanguage(ES)"])
        compare(valuesSet.count, 1)
        compare(textsChanged.count, 1)
    }

    function test_unknownCodeLoadsEnglish_data() {
        return [
            { tag: "lower case", code: "en" },
            { tag: "unknown", code: "xx" },
            { tag: "empty", code: "" },
            { tag: "no argument", code: undefined },
            { tag: "locale code", code: "DA" },
            { tag: "inherited member", code: "constructor" }
        ]
    }

    function test_unknownCodeLoadsEnglish(data) {
        HvLanguage.updateLanguage("ES")
        resetCounters()
        if (data.code === undefined)
            HvLanguage.updateLanguage()
        else
            HvLanguage.updateLanguage(data.code)
        compare(bound.text, "Add device")
        compare(HvLanguage.selectedLanguage, "EN")
        compare(MainController.calls, ["setCurrentLanguage(EN)"])
        compare(MainController.currentLanguage, "EN")
    }

    function test_everyCallReloads() {
        HvLanguage.updateLanguage("ES")
        HvLanguage.updateLanguage("ES")
        compare(textsChanged.count, 2)
        compare(valuesSet.count, 2)
        compare(MainController.calls, ["setCurrentLanguage(ES)", "setCurrentLanguage(ES)"])
    }

    function test_failingStatementChangesNothing() {
        HvLanguage.updateLanguage("ES")
        verify(TestSupport.installLanguageDatabase(["DROP TABLE Screening"]))
        resetCounters()
        let error = null
        try {
            HvLanguage.updateLanguage("EN")
        } catch (e) {
            error = e
        }
        verify(error !== null, "the database error reaches the caller")
        verify(String(error.message).indexOf("Screening") >= 0, String(error.message))
        // Tables read before the failing one are not published either.
        compare(HvLanguage.translatedText.Device.Add, "Añadir dispositivo")
        compare(bound.text, "Añadir dispositivo")
        compare(HvLanguage.selectedLanguage, "ES")
        compare(MainController.calls, [])
        compare(MainController.currentLanguage, "ES")
        compare(textsChanged.count, 0)
    }

    function test_missingRowKeepsPreviousText() {
        HvLanguage.updateLanguage("ES")
        verify(TestSupport.installLanguageDatabase(["DELETE FROM Device WHERE TextID = 'Add'"]))
        HvLanguage.updateLanguage("EN")
        compare(HvLanguage.translatedText.Device.Add, "Añadir dispositivo")
        compare(HvLanguage.translatedText.Device.BTON, "Bluetooth ON")
    }

    // The project's own rows (texts-additions.jsonl) load like the shipped ones; a database
    // that lacks them, or holds no text for them, shows them in English.
    function test_projectRows() {
        HvLanguage.updateLanguage("DE")
        compare(HvLanguage.translatedText.Messages.CreatePatientFailedMsg, "Der Patient konnte nicht angelegt werden.")
        compare(HvLanguage.translatedText.Messages.ExportFailedMsg, "Die Datei konnte nicht gespeichert werden.")
        verify(TestSupport.installLanguageDatabase(["DELETE FROM Messages WHERE TextID = 'CreatePatientFailedMsg'",
                                                    "UPDATE Messages SET German = NULL WHERE TextID = 'ExportFailedMsg'"]))
        HvLanguage.updateLanguage("DE")
        compare(HvLanguage.translatedText.Messages.CreatePatientFailedMsg, "The patient could not be created.")
        compare(HvLanguage.translatedText.Messages.ExportFailedMsg, "The file could not be saved.")
        compare(HvLanguage.translatedText.Device.Add, "Gerät hinzufügen")
    }

    function test_lastRowWins() {
        HvLanguage.updateLanguage("EN")
        compare(HvLanguage.translatedText.DetailedResults.PatientName, "Name:")
    }

    function test_noValueLoadsEmpty() {
        HvLanguage.updateLanguage("DK")
        // The Danish column head is filled now; a language name Danish has no row for stays empty.
        compare(HvLanguage.translatedText.PatientRecord.OU, "OU")
        compare(HvLanguage.translatedText.Languages.EN, "")
        verify(HvLanguage.translatedText.Languages.DK.length > 0)
        compare(HvLanguage.translatedText.Languages.DK + " " + HvLanguage.translatedText.Languages.EN, "Dansk ")
    }

    function test_shippedTexts_data() {
        return [
            { tag: "data protection English", lang: "EN", table: "Login", id: "DataProtectionContent", text: "(To be defined)" },
            { tag: "data protection Spanish", lang: "ES", table: "Login", id: "DataProtectionContent", text: "" },
            { tag: "narrow no-break space", lang: "EN", table: "Messages", id: "CannotUpdate2",
              text: "This update requires at least 40% battery, connection to a power source, and at least 1.0\u202fGB of available storage." },
            { tag: "final blank", lang: "EN", table: "Settings", id: "ConnectedTo", text: "Connected to " },
            // The database keeps its Windows line ending; the screens get the line feed alone.
            { tag: "CR LF", lang: "EN", table: "Login", id: "QuickStartLoginInformativeText1",
              text: "The Companion App uses a password to access the app\u2019s content.\n" },
            { tag: "ordinal indicator", lang: "EN", table: "Settings", id: "AxisPrecision_10", text: "10\u00BA" },
            { tag: "Greek blank", lang: "EN", table: "Languages", id: "EL", text: "Greek " },
            { tag: "Refraction of Screening", lang: "ES", table: "Screening", id: "Refraction", text: "Refracción" }
        ]
    }

    function test_shippedTexts(data) {
        HvLanguage.updateLanguage(data.lang)
        compare(HvLanguage.translatedText[data.table][data.id], data.text)
    }

    function test_joinedFragments() {
        HvLanguage.updateLanguage("EN")
        const t = HvLanguage.translatedText
        compare("2 " + t.Settings.Timeout_2, "2 minutes")
        compare(t.Login.TryAgainIn + " 30 " + t.Login.Seconds, "Try again in 30 seconds")
        compare(t.Messages.Version + "4.1.0", "v4.1.0")
        compare(t.DetailedResults.RetinalImageTooltip.split("\n").length, 5)
    }
}
