.pragma library

// How a page that hosts the report wizard stores what the settings screen sends on OK. The
// screen emits sendStoreLogoDir (only when the logo was chosen or removed) and then
// sendSettings; the page relays both to answer(), with an object it keeps for the wizard
// (`property var __reportSettingsState: ({})`) and its stored storeLogoDir:
//
//   onSendStoreLogoDir: dir => {
//       if (!ReportSettingsHost.answer(MainController, page.__reportSettingsState, page.__configStoreLogoDir, [dir]))
//           logoNotCopiedMsg.open()   // an Error Message with Messages.LogoNotCopiedMsg
//   }
//   onSendSettings: (name, address, logoDir, handle1, handle2, message, check) =>
//       ReportSettingsHost.answer(MainController, page.__reportSettingsState, page.__configStoreLogoDir,
//                                 [name, address, logoDir, handle1, handle2, message, check])
//
// One value: the logo to copy ("" removes it); false when the copy is not in place, and the
// settings that follow then keep `previousLogoDir`, whose copy is still the one the reports draw.
// Seven values: the settings, handed to setPdfConfig. Answers true otherwise.
function answer(controller, state, previousLogoDir, values) {
    if (values.length === 1) {
        state.logoFailed = controller.copyStoreLogoToLocalFolder(values[0]) === false
        return !state.logoFailed
    }
    const v = values.slice()
    if (state.logoFailed)
        v[2] = previousLogoDir
    state.logoFailed = false
    controller.setPdfConfig(v[0], v[1], v[2], v[3], v[4], v[5], v[6])
    return true
}

// The stored report settings of a readFinished answer.
function reportSettings(data) {
    return {
        "storeName": String(data.storeName || ""), "storeAddress": String(data.storeAddress || ""),
        "storeLogoDir": String(data.storeLogoDir || ""), "visualExamHandle1": Number(data.visualExamHandle1),
        "visualExamHandle2": Number(data.visualExamHandle2), "customMessage": String(data.customMessage || ""),
        "customMessageCheck": Number(data.customMessageCheck || 0)
    }
}
