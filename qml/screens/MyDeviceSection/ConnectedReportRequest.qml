import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0
import "../../components/MyDeviceSection/DeviceConnected/ResultRows.js" as Rows
import "ConnectedPageRules.js" as Rules

// The report the connected page's menu asks for: the wizard's choice and the page's patient and
// results become the arguments of MainController.generatePdfReport, each chosen result counted
// in the patient database just before. The values of the last request stay until the next one.
QtObject {
    id: request

    // The page whose patient and results the report shows, and its top bar, which holds the
    // groups the wizard saw and is told the job's id.
    required property Item page
    required property Item bar

    property var autorrefractionOD
    property var autorrefractionOS
    property var subjectiveRefractionOD
    property var subjectiveRefractionOS
    property var currentGlassesOD
    property var currentGlassesOS
    property var componentList
    property var patientOcularConditions

    // Indexes into the page's filtered lists, -1 for none.
    function updatePdfCounterRecord(odSelected, osSelected) {
        const right = page.__rightResultsFiltered
        const left = page.__leftResultsFiltered
        const od = odSelected >= 0 && odSelected < right.count ? Rows.rowObject(right, odSelected) : {}
        const os = osSelected >= 0 && osSelected < left.count ? Rows.rowObject(left, osSelected) : {}
        countReport(od, os)
    }

    function countReport(od, os) {
        for (const call of Rules.counterOrder(od, os)) {
            const row = call[1]
            MainController.updatePdfCounter(page.__patientId, page.__connectedDeviceSerialNumber, page.__resetIndex,
                                            Rules.formatTimestamp(row.dateTime), call[0], String(row.measureMode),
                                            String(row.softwareVersion))
        }
    }

    // The row a wizard position names: mapped through the groups the wizard saw to the row's
    // identity and taken from the current list; null when it is gone meanwhile.
    function selectedRow(eye, position) {
        if (!(position > 0))
            return {}
        const identity = Rules.selectionIdentity(bar.menuResultsGrouped, eye, position)
        const list = eye === "OS" ? page.__leftResultsFiltered : page.__rightResultsFiltered
        const index = Rules.findRow(list, identity)
        return index < 0 ? null : Rows.rowObject(list, index)
    }

    function request(odSelection, osSelection, useSubjRefr, components, pdfPath, jpgPaths, dicomPath, needPDF, needJPG,
                     needDicom, dicomWithPDF, dicomWithJPG) {
        const od = selectedRow("OD", odSelection)
        const os = selectedRow("OS", osSelection)
        if (od === null || os === null) {
            console.warn("[DeviceConnectedPage] A chosen result is no longer on the device; no report")
            bar.reportStarted(0)
            return
        }
        autorrefractionOD = od
        autorrefractionOS = os
        subjectiveRefractionOD = Rules.prescriptionColumn(page.__subjectiveRefraction, "OD")
        currentGlassesOD = Rules.prescriptionColumn(page.__currentGlasses, "OD")
        subjectiveRefractionOS = Rules.prescriptionColumn(page.__subjectiveRefraction, "OS")
        currentGlassesOS = Rules.prescriptionColumn(page.__currentGlasses, "OS")
        componentList = Rules.componentArray(components)
        patientOcularConditions = Rules.conditionArray(page.__eyeHealthConditions)
        countReport(od, os)
        const args = Rules.reportArguments({
            "patientName": page.__patientName, "studyID": page.__studyID, "patientBirthday": page.__patientBirthday,
            "patientGender": page.__patientGender, "patientEthnicity": page.__patientEthnicity,
            "patientOccupation": page.__patientOccupation,
            "patientStudentCurrentGrade": page.__patientStudentCurrentGrade,
            "patientAcademicQualification": page.__patientAcademicQualification, "patientPhone": page.__patientPhone,
            "patientEmail": page.__patientEmail, "patientAddress": page.__patientAddress,
            "organizationName": page.__organizationName, "organizationSite": page.__organizationSite,
            "uncorrectedVa": page.__uncorrectedVa, "ocularConditions": patientOcularConditions,
            "otherEyeHealthConditions": page.__otherEyeHealthConditions, "correctionGiven": page.__correctionGiven,
            "additionalComments": page.__additionalComments, "selectedOD": autorrefractionOD,
            "selectedOS": autorrefractionOS, "subjectiveRefraction": page.__subjectiveRefraction,
            "currentGlasses": page.__currentGlasses, "vaNotation": page.__vaNotation,
            "cylinderNotation": page.__cylinderNotation, "components": componentList
        }, {
            "pdfPath": pdfPath, "jpgPaths": jpgPaths, "dicomPath": dicomPath, "useSubjRefr": useSubjRefr,
            "needPDF": needPDF, "needJPG": needJPG, "needDicom": needDicom, "dicomWithPDF": dicomWithPDF,
            "dicomWithJPG": dicomWithJPG
        })
        const jobId = MainController.generatePdfReport(...args)
        bar.reportStarted(Number(jobId) || 0)
    }
}
