.pragma library

// When a page that hosts the patient panel re-creates it. The panel lives as long as the page
// shows one patient: stored edits, database updates, syncs and language changes reach it in
// place through its properties. Another patient (another study ID, or the tie removed) re-creates
// it, and only once none of its fields holds the focus, so nothing typed is lost.
//   "keep"     the panel stays as it is
//   "wait"     another patient, but a field is open: decide again once the focus leaves
//   "recreate" another patient and no field open
function panelAction(shownKey, loadedKey, hasInputFocus) {
    if (shownKey === loadedKey)
        return "keep"
    return hasInputFocus ? "wait" : "recreate"
}

// The patient a panel shows: the study ID, an empty marker counting as none.
function panelKey(studyId) {
    const id = studyId === undefined || studyId === null ? "" : String(studyId)
    return id === "-" ? "" : id
}
