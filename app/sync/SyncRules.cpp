/*
 * Turns the device's JSON into decisions and requests, and keeps no state between calls: each
 * result follows from the arguments alone. For the completion check, a result array is reduced to
 * a newest time and a count, compareLastDate sets that time against the stored one, and completion
 * weighs both outcomes. For frames, a pending entry shapes the request, keysMatch tests the answer
 * against the same entry, and attributed fills in the keys it lacks. Refused records are reduced
 * to a small map whose time has the form that isRefusedResult cuts from a state report.
 */
#include "sync/SyncRules.h"

#include <QRegularExpression>
#include <QVariantMap>
#include <utility>

#include "ProjectEnums.h"

#include <QDateTime>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// Precise to the minute, so two times within one minute compare as equal.
const QString kStoredFormat = QStringLiteral("dd/MM/yyyy HH:mm");

QDateTime parseStored(const QString &text)
{
    QDateTime t = QDateTime::fromString(text, kStoredFormat);
    // The format spans 16 characters and fromString refuses trailing text, so "05/03/2024
    // 14:07:31" is read again as "05/03/2024 14:07".
    if (!t.isValid() && text.size() > 16) // stored with seconds
        t = QDateTime::fromString(text.left(16), kStoredFormat);
    return t;
}

// On failure *out is left untouched, so callers put their default there first.
bool wholeNumber(const QJsonValue &v, int *out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // NaN fails the first test and infinity the second; the range must be checked before the cast,
    // because converting a double that does not fit an int is undefined.
    if (std::floor(d) != d || std::fabs(d) > 2147483647.0)
        return false;
    *out = int(d);
    return true;
}

} // namespace

QString SyncRules::getLastTimeShadow(const QJsonArray &results)
{
    // "yyyy-MM-dd HH:mm:ss" sorts as it counts: of the texts in that fixed form the newest is the
    // greatest that reads as a time, so only the greatest ones are parsed; a text of another length
    // is parsed on its own. A clinic's patient holds hundreds of results and every completion check
    // asks again: parsing each text cost more than the rest of the copy.
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QStringList fixed;
    QDateTime latest;
    for (const QJsonValue &v : results) {
        if (!v.isObject() || !v.toObject().contains(QLatin1String("dateTime")))
            continue;
        const QString text = v.toObject().value(QLatin1String("dateTime")).toString();
        if (text.size() == format.size()) {
            fixed << text;
            continue;
        }
        const QDateTime t = QDateTime::fromString(text, format);
        if (t.isValid() && (!latest.isValid() || t > latest))
            latest = t;
    }
    std::sort(fixed.begin(), fixed.end(), std::greater<QString>());
    // Newest first, so texts that do not parse are passed over: "2024-13-01 10:00:00" sorts above
    // "2024-12-31 09:00:00", has no valid month, and the second is taken.
    for (const QString &text : std::as_const(fixed)) {
        const QDateTime t = QDateTime::fromString(text, format);
        if (!t.isValid())
            continue;
        // At this point latest can only come from a text of another length, and it stays if it is
        // newer.
        if (!latest.isValid() || t > latest)
            latest = t;
        break;
    }
    // The seconds are dropped here: 14:07:59 is returned as 14:07, the precision compareLastDate
    // works with.
    return latest.isValid() ? latest.toString(kStoredFormat) : QString();
}

int SyncRules::compareLastDate(const QString &storedDate, const QString &deviceTimeOD, const QString &deviceTimeOS)
{
    const QDateTime stored = parseStored(storedDate);
    const QDateTime od = QDateTime::fromString(deviceTimeOD, kStoredFormat);
    const QDateTime os = QDateTime::fromString(deviceTimeOS, kStoredFormat);
    QDateTime device;
    // With one valid time that one counts; with none, device stays invalid and the next test
    // catches it.
    if (od.isValid() && os.isValid())
        device = od > os ? od : os;
    else
        device = od.isValid() ? od : os;
    // A time that cannot be read on either side counts as the device being ahead, so missing data
    // never passes for a match by date.
    if (!device.isValid() || !stored.isValid() || stored < device)
        return ProjectEnums::SHADOW_AHEAD;
    return stored == device ? ProjectEnums::SHADOW_EQUAL : ProjectEnums::SHADOW_BEHIND;
}

int SyncRules::countDisplayTrue(const QJsonArray &results)
{
    int n = 0;
    // The comparison includes the JSON type: a number 1 or the text "true" is not counted.
    for (const QJsonValue &v : results)
        if (v.isObject() && v.toObject().value(QLatin1String("display")) == QJsonValue(true))
            ++n;
    return n;
}

QJsonArray SyncRules::goodResults(const QJsonArray &results)
{
    QJsonArray good;
    for (const QJsonValue &v : results)
        if (v.isObject() && v.toObject().size() > 4)
            good.append(v);
    return good;
}

