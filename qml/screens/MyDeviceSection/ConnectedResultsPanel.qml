import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../components/MyDeviceSection/DeviceConnected"
import "../../components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows

// The connected page's results panel: the device's result series as the page shows them. A
// card's detailed-results and screening requests become the page's own signals, with the
// series' raw rows and counts; the unlink question stays with the page.
TestResultsWidget {
    id: panel

    required property Item page
    required property PatientResultsController results

    studyId: page.__studyID
    date: page.__date
    headerSelected: page.__headerSelected
    newShadow: page.__newShadow
    keratometry: page.__deviceModel === ENUMS.ZVONE_PRO_KERATOMETRY
    keratometryMm: page.__keratometryUnit === 0
    eyeNotation: page.__eyeNotation
    resultsGrouped: page.__orderedResults
    patientAge: Rows.getPatientAgeMonths(page.__patientBirthday, new Date())
    screeningEnabled: page.__screeningEnabled
    // The cards and the panel follow the device's display settings, not the application's unit
    // display options.
    notationNote: HvLanguage.translatedText.PatientRecord.UnitsAsSetOnDevice || ""

    onDetailedResultBtnPressed: (eye, test, date, patientId, serialNumber, resetIndex) => {
        const series = page.__seriesOf(patientId, serialNumber, resetIndex)
        if (!series)
            return
        const n = eye === "OD" ? series.nRightTests : series.nLeftTests
        page.detailedResultBtnPressed(page.__studyID, results.rawResults(series.key, eye), eye, n - test + 1, date, n,
                                      page.__patientId, page.__deviceModel, page.__currentGlasses,
                                      page.__subjectiveRefraction)
    }
    onScreeningResultBtnPressed: (eye, test, date, patientId, serialNumber, resetIndex) => {
        if (!page.__screeningVersionValid) {
            page.showScreeningVersionBlockedMsg()
            return
        }
        const series = page.__seriesOf(patientId, serialNumber, resetIndex)
        if (!series)
            return
        const n = eye === "OD" ? series.nRightTests : series.nLeftTests
        page.screeningResultBtnPressed(page.__studyID, eye, n - test + 1, date, n, page.__patientId, page.__deviceModel,
                                       serialNumber, true, Math.max(0, page.__eyeNotation))
    }
}
