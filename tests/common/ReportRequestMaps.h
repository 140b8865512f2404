#pragma once

#include "ReportRequest.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <initializer_list>

// Report request maps as the pages send them to MainController::generatePdfReport.
namespace ReportRequestMaps {

// The sections ticked, in the wizard's order of ReportRequest::sectionKeys(); the rest are off.
inline QVariantMap sections(std::initializer_list<bool> ticks)
{
    QVariantMap map;
    const QStringList keys = ReportRequest::sectionKeys();
    int i = 0;
    for (bool on : ticks)
        map.insert(keys.value(i++), on);
    return map;
}

// Eight prescription rows {OD, OS, Bino} from one column per eye; "-" where a column is short.
inline QVariantList prescriptionRows(const QVariantList &od = {}, const QVariantList &os = {})
{
    QVariantList rows;
    for (int i = 0; i < 8; ++i) {
        const QString dash = QStringLiteral("-");
        QVariantMap row{{QStringLiteral("OD"), i < od.size() ? od.at(i) : QVariant(dash)},
                        {QStringLiteral("OS"), i < os.size() ? os.at(i) : QVariant(dash)}};
        if (i >= 6)
            row.insert(QStringLiteral("Bino"), dash);
        rows << row;
    }
    return rows;
}

// A patient record with these texts and prescriptions of "-" only.
inline QVariantMap patient(const QString &name, const QString &studyId, const QString &birthday = {},
                           const QString &gender = {})
{
    return {{QStringLiteral("patientName"), name},
            {QStringLiteral("studyID"), studyId},
            {QStringLiteral("patientBirthday"), birthday},
            {QStringLiteral("patientGender"), gender},
            {QStringLiteral("subjectiveRefraction"), prescriptionRows()},
            {QStringLiteral("currentGlasses"), prescriptionRows()}};
}

// A request of that patient and those sections, with the right-eye measurement `od` and the
// left-eye one `os`, the PDF alone at pdfPath; the caller changes the entries it needs.
inline QVariantMap request(const QVariantMap &patient, const QVariantMap &sections, const QVariantMap &od = {},
                           const QVariantMap &os = {}, const QString &pdfPath = {})
{
    return {{QStringLiteral("patient"), patient},
            {QStringLiteral("selectedOD"), od},
            {QStringLiteral("selectedOS"), os},
            {QStringLiteral("vaNotation"), 1},
            {QStringLiteral("cylinderNotation"), 0},
            {QStringLiteral("pdfPath"), pdfPath},
            {QStringLiteral("jpgPaths"), QVariantList()},
            {QStringLiteral("dicomPath"), QString()},
            {QStringLiteral("sections"), sections},
            {QStringLiteral("useSubjRefr"), false},
            {QStringLiteral("needPDF"), true},
            {QStringLiteral("needJPG"), false},
            {QStringLiteral("needDicom"), false},
            {QStringLiteral("dicomWithPDF"), false},
            {QStringLiteral("dicomWithJPG"), false}};
}

} // namespace ReportRequestMaps
