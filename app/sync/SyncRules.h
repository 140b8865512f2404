#pragma once

#include "SyncQueries.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The decisions of the database synchronisation that need no timer, socket or database:
// request shapes, what an answer means, the newest device time and the completion check.
class SyncRules
{
public:
    static constexpr int AbeLimit = 80;
    static constexpr int KerLimit = 170;

    // The newest "dateTime" ("yyyy-MM-dd HH:mm:ss") of a device result array, as
    // "dd/MM/yyyy HH:mm"; "" when no element holds a valid one.
    static QString getLastTimeShadow(const QJsonArray &results);
    // A ShadowDBTimeCheck value: the stored date against the newer valid device time.
    static int compareLastDate(const QString &storedDate, const QString &deviceTimeOD, const QString &deviceTimeOS);
    // Elements whose "display" is the boolean true.
    static int countDisplayTrue(const QJsonArray &results);
    // The elements of a device result array that are good measurements: a failed one (an
    // object of four keys or fewer) is no record of the device's database, so the completion
    // check neither counts it nor takes its time.
    static QJsonArray goodResults(const QJsonArray &results);

    enum Completion { Matched, MatchedByDate, LocalAhead, DeviceAhead };
    struct CompletionInput
    {
        int deviceTotal = 0;     // results of the device's current patient, both eyes
        int devicePatientId = 0; // the device's current patient
        int lastPatientId = 0;   // highest stored patient of the series
        int storedCount = 0;     // stored results of the device's current patient
        int shadowDBTime = 0;    // compareLastDate
    };
    static Completion completion(const CompletionInput &in);

    // A record id as the device sends it (32-bit unsigned, so wider than an int): a whole number
    // or a text holding one; anything else, or beyond 2^53, 0.
    static qint64 recordId(const QJsonValue &value);
    // The larger of `from` and every record's "id".
    static qint64 maxRecordId(const QJsonArray &records, qint64 from);
    // The records page rows of device records (patient log records).
    static QVariantList patientLogRecords(const QJsonArray &records, const QString &serialNumber, int resetIndex);

    // What identifies a refused device record among the results of a state report (see
    // DatabaseSync::refusedResults), read as far as it can be: a value missing or of another type
    // is left out.
    static QVariantMap refusedResultOf(const QJsonObject &record);
    // True when `item` of a state report's `eye` array ("OD" or "OS") of patient `patientId` is
    // one of `refused`: the same patient, time and refraction, and the same eye unless the
    // record's is none of the two.
    static bool isRefusedResult(const QJsonObject &item, const QString &eye, int patientId,
                                const QVariantList &refused);

    static QJsonObject recordsRequest(qint64 fromRecordId);
    // "databaseAbe" (aberrometry) or "databaseKer" (keratometry) for one stored result.
    static QJsonObject framesRequest(bool aberrometry, const PendingFrameEntry &entry, int offset);

    // False when the answer names another measurement than `entry` (keys it does not carry pass).
    static bool keysMatch(const QJsonObject &payload, const PendingFrameEntry &entry);
    // The payload as stored: the entry's keys where the answer lacks them, its results row id.
    static QJsonObject attributed(QJsonObject payload, const PendingFrameEntry &entry);

    // The pause before the next chunk of a phase: longer after every 25th accepted request.
    static int chunkPauseMs(int acceptedRequests);
};
