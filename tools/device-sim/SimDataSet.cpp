/*
 * Fills a record store with made-up measurements, rounds its values to what an encoding can carry,
 * and moves the whole store to and from JSON. Frames sit in each entry as flat rows of doubles,
 * one value per field in the order of the SimDbEncoder field lists, so those lists set both the
 * stride and the JSON keys. The rounding is left to SimDbEncoder in both quantize and toJson, so
 * the dump matches the store after quantizing with the same encoding. Failed entries carry no
 * frames and pass through unrounded.
 */
#include "SimDataSet.h"

#include <QRandomGenerator>

#include <algorithm>

namespace SimDataSet {

namespace {

// The loop stops before an incomplete last row: with the nine aberrometry fields, 20 values give
// two frames and the last two values are left out.
QJsonArray rowsToJson(const QList<SimDbEncoder::Field> &fields, const QVector<double> &rows,
                      SimDbEncoder::Encoding encoding)
{
    QJsonArray out;
    const qsizetype stride = fields.size();
    for (qsizetype i = 0; i + stride <= rows.size(); i += stride) {
        QJsonObject frame;
        for (qsizetype k = 0; k < stride; ++k) {
            const SimDbEncoder::Field &f = fields.at(k);
            const double v = SimDbEncoder::asEncodedNumber(f.type, rows.at(i + k), encoding);
            // Integers go in as qint64 so that the JSON value is a whole number and not a double.
            frame.insert(QLatin1String(f.key), f.type == SimDbEncoder::Type::Int ? QJsonValue(qint64(v)) : v);
        }
        out << frame;
    }
    return out;
}

// The inverse of rowsToJson. A missing key adds 0 instead of being skipped, because one value too
// few would shift every later row against its fields.
QVector<double> rowsFromJson(const QList<SimDbEncoder::Field> &fields, const QJsonArray &frames)
{
    QVector<double> rows;
    rows.reserve(frames.size() * fields.size());
    for (const QJsonValue &v : frames) {
        const QJsonObject frame = v.toObject();
        for (const SimDbEncoder::Field &f : fields)
            rows << frame.value(QLatin1String(f.key)).toDouble();
    }
    return rows;
}

} // namespace

// The same generator also goes into addMeasurement, so the values of a seed depend on the order of
// all draws: one more draw anywhere changes everything after it.
void generate(SimRecordStore &store, int results, quint32 seed)
{
    QRandomGenerator rng(seed);
    QDateTime when(QDate(2026, 1, 5), QTime(8, 0));
    int added = 0;
    while (added < results) {
        // The first measurements go to the patient the store already stands at.
        if (added > 0)
            store.newPatient();
        // The upper bound is exclusive, so each eye gets one to three measurements.
        int left[2] = {int(rng.bounded(1, 4)), int(rng.bounded(1, 4))};
        for (int turn = 0; added < results && (left[0] > 0 || left[1] > 0); ++turn) {
            // The eyes take turns until one has none left, then the other fills its turns: with
            // left = {1, 3} the order is OD, OS, OS, OS.
            const int eye = left[turn % 2] > 0 ? turn % 2 : (turn + 1) % 2;
            --left[eye];
            // One to 15 minutes, never zero, so the times strictly rise.
            when = when.addSecs(60 * rng.bounded(1, 16));
            store.addMeasurement(eye == 0 ? QStringLiteral("OD") : QStringLiteral("OS"), false, when, 1, &rng);
            ++added;
        }
    }
}

void quantize(SimRecordStore &store, SimDbEncoder::Encoding encoding, qsizetype from)
{
    auto rows = [encoding](const QList<SimDbEncoder::Field> &fields, QVector<double> &values) {
        const qsizetype stride = fields.size();
        for (qsizetype i = 0; i < values.size(); ++i)
            values[i] = SimDbEncoder::asEncodedNumber(fields.at(i % stride).type, values.at(i), encoding);
    };
    auto &entries = store.entries();
    for (qsizetype at = std::max<qsizetype>(from, 0); at < entries.size(); ++at) {
        SimRecordStore::Entry &e = entries[at];
        if (e.failed())
            continue; // no record to encode
        const QJsonObject encoded = encodedRecord(e, encoding);
        // Merged key by key, so that record keys outside the field list survive; list fields the
        // record lacked appear as 0 or an empty text.
        for (auto it = encoded.begin(); it != encoded.end(); ++it)
            e.record.insert(it.key(), it.value());
        rows(SimDbEncoder::aberrometryFields(), e.abe);
        rows(SimDbEncoder::keratometryFields(), e.ker);
    }
}

QJsonObject encodedRecord(const SimRecordStore::Entry &entry, SimDbEncoder::Encoding encoding)
{
    return SimDbEncoder::asEncoded(SimDbEncoder::recordFields(), entry.record, encoding);
}

QJsonArray frames(SimDbEncoder::Kind kind, const SimRecordStore::Entry &entry, SimDbEncoder::Encoding encoding)
{
    return kind == SimDbEncoder::Aberrometry ? rowsToJson(SimDbEncoder::aberrometryFields(), entry.abe, encoding)
                                             : rowsToJson(SimDbEncoder::keratometryFields(), entry.ker, encoding);
}

QJsonObject toJson(const SimRecordStore &store, SimDbEncoder::Encoding encoding, const QString &serialNumber)
{
    QJsonArray results;
    for (const SimRecordStore::Entry &e : store.entries()) {
        if (e.failed()) {
            results << QJsonObject{{"record", e.record}, {"errorType", e.errorType}};
            continue;
        }
        results << QJsonObject{{"record", encodedRecord(e, encoding)},
                               {"errorType", e.errorType},
                               {"aberrometry_frames", frames(SimDbEncoder::Aberrometry, e, encoding)},
                               {"keratometry_frames", frames(SimDbEncoder::Keratometry, e, encoding)}};
    }
    return {{"serialNumber", serialNumber},
            {"resetIndex", store.resetIndex()},
            {"patientID", store.patientId()},
            {"encoding", SimDbEncoder::encodingName(encoding)},
            {"results", results}};
}

// Entries are gathered in a local list and reach the store after the last check, so a rejected
// file leaves the store as it was.
bool fromJson(SimRecordStore &store, const QJsonObject &json, QString *error)
{
    if (!json.value("results").isArray()) {
        *error = QStringLiteral("no \"results\" array");
        return false;
    }
    QList<SimRecordStore::Entry> entries;
    qint64 lastId = 0;
    for (const QJsonValue &v : json.value("results").toArray()) {
        const QJsonObject o = v.toObject();
        SimRecordStore::Entry e;
        e.record = o.value("record").toObject();
        e.errorType = o.value("errorType").toInt();
        if (e.failed()) {
            // Only the state holds a failed measurement: whatever else its entry carries, it is
            // no record and has no frames.
            e.record = QJsonObject{{"patient_id", e.record.value("patient_id")},
                                   {"datetime", e.record.value("datetime")},
                                   {"eye", e.record.value("eye")}};
            entries << e;
            continue;
        }
        const qint64 id = e.record.value("id").toInteger();
        // A missing id reads as 0 and is refused here too. Gaps are accepted: 1, 2, 5 passes,
        // while 1, 2, 2 stops at the third record. Failed entries have no id and skip this check.
        if (id <= lastId) {
            *error = QStringLiteral("record ids must rise from 1: %1 after %2").arg(id).arg(lastId);
            return false;
        }
        lastId = id;
        e.abe = rowsFromJson(SimDbEncoder::aberrometryFields(), o.value("aberrometry_frames").toArray());
        e.ker = rowsFromJson(SimDbEncoder::keratometryFields(), o.value("keratometry_frames").toArray());
        entries << e;
    }
    store.entries() = entries;
    if (json.contains("resetIndex"))
        store.setResetIndex(json.value("resetIndex").toInt(1));
    // Without a patientID the store continues with the patient of the last entry, failed or not,
    // or with 1 when there are no entries.
    const int lastPatient = entries.isEmpty() ? 1 : entries.last().record.value("patient_id").toInt();
    store.setPatientId(json.value("patientID").toInt(lastPatient));
    return true;
}

} // namespace SimDataSet
