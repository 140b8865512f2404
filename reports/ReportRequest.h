#pragma once

#include "ReportPagePlan.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// One report as the pages ask for it: the request map read once, by name. Entries it does not
// know are ignored; a missing or wrong-typed text reads "", a missing section or switch reads off.
struct ReportRequest
{
    // The patient record in its keyed form: studyID, patientName, patientBirthday ("dd/MM/yyyy"),
    // patientGender, patientEthnicity, patientOccupation, patientStudentCurrentGrade,
    // patientAcademicQualification, patientPhone, patientEmail, patientAddress (map),
    // organizationName, organizationSite, uncorrectedVa (map OD/OS/Bino), eyeHealthConditions
    // (rows {key, checked}), otherEyeHealthConditions, correctionGiven, additionalComments,
    // subjectiveRefraction and currentGlasses (8 rows {OD, OS, Bino}).
    QVariantMap patient;
    // The chosen measurements (MeasurementMap), empty for an eye without one.
    QVariantMap selectedOD;
    QVariantMap selectedOS;
    int vaNotation = 1;
    int cylinderNotation = 0;
    QString pdfPath;
    QVariantList jpgPaths;
    QString dicomPath;
    ReportPagePlan::Flags sections; // every section unless read from a map
    bool useSubjRefr = false;
    bool needPDF = false;
    bool needJPG = false;
    bool needDicom = false;
    bool dicomWithPDF = false;
    bool dicomWithJPG = false;

    // The report sections by the keys the wizard lists them under, in its order.
    static QStringList sectionKeys();
    // A map section key -> bool as flags; keys it does not know are ignored, a missing one is off.
    static ReportPagePlan::Flags readSections(const QVariantMap &sections);
    // Whether the section of that key is on (false for an unknown key).
    bool section(const QString &key) const;

    // Reads a request map. False, leaving *out as it was, for a map that is no report request:
    // its "patient" or its "sections" entry is missing or no map.
    static bool fromMap(const QVariantMap &map, ReportRequest *out);

    // A patient entry as text ("" when missing).
    QString patientText(const QString &key) const;
    QVariantMap patientMap(const QString &key) const;
    QVariantList patientList(const QString &key) const;
    bool patientFlag(const QString &key) const;
    // One eye's column (rows 0 to 7, "-" for a missing row) of the patient's prescription `key`
    // (subjectiveRefraction or currentGlasses).
    QVariantList prescriptionColumn(const QString &key, const QString &eye) const;
};
