/*
 * Turns the items picked for an export into bound SELECT statements on the results table, and
 * decides whether a row belongs to a series found. The items are merged by key in entries();
 * firstStage() then writes a condition per entry, joins them with OR and opens a further statement
 * when the bound values would pass the limit. The matched series, held as a map of patient sets,
 * are what accepts() looks rows up in. Nothing is kept between calls.
 */
#include "ExportSelection.h"

#include "FieldCipher.h"

#include <QJsonObject>

#include <algorithm>
#include <tuple>

namespace {
// Stays well below SQLite's smallest limit of bound values in one statement.
constexpr int MaxBoundValues = 900;
} // namespace

// QMap takes two keys as equal when neither is less, so a member left out of this comparison would
// merge different series.
bool ExportSelection::SeriesKey::operator<(const SeriesKey &o) const
{
    return std::tie(serialNumber, resetIndex, storedStudyId) < std::tie(o.serialNumber, o.resetIndex, o.storedStudyId);
}

QList<ExportSelection::Entry> ExportSelection::entries(const QJsonArray &selection)
{
    QMap<std::tuple<QString, QString, bool, int>, Entry> byKey;
    for (const QJsonValue &v : selection) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        if (!o.contains(QLatin1String("patientId")) || !o.contains(QLatin1String("serialNumber")) ||
            !o.contains(QLatin1String("resetIndex")) || !o.contains(QLatin1String("studyId")))
            continue;
        const int patientId = o.value(QLatin1String("patientId")).toVariant().toInt();
        const QString serial = o.value(QLatin1String("serialNumber")).toVariant().toString();
        const int resetIndex = o.value(QLatin1String("resetIndex")).toVariant().toInt();
        const QString studyId = o.value(QLatin1String("studyId")).toVariant().toString();
        const bool anyReset = resetIndex == 0;
        // Reset index 0 means any reset. As false sorts before true, entries for a specific reset
        // come before the one for any reset of the same serial number and study ID.
        const auto key = std::make_tuple(serial, studyId, anyReset, anyReset ? 0 : resetIndex);
        Entry &e = byKey[key];
        e.serialPattern = serial;
        e.plainStudyId = studyId;
        e.anyReset = anyReset;
        e.resetIndex = anyReset ? 0 : resetIndex;
        // Patient number 0 selects all patients of the key. Items for patients 5, 3 and 5 end up
        // as 3, 5 after the sort below.
        if (patientId == 0)
            e.allPatients = true;
        else if (!e.patients.contains(patientId))
            e.patients << patientId;
    }
    QList<Entry> out = byKey.values();
    for (Entry &e : out)
        std::sort(e.patients.begin(), e.patients.end());
    return out;
}

QString ExportSelection::studyIdFilterClause(const QString &plainStudyId)
{
    return plainStudyId.isEmpty() ? QStringLiteral("study_ID IS NULL") : QStringLiteral("study_ID LIKE ?");
}

// Values must be appended in the order of their question marks. Serial number "A1", reset index 2,
// no study ID and patients 3 and 5 give four marks and the values A1, 2, 3, 5; the NULL test on
// the study ID binds nothing.
QString ExportSelection::entryCondition(const Entry &entry, const QString &encStudyId, QVariantList &values)
{
    // A serial number is compared as it stands: "_" and "%" inside one are ordinary characters.
    // "%" alone is the explicit "any serial number".
    QStringList parts;
    if (entry.serialPattern != QLatin1String("%")) {
        parts << QStringLiteral("device_serial_number = ?");
        values << entry.serialPattern;
    }
    if (!entry.anyReset) {
        parts << QStringLiteral("reset_index = ?");
        values << entry.resetIndex;
    }
    parts << studyIdFilterClause(entry.plainStudyId);
    if (!entry.plainStudyId.isEmpty())
        values << encStudyId;
    if (!entry.allPatients && !entry.patients.isEmpty()) {
        QStringList marks;
        for (int p : entry.patients) {
            marks << QStringLiteral("?");
            values << p;
        }
        parts << QStringLiteral("patient_id IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

QList<BoundStatement> ExportSelection::firstStage(const QList<Entry> &entries, const QString &passphrase)
{
    QList<BoundStatement> out;
    const QString head =
        QStringLiteral("SELECT DISTINCT patient_id, device_serial_number, reset_index, study_ID FROM results WHERE ");
    QStringList conditions;
    QVariantList values;
    // Tests the conditions, not the values: an entry for any serial number, any reset, no study ID
    // and all patients has a condition but binds nothing.
    auto flush = [&] {
        if (conditions.isEmpty())
            return;
        out << BoundStatement{head + conditions.join(QStringLiteral(" OR ")), values};
        conditions.clear();
        values.clear();
    };
    for (const Entry &e : entries) {
        // A single entry with a very long patient list is split into parts of its own.
        QList<Entry> parts;
        // Besides its patients an entry binds up to three values, so 896 patients make at most
        // 899. A list of 2000 is split into 896, 896 and 208.
        if (e.allPatients || e.patients.size() <= MaxBoundValues - 4) {
            parts << e;
        } else {
            for (qsizetype i = 0; i < e.patients.size(); i += MaxBoundValues - 4) {
                Entry p = e;
                p.patients = e.patients.mid(i, MaxBoundValues - 4);
                parts << p;
            }
        }
        for (const Entry &p : parts) {
            QVariantList own;
            const QString condition = entryCondition(p, FieldCipher::encryptField(p.plainStudyId, passphrase), own);
            // Flushing before the condition is added keeps its marks and values in the same
            // statement.
            if (values.size() + own.size() > MaxBoundValues)
                flush();
            conditions << condition;
            values << own;
        }
    }
    flush();
    return out;
}

bool ExportSelection::accepts(const Series &series, const QString &serialNumber, int resetIndex,
                              const QString &storedStudyId, int patientId)
{
    const auto it = series.constFind(SeriesKey{serialNumber, resetIndex, storedStudyId});
    return it != series.cend() && it->contains(patientId);
}
