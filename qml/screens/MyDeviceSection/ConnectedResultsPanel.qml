import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../global/."
import "../../components/MyDeviceSection/DeviceConnected"
import "../../components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows

// The connected page's results panel: the device's result series as the page shows them. A
// card's detailed-results and screening requests go out as the page's own requests, with the
// series' raw rows and counts; the unlink question stays with the page.
TestResultsWidget {
    id: panel

    required property PatientResultsController results
    required property DisplayOptions displayOptions
    required property PatientRecord patientRecord

    // The page's detailedResultBtnPressed and screeningResultBtnPressed, with their arguments.
    signal detailedResultsRequested(string studyID, var rawResults, string eye, int test, string date, int nTest,
                                    int patientId, int deviceModel, ListModel currentGlasses,
                                    ListModel subjectiveRefraction)
    signal screeningResultsRequested(string studyID, string eye, int test, string date, int nTest, int patientId,
                                     int deviceModel, string serialNumber, bool deviceConnected, int eyeNotation)
    // A screening request while the device's software cannot screen.
    signal screeningBlocked

    studyId: patientRecord.studyID
    date: results.date
    keratometry: results.deviceModel === ENUMS.ZVONE_PRO_KERATOMETRY
    keratometryMm: displayOptions.keratometryUnit === 0
    eyeNotation: displayOptions.eyeNotation
    patientAge: Rows.getPatientAgeMonths(patientRecord.patientBirthday, new Date())
    screeningEnabled: results.screeningEnabled
    // The cards and the panel follow the device's display settings, not the application's unit
    // display options.
    notationNote: HvLanguage.translatedText.PatientRecord.UnitsAsSetOnDevice || ""

    // The series of the given device patient, undefined for none.
    function seriesOf(patientId, serialNumber, resetIndex) {
        const key = Rows.seriesKey(patientId, serialNumber, resetIndex)
        return __series.find(series => series.key === key)
    }

    onDetailedResultBtnPressed: (eye, test, date, patientId, serialNumber, resetIndex) => {
        const series = seriesOf(patientId, serialNumber, resetIndex)
        if (!series)
            return
        const n = eye === "OD" ? series.nRightTests : series.nLeftTests
        detailedResultsRequested(patientRecord.studyID, results.rawResults(series.key, eye), eye, n - test + 1, date, n,
                                 results.patientId, results.deviceModel, patientRecord.currentGlasses,
                                 patientRecord.subjectiveRefraction)
    }
    onScreeningResultBtnPressed: (eye, test, date, patientId, serialNumber, resetIndex) => {
        if (!results.screeningVersionValid) {
            screeningBlocked()
            return
        }
        const series = seriesOf(patientId, serialNumber, resetIndex)
        if (!series)
            return
        const n = eye === "OD" ? series.nRightTests : series.nLeftTests
        screeningResultsRequested(patientRecord.studyID, eye, n - test + 1, date, n, results.patientId,
                                  results.deviceModel, serialNumber, true, Math.max(0, displayOptions.eyeNotation))
    }
}
