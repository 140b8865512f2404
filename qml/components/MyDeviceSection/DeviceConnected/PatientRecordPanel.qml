import QtQuick
import "../../../screens/MyDeviceSection/ConnectedPageRules.js" as Rules

// The patient panel of a page's patient record: it shows the record and hands every edit to
// `store` (the controller the page stores through) by the field's key for the patient the panel
// was made for, `panelKey`, then says so with `stored` for the page to load again. The study ID,
// the fold and the suggestions stay the page's.
PatientInfoWidget {
    id: panel

    required property var store
    required property string panelKey

    signal stored

    // Edits go to the patient the panel was made for: a field left after the page loaded
    // another patient still belongs to the one it showed.
    onEdited: (key, value) => {
        store.updatePatientField(key, Rules.writtenValue(key, value), panelKey)
        stored()
    }
}
