/*
 * Answers the application's database requests from the record store, one binary frame per request.
 * Records are read one at a time by the id of the last one received, while the frames of a
 * measurement are read in pages by offset and limit. In both cases hasMore tells the application
 * whether to ask again, and a request that finds nothing still gets a frame, with a count of 0.
 * Frames leave here with message id 0, to be replaced once they are sent.
 */
#include "SimDbRoad.h"

#include <QRegularExpression>
#include <QStringList>

namespace SimDbRoad {

namespace {

// Takes a JSON number or a number in text. A fraction is cut in a number (2.7 gives 2) but makes a
// text invalid ("2.7" gives the fallback), as do null and a missing key.
qint64 number(const QJsonValue &v, qint64 fallback)
{
    if (v.isDouble())
        return v.toInteger(qint64(v.toDouble()));
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : fallback;
}

} // namespace

bool isDbRequest(const QString &kind)
{
    return kind == QLatin1String("database") || kind == QLatin1String("databaseAbe") ||
           kind == QLatin1String("databaseKer");
}

// True from 8.1.0 on. Parts are compared as numbers and missing ones count as 0, so "8.10.0" and
// "8.1" pass and "7.9.9" does not. Everything but digits and dots is removed first.
bool supportsDbRoad(const QString &softwareVersion)
{
    QString digits = softwareVersion;
    static const QRegularExpression notVersion(QStringLiteral("[^0-9.]"));
    digits.remove(notVersion);
    const QStringList parts = digits.split(QLatin1Char('.'));
    const int want[3] = {8, 1, 0};
    for (int i = 0; i < 3; ++i) {
        const int have = i < parts.size() ? parts.at(i).toInt() : 0;
        if (have != want[i])
            return have > want[i];
    }
    return true;
}

// A kind other than the two named here is handled as databaseKer, so callers should test it with
// isDbRequest first. `note` is written on every path and must not be null.
QByteArray answer(const SimRecordStore &store, SimDbEncoder::Encoding encoding, const QString &kind,
                  const QJsonObject &payload, QString *note)
{
    if (kind == QLatin1String("database")) {
        const qint64 after = number(payload.value("id"), 0);
        bool more = false;
        const SimRecordStore::Entry *next = store.nextAfter(after, &more);
        if (!next) {
            *note = QStringLiteral("database after id %1: none left").arg(after);
            return SimDbEncoder::encode(SimDbEncoder::Records, encoding, 0, false, {});
        }
        *note = QStringLiteral("database after id %1: record %2, hasMore %3")
                    .arg(after)
                    .arg(next->record.value("id").toInteger())
                    .arg(more ? "true" : "false");
        return SimDbEncoder::encode(SimDbEncoder::Records, encoding, 0, more, {next->record});
    }
    const bool abe = kind == QLatin1String("databaseAbe");
    const int page = abe ? abePage : kerPage;
    const int patient = int(number(payload.value("patient_id"), -1));
    const QString eye = payload.value("eye").toString().trimmed();
    const int measurement = int(number(payload.value("measurement_number"), -1));
    const qint64 offset = qMax<qint64>(0, number(payload.value("databaseOffset"), 0));
    qint64 limit = number(payload.value("databaseLimit"), page);
    // A missing, zero, negative or too large limit gives one full page, so a request cannot raise
    // the page size.
    if (limit <= 0 || limit > page)
        limit = page;
    const SimRecordStore::Entry *entry = store.find(patient, eye, measurement);
    const SimDbEncoder::Kind frameKind = abe ? SimDbEncoder::Aberrometry : SimDbEncoder::Keratometry;
    if (!entry) {
        *note = QStringLiteral("%1 of patient %2 %3 #%4: no such measurement")
                    .arg(kind)
                    .arg(patient)
                    .arg(eye)
                    .arg(measurement);
        return SimDbEncoder::encodeRows(frameKind, encoding, 0, false, {}, 0, 0);
    }
    const int held = abe ? entry->abeCount() : entry->kerCount();
    // Both are clamped to the rows held, which encodeRows relies on. With 10 held, offset 8 and
    // limit 5 give rows 8 and 9 and no more to come; offset 50 gives an empty frame.
    const int first = int(qMin<qint64>(offset, held));
    const int count = int(qMin<qint64>(limit, held - first));
    const bool more = first + count < held;
    *note = QStringLiteral("%1 of patient %2 %3 #%4: frames %5..%6 of %7, hasMore %8")
                .arg(kind)
                .arg(patient)
                .arg(eye)
                .arg(measurement)
                .arg(first)
                .arg(first + count)
                .arg(held)
                .arg(more ? "true" : "false");
    return SimDbEncoder::encodeRows(frameKind, encoding, 0, more, abe ? entry->abe : entry->ker, first, count);
}

} // namespace SimDbRoad