SyncRules::Completion SyncRules::completion(const CompletionInput &in)
{
    // The order of the tests decides. One patient short is accepted, as the current patient may
    // have no stored result yet: device patient 8, highest stored 7 and both counts 0 is Matched.
    // With 6 stored, equal counts are not enough.
    if (in.lastPatientId >= in.devicePatientId - 1 && in.deviceTotal == in.storedCount)
        return Matched;
    // Reached when counts or patients differ; an equal newest time outweighs that.
    if (in.shadowDBTime == ProjectEnums::SHADOW_EQUAL)
        return MatchedByDate;
    // Either sign is enough: 3 results on the device against 5 stored is LocalAhead even when the
    // device's time is newer.
    if (in.deviceTotal < in.storedCount || in.shadowDBTime == ProjectEnums::SHADOW_BEHIND)
        return LocalAhead;
    return DeviceAhead;
}

qint64 SyncRules::recordId(const QJsonValue &value)
{
    constexpr double exact = 9007199254740992.0; // 2^53: every whole double up to here is exact
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Finite and in range before the cast, which would otherwise be undefined. An id such as
        // 4294967295, too wide for an int, passes.
        return std::isfinite(d) && std::fabs(d) <= exact ? qint64(d) : 0;
    }
    if (value.isString()) {
        bool ok = false;
        const qint64 id = value.toString().trimmed().toLongLong(&ok);
        // Text gets the same bound as numbers, so both spellings accept the same ids: " 42 " gives
        // 42, "42a" gives 0.
        return ok && std::llabs(id) <= qint64(exact) ? id : 0;
    }
    return 0;
}

qint64 SyncRules::maxRecordId(const QJsonArray &records, qint64 from)
{
    // Starting at from means the result never falls below it: an empty array returns from, and an
    // unreadable id counts as 0. From 100 with ids 90 and 105 gives 105.
    qint64 top = from;
    for (const QJsonValue &v : records)
        top = std::max(top, recordId(v.toObject().value(QLatin1String("id"))));
    return top;
}

QVariantList SyncRules::patientLogRecords(const QJsonArray &records, const QString &serialNumber, int resetIndex)
{
    QVariantList out;
    for (const QJsonValue &v : records) {
        if (!v.isObject())
            continue;
        const QJsonObject r = v.toObject();
        // Stays -1 when the record has no usable patient_id; the row is still listed.
        int patientId = -1;
        wholeNumber(r.value(QLatin1String("patient_id")), &patientId);
        QString date = r.value(QLatin1String("datetime")).toVariant().toString();
        // Keeps the day only: "05/03/2024 14:07" becomes "05/03/2024"; a text without a blank is
        // kept whole.
        const int blank = date.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            date = date.left(blank);
        int reset = resetIndex;
        if (r.contains(QLatin1String("reset_index"))) {
            // A reset_index that is present but unreadable gives 0, not the caller's index, which
            // stands in only for a missing key.
            reset = 0;
            wholeNumber(r.value(QLatin1String("reset_index")), &reset);
        }
        const QString serial = r.value(QLatin1String("device_serial_number")).toString();
        out << QVariantMap{{QStringLiteral("patientId"), patientId},
                           {QStringLiteral("patientName"), QStringLiteral("-")},
                           {QStringLiteral("date"), date},
                           {QStringLiteral("resetIndex"), reset},
                           {QStringLiteral("serialNumber"), serial.isEmpty() ? serialNumber : serial},
                           {QStringLiteral("studyID"), r.value(QLatin1String("study_ID")).toString()},
                           {QStringLiteral("isConnected"), true}};
    }
    return out;
}

QJsonObject SyncRules::recordsRequest(qint64 fromRecordId)
{
    return {{QStringLiteral("request"), QStringLiteral("database")},
            {QStringLiteral("payload"), QJsonObject{{QStringLiteral("id"), fromRecordId},
                                                    {QStringLiteral("singleRecord"), true},
                                                    {QStringLiteral("databaseEncoding"), QStringLiteral("bin_v2")}}}};
}

QJsonObject SyncRules::framesRequest(bool aberrometry, const PendingFrameEntry &entry, int offset)
{
    return {
        {QStringLiteral("request"), aberrometry ? QStringLiteral("databaseAbe") : QStringLiteral("databaseKer")},
        {QStringLiteral("payload"), QJsonObject{{QStringLiteral("patient_id"), entry.patientId},
                                                {QStringLiteral("eye"), entry.eye},
                                                {QStringLiteral("measurement_number"), entry.measurementNumber},
                                                {QStringLiteral("databaseOffset"), offset},
                                                {QStringLiteral("databaseLimit"), aberrometry ? AbeLimit : KerLimit},
                                                {QStringLiteral("databaseEncoding"), QStringLiteral("bin_v2")}}}};
}

bool SyncRules::keysMatch(const QJsonObject &payload, const PendingFrameEntry &entry)
{
    // Undefined means the key is absent. A null that is present is compared, reads as 0 and so
    // fails against any real patient id. Going through recordId lets the text "12" match 12.
    const QJsonValue pid = payload.value(QLatin1String("patient_id"));
    if (!pid.isUndefined() && recordId(pid) != entry.patientId)
        return false;
    const QJsonValue eye = payload.value(QLatin1String("eye"));
    if (!eye.isUndefined() && eye.toString().trimmed() != entry.eye)
        return false;
    const QJsonValue number = payload.value(QLatin1String("measurement_number"));
    return number.isUndefined() || recordId(number) == entry.measurementNumber;
}

