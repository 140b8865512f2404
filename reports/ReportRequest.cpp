/*
 * Reads a loosely typed request map into a ReportRequest and answers questions about it
 * afterwards. fromMap() checks the two required maps, then passes each entry through small readers
 * that turn a wrong type into a harmless default. The section table ties each key to its flag in
 * ReportPagePlan::Flags, and sectionKeys(), section() and readSections() all walk it, so they
 * share one set of keys. The patient record stays a raw map, and its accessors convert entries
 * only when asked.
 */
#include "ReportRequest.h"

#include <QMetaType>

namespace {

// The pointer to member lets one loop read or set whichever flag belongs to a key; a new section
// needs a row here to be reachable by key.
struct Section
{
    const char *key;
    bool ReportPagePlan::Flags::*flag;
};

// The one list of the report's sections on this side; the wizard lists the same keys.
const Section sectionTable[] = {
    {"PatientReportMenu.PatientInfo", &ReportPagePlan::Flags::patientInfo},
    {"PatientReportMenu.Refraction", &ReportPagePlan::Flags::refraction},
    {"PatientReportMenu.Keratometry", &ReportPagePlan::Flags::keratometry},
    {"PatientReportMenu.VisualAc", &ReportPagePlan::Flags::visualAcuity},
    {"DetailedResults.WavefrontMaps", &ReportPagePlan::Flags::wavefrontMaps},
    {"DetailedResults.ZernikeCoefs", &ReportPagePlan::Flags::zernikeCoefs},
    {"Screening.Screening", &ReportPagePlan::Flags::screening},
};

// Compares the exact type, because toMap() on something else would give an empty map that looks
// like a valid but empty entry.
bool isMap(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QVariantMap>();
}

QString text(const QVariant &value)
{
    // Only what reads as text: a map or a list given for a text is not one.
    return value.canConvert<QString>() ? value.toString() : QString();
}

// Only a real bool can switch something on: the number 1 or the text "true" reads as off.
bool flag(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<bool>() ? value.toBool() : false;
}

// Looser than flag(): a text such as "2" converts to 2, while a missing or unreadable value gives
// the fallback.
int number(const QVariant &value, int fallback)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

QStringList ReportRequest::sectionKeys()
{
    QStringList keys;
    for (const Section &s : sectionTable)
        keys << QLatin1String(s.key);
    return keys;
}

bool ReportRequest::section(const QString &key) const
{
    for (const Section &s : sectionTable) {
        if (key == QLatin1String(s.key))
            return sections.*s.flag;
    }
    return false;
}

ReportPagePlan::Flags ReportRequest::readSections(const QVariantMap &map)
{
    ReportPagePlan::Flags flags;
    // Each flag starts out true in Flags, so every table row is assigned, and a missing key turns
    // its flag off.
    for (const Section &s : sectionTable)
        flags.*s.flag = flag(map.value(QLatin1String(s.key)));
    return flags;
}

bool ReportRequest::fromMap(const QVariantMap &map, ReportRequest *out)
{
    const QVariant patient = map.value(QStringLiteral("patient"));
    const QVariant sections = map.value(QStringLiteral("sections"));
    if (!out || !isMap(patient) || !isMap(sections))
        return false;
    // Filled in a local whose member defaults double as the fallbacks for the two notations below,
    // and copied to *out only at the end.
    ReportRequest r;
    r.patient = patient.toMap();
    r.selectedOD = map.value(QStringLiteral("selectedOD")).toMap();
    r.selectedOS = map.value(QStringLiteral("selectedOS")).toMap();
    r.vaNotation = number(map.value(QStringLiteral("vaNotation")), r.vaNotation);
    r.cylinderNotation = number(map.value(QStringLiteral("cylinderNotation")), r.cylinderNotation);
    r.pdfPath = text(map.value(QStringLiteral("pdfPath")));
    r.jpgPaths = map.value(QStringLiteral("jpgPaths")).toList();
    r.dicomPath = text(map.value(QStringLiteral("dicomPath")));
    r.sections = readSections(sections.toMap());
    r.useSubjRefr = flag(map.value(QStringLiteral("useSubjRefr")));
    r.needPDF = flag(map.value(QStringLiteral("needPDF")));
    r.needJPG = flag(map.value(QStringLiteral("needJPG")));
    r.needDicom = flag(map.value(QStringLiteral("needDicom")));
    r.dicomWithPDF = flag(map.value(QStringLiteral("dicomWithPDF")));
    r.dicomWithJPG = flag(map.value(QStringLiteral("dicomWithJPG")));
    *out = r;
    return true;
}

QString ReportRequest::patientText(const QString &key) const
{
    return text(patient.value(key));
}

QVariantMap ReportRequest::patientMap(const QString &key) const
{
    return patient.value(key).toMap();
}

QVariantList ReportRequest::patientList(const QString &key) const
{
    return patient.value(key).toList();
}

bool ReportRequest::patientFlag(const QString &key) const
{
    return flag(patient.value(key));
}

QVariantList ReportRequest::prescriptionColumn(const QString &key, const QString &eye) const
{
    const QVariantList rows = patientList(key);
    QVariantList column;
    // The column has 8 entries whatever the row count; extra rows are dropped. With 3 rows,
    // entries 3 to 7 are "-", but a row that exists without this eye gives an empty text, not "-".
    for (int i = 0; i < 8; ++i)
        column << (i < rows.size() ? QVariant(text(rows.at(i).toMap().value(eye))) : QVariant(QStringLiteral("-")));
    return column;
}
