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

void ReportDocument::setReportData(const ReportRequest &request, QString languageID, t_PdfReport configuration,
                                   bool needPDF, bool needJPG)
{
    // 1. Store, and take the values the pages change out of the request.
    this->request = request;
    patientUncorrectedVA = request.patientMap(QStringLiteral("uncorrectedVa"));
    autorrefractionOD = request.selectedOD;
    autorrefractionOS = request.selectedOS;
    subjectiveRefractionOD = request.prescriptionColumn(QStringLiteral("subjectiveRefraction"), QStringLiteral("OD"));
    subjectiveRefractionOS = request.prescriptionColumn(QStringLiteral("subjectiveRefraction"), QStringLiteral("OS"));
    currentGlassesOD = request.prescriptionColumn(QStringLiteral("currentGlasses"), QStringLiteral("OD"));
    currentGlassesOS = request.prescriptionColumn(QStringLiteral("currentGlasses"), QStringLiteral("OS"));
    vaNotation = request.vaNotation;
    cylinderNotation = request.cylinderNotation;
    this->languageID = languageID;
    setFontFallback(languageID);
    this->configuration = configuration;
    this->needPDF = needPDF;
    this->needJPG = needJPG;

    // 2. Presence, before any later step adds keys to the maps.
    hasMeasurementOD = !this->autorrefractionOD.isEmpty();
    hasMeasurementOS = !this->autorrefractionOS.isEmpty();

    // 3. Software version of the later measurement.
    reportSoftwareVersion = ReportValues::reportSoftwareVersion(this->autorrefractionOD, this->autorrefractionOS);

    // 4. Visual acuities into the report notation.
    if (vaNotation == 0 || vaNotation == 2 || vaNotation == 3) {
        for (const QString eye : {QStringLiteral("OD"), QStringLiteral("OS")})
            this->patientUncorrectedVA[eye] =
                ReportValues::toNotation(vaNotation, this->patientUncorrectedVA.value(eye));
        convertPrescriptionVa(vaNotation, this->subjectiveRefractionOD);
        convertPrescriptionVa(vaNotation, this->subjectiveRefractionOS);
        convertPrescriptionVa(vaNotation, this->currentGlassesOD);
        convertPrescriptionVa(vaNotation, this->currentGlassesOS);
    }

    // 5. Subjective refraction in place of the measured one.
    if (request.useSubjRefr) {
        applySubjectiveRefraction(this->autorrefractionOD, this->subjectiveRefractionOD);
        applySubjectiveRefraction(this->autorrefractionOS, this->subjectiveRefractionOS);
    }

    // 6. Spherical equivalent of the current glasses, left eye then right eye.
    for (QVariantList *glasses : {&this->currentGlassesOS, &this->currentGlassesOD}) {
        const QString se = ReportValues::glassesSphericalEquivalent(element(*glasses, 0), element(*glasses, 1));
        if (se.isEmpty())
            continue;
        while (glasses->size() < 4)
            glasses->append(QStringLiteral("-"));
        (*glasses)[3] = se;
    }

    // 7. Agreement of the report refraction with the current glasses.
    const double threshold = this->configuration.visualExamHandle1;
    rxAgreementOS = ReportValues::agreementCode(this->autorrefractionOS, element(this->currentGlassesOS, 3), threshold);
    rxAgreementOD = ReportValues::agreementCode(this->autorrefractionOD, element(this->currentGlassesOD, 3), threshold);

    // 8. The screening evaluation with the document's own engine.
    if (request.sections.screening)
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