QJsonObject SyncRules::attributed(QJsonObject payload, const PendingFrameEntry &entry)
{
    // Only gaps are filled: a key that is present stays even if it differs from the entry, which
    // is what keysMatch detects. results_id below is different, as a positive one replaces
    // whatever the payload held.
    if (!payload.contains(QLatin1String("patient_id")))
        payload.insert(QStringLiteral("patient_id"), entry.patientId);
    if (!payload.contains(QLatin1String("eye")))
        payload.insert(QStringLiteral("eye"), entry.eye);
    if (!payload.contains(QLatin1String("measurement_number")))
        payload.insert(QStringLiteral("measurement_number"), entry.measurementNumber);
    if (entry.resultsId > 0)
        payload.insert(QStringLiteral("results_id"), entry.resultsId);
    return payload;
}

int SyncRules::chunkPauseMs(int acceptedRequests)
{
    // 25 and 50 give 800, 26 gives 400. The first test keeps 0, also divisible by 25, at the short
    // pause.
    return acceptedRequests >= 1 && acceptedRequests % 25 == 0 ? 800 : 400;
}

QVariantMap SyncRules::refusedResultOf(const QJsonObject &record)
{
    QVariantMap out;
    const QJsonValue patient = record.value(QLatin1String("patient_id"));
    if (patient.isDouble())
        out.insert(QStringLiteral("patientId"), patient.toInt(-1));
    const QJsonValue eye = record.value(QLatin1String("eye"));
    if (eye.isString())
        out.insert(QStringLiteral("eye"), eye.toString().trimmed());
    // "dd/MM/yyyy HH:mm" reordered as text, so a date the calendar does not have still compares.
    static const QRegularExpression dated(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4}) (\\d{2}):(\\d{2})"));
    // Anchored at the start only, so seconds may follow: "05/03/2024 14:07:31" becomes "2024-03-05
    // 14:07".
    const QRegularExpressionMatch m = dated.match(record.value(QLatin1String("datetime")).toString());
    if (m.hasMatch())
        out.insert(QStringLiteral("dateTime"),
                   QStringLiteral("%1-%2-%3 %4:%5")
                       .arg(m.captured(3), m.captured(2), m.captured(1), m.captured(4), m.captured(5)));
    // Stored under the short names that the state report's items use, so isRefusedResult can
    // compare key by key.
    for (const auto &[from, to] : {std::pair{"sphere", "s"}, std::pair{"cylinder", "c"}, std::pair{"axis", "a"}}) {
        const QJsonValue v = record.value(QLatin1String(from));
        if (v.isDouble())
            out.insert(QLatin1String(to), v.toDouble());
    }
    return out;
}

bool SyncRules::isRefusedResult(const QJsonObject &item, const QString &eye, int patientId, const QVariantList &refused)
{
    // Cut to the minute, since the refused record's time has no seconds.
    const QString time = item.value(QLatin1String("dateTime")).toString().left(16);
    if (time.size() < 16)
        return false;
    // Unlike refusedResultOf, this also accepts a number written as text.
    const auto number = [&item](const char *key, double *out) {
        const QJsonValue v = item.value(QLatin1String(key));
        bool ok = v.isDouble();
        *out = ok ? v.toDouble() : v.toString().toDouble(&ok);
        return ok;
    };
    double s = 0, c = 0, a = 0;
    if (!number("s", &s) || !number("c", &c) || !number("a", &a))
        return false;
    for (const QVariant &entry : refused) {
        const QVariantMap r = entry.toMap();
        const QString recordEye = r.value(QStringLiteral("eye")).toString();
        // A refused entry without a patient defaults to -1 and so matches no real patient. An eye
        // other than "OD" or "OS" does not exclude either eye.
        if (r.value(QStringLiteral("patientId"), -1).toInt() != patientId ||
            r.value(QStringLiteral("dateTime")).toString() != time ||
            ((recordEye == QLatin1String("OD") || recordEye == QLatin1String("OS")) && recordEye != eye))
            continue;
        // Without this test a missing value would read as 0 and match a measured 0.
        if (!r.contains(QStringLiteral("s")) || !r.contains(QStringLiteral("c")) || !r.contains(QStringLiteral("a")))
            continue;
        // qFuzzyCompare is relative, so 0 would equal nothing but an exact 0; adding 1 to both
        // sides lets a cylinder of 0 match 1e-15.
        if (qFuzzyCompare(1.0 + r.value(QStringLiteral("s")).toDouble(), 1.0 + s) &&
            qFuzzyCompare(1.0 + r.value(QStringLiteral("c")).toDouble(), 1.0 + c) &&
            qFuzzyCompare(1.0 + r.value(QStringLiteral("a")).toDouble(), 1.0 + a))
            return true;
    }
    return false;
}
