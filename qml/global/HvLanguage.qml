pragma Singleton
import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "HvLanguageStructure.js" as Structure

// Every interface text, in the language loaded last. Pages read
// HvLanguage.translatedText.<table>.<TextID>; only updateLanguage writes it.
QtObject {
    // Tables and TextIDs are fixed by the generated structure; loads only replace texts.
    property var translatedText: Structure.emptyTexts()
    property string selectedLanguage: ""
    // Whether the language loaded is written from right to left (Arabic): the window mirrors its
    // layout then, as Qt Quick does for such a locale. The lower-case code names the locale
    // wherever the direction could differ; the codes that name no locale are left to right.
    readonly property bool rightToLeft: Qt.locale(selectedLanguage.toLowerCase()).textDirection === Qt.RightToLeft
    // Language code -> column of the translation database, in the order of the language list.
    readonly property var languagesAvailable: ({
            "EN": "English",
            "ES": "Spanish",
            "NL": "Dutch",
            "FR": "French",
            "DE": "German",
            "IT": "Italian",
            "NO": "Norwegian",
            "PT": "Portuguese",
            "SV": "Swedish",
            "ZH": "Chinese",
            "ZHT": "TraditionalChinese",
            "JA": "Japanese",
            "AR": "Arabic",
            "PL": "Polish",
            "EL": "Greek",
            "TR": "Turkish",
            "DK": "Danish"
        })

    function updateLanguage(lang) {
        let code = "EN"
        for (const known in languagesAvailable) {
            if (known === lang)
                code = known
        }
        const column = languagesAvailable[code]

        // The rows of every table in that column, read by the controller (the first time from
        // its read at start); a failed read throws before anything changes.
        const read = MainController.interfaceTexts(Object.keys(translatedText), column)
        if (read.error !== undefined)
            throw new Error(read.error)
        // Fill a copy so that a failing statement leaves the published texts untouched; a
        // TextID without a row keeps the text it had.
        const loaded = {}
        for (const table in translatedText)
            loaded[table] = Object.assign({}, translatedText[table])
        // The project's own rows show in English where the database (a downloaded one, older
        // than the application) has no text for them.
        const fallback = Structure.fallbackTexts()
        for (const table in fallback)
            Object.assign(loaded[table], fallback[table])
        for (const table in loaded) {
            const rows = read.tables[table]
            const texts = loaded[table]
            const own = fallback[table] || {}
            for (let i = 0; i < rows.length; ++i) {
                const id = String(rows[i][0])
                if (!Object.prototype.hasOwnProperty.call(texts, id))
                    continue
                const value = rows[i][1]
                const missing = value === null || value === undefined || String(value).length === 0
                if (missing && Object.prototype.hasOwnProperty.call(own, id))
                    continue
                // A cell without a value must not show as "null" where pages join texts.
                texts[id] = missing ? "" : String(value)
            }
        }
        translatedText = loaded
        selectedLanguage = code
        MainController.setCurrentLanguage(code)
    }
}
