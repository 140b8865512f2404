// ReportDocument: the report input, prepared once before the report thread starts.
#include "ReportDocument.h"

#include "ReportValues.h"

namespace {

QVariant element(const QVariantList &list, int index)
{
    // Shorter lists than the eight prescription values read "-" for what they lack.
    return index < list.size() ? list.at(index) : QVariant(QStringLiteral("-"));
}

void convertPrescriptionVa(int notation, QVariantList &list)
{
    while (list.size() < 8)
        list.append(QStringLiteral("-"));
    list[6] = ReportValues::toNotation(notation, list.at(6));
    list[7] = ReportValues::toNotation(notation, list.at(7));
}

} // namespace

void ReportDocument::setReportData(
    QString patientName, QString patientID, QString patientBirthday, QString patientGender, QString patientEthnicity,
    QString patientOccupation, QString patientStudentCurrentGrade, QString patientAcademicQualification,
    QString patientPhone, QString patientEmail, QVariantMap patientAddress, QString organizationName,
    QString organizationSite, QVariantMap patientUncorrectedVA, QVariantList patientOcularConditions,
    QString patientOtherOcularConditions, bool patientCorrectionGiven, QString patientAdditionalComments,
    QVariantMap autorrefractionOD, QVariantMap autorrefractionOS, QVariantList subjectiveRefractionOD,
    QVariantList subjectiveRefractionOS, QVariantList currentGlassesOD, QVariantList currentGlassesOS, int vaNotation,
    int cylinderNotation, QVariantList componentList, QString pdfPath, QVariantList jpgPaths, QString dicomPath,
    bool useSubjRefr, QString languageID, t_PdfReport configuration, bool needPDF, bool needJPG)
{
    // 1. Store.
    this->patientName = patientName;
    this->patientID = patientID;
    this->patientBirthday = patientBirthday;
    this->patientGender = patientGender;
    this->patientEthnicity = patientEthnicity;
    this->patientOccupation = patientOccupation;
    this->patientStudentCurrentGrade = patientStudentCurrentGrade;
    this->patientAcademicQualification = patientAcademicQualification;
    this->patientPhone = patientPhone;
    this->patientEmail = patientEmail;
    this->patientAddress = patientAddress;
    this->organizationName = organizationName;
    this->organizationSite = organizationSite;
    this->patientUncorrectedVA = patientUncorrectedVA;
    this->patientOcularConditions = patientOcularConditions;
    this->patientOtherOcularConditions = patientOtherOcularConditions;
    this->patientCorrectionGiven = patientCorrectionGiven;
    this->patientAdditionalComments = patientAdditionalComments;
    this->autorrefractionOD = autorrefractionOD;
    this->autorrefractionOS = autorrefractionOS;
    this->subjectiveRefractionOD = subjectiveRefractionOD;
    this->subjectiveRefractionOS = subjectiveRefractionOS;
    this->currentGlassesOD = currentGlassesOD;
    this->currentGlassesOS = currentGlassesOS;
    this->vaNotation = vaNotation;
    this->cylinderNotation = cylinderNotation;
    this->componentList = componentList;
    this->pdfPath = pdfPath;
    this->jpgPaths = jpgPaths;
    this->dicomPath = dicomPath;
    this->useSubjRefr = useSubjRefr;
    this->languageID = languageID;
    setFontFallback(languageID);
    this->configuration = configuration;
    this->needPDF = needPDF;
    this->needJPG = needJPG;

    // 2. Component flags; a missing item counts as not checked.
    bool *const componentFlags[] = {&showPatientInfo,   &showRefraction,   &showKeratometry, &showVisualAcuity,
                                    &showWavefrontMaps, &showZernikeCoefs, &showScreening};
    for (int i = 0; i < 7; ++i)
        *componentFlags[i] = this->componentList.value(i).toMap().value(QStringLiteral("checked")).toBool();

    // 3. Presence, before any later step adds keys to the maps.
    hasMeasurementOD = !this->autorrefractionOD.isEmpty();
    hasMeasurementOS = !this->autorrefractionOS.isEmpty();

    // 4. Software version of the later measurement.
    reportSoftwareVersion = ReportValues::reportSoftwareVersion(this->autorrefractionOD, this->autorrefractionOS);

    // 5. Visual acuities into the report notation.
    if (vaNotation == 0 || vaNotation == 2 || vaNotation == 3) {
        for (const QString eye : {QStringLiteral("OD"), QStringLiteral("OS")})
            this->patientUncorrectedVA[eye] =
                ReportValues::toNotation(vaNotation, this->patientUncorrectedVA.value(eye));
        convertPrescriptionVa(vaNotation, this->subjectiveRefractionOD);
        convertPrescriptionVa(vaNotation, this->subjectiveRefractionOS);
        convertPrescriptionVa(vaNotation, this->currentGlassesOD);
        convertPrescriptionVa(vaNotation, this->currentGlassesOS);
    }

    // 6. Subjective refraction in place of the measured one.
    if (useSubjRefr) {
        applySubjectiveRefraction(this->autorrefractionOD, this->subjectiveRefractionOD);
        applySubjectiveRefraction(this->autorrefractionOS, this->subjectiveRefractionOS);
    }

    // 7. Spherical equivalent of the current glasses, left eye then right eye.
    for (QVariantList *glasses : {&this->currentGlassesOS, &this->currentGlassesOD}) {
        const QString se = ReportValues::glassesSphericalEquivalent(element(*glasses, 0), element(*glasses, 1));
        if (se.isEmpty())
            continue;
        while (glasses->size() < 4)
            glasses->append(QStringLiteral("-"));
        (*glasses)[3] = se;
    }

    // 8. Agreement of the report refraction with the current glasses.
    const double threshold = this->configuration.visualExamHandle1;
    rxAgreementOS = ReportValues::agreementCode(this->autorrefractionOS, element(this->currentGlassesOS, 3), threshold);
    rxAgreementOD = ReportValues::agreementCode(this->autorrefractionOD, element(this->currentGlassesOD, 3), threshold);

    // 9. The screening evaluation with the document's own engine.
    if (showScreening)
        evaluateScreening();
}

void ReportDocument::applySubjectiveRefraction(QVariantMap &measurement, const QVariantList &subjective)
{
    // An eye without a measurement, or without an entered subjective sphere, keeps what was
    // measured: the report never trades a result for blanks.
    double sphere = 0;
    if (measurement.isEmpty() || !ReportValues::prescriptionNumber(element(subjective, 0), &sphere))
        return;
    static const char *const keys[] = {"s", "c", "a", "se", "add", "prism"};
    for (const char *key : keys)
        measurement.remove(QLatin1String(key));
    measurement.remove(QStringLiteral("isFoggingResult"));
    // Only given values go in: a missing one leaves its key absent, so the report shows a
    // placeholder instead of a made-up 0.00 and no agreement is claimed for it.
    for (int i = 0; i < 6; ++i) {
        double value = 0;
        if (ReportValues::prescriptionNumber(element(subjective, i), &value))
            measurement.insert(QLatin1String(keys[i]), value);
    }
    measurement.insert(QStringLiteral("van"), element(subjective, 6));
    measurement.insert(QStringLiteral("vaf"), element(subjective, 7));
}
