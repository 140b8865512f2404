/*
 * Answers, with one SELECT per call on a connection opened for that call, where copying from a
 * device resumes and which stored results still need frames. Device record and patient ids are
 * compared only within one serial number and reset index. The condition for missing frames is
 * built once as SQL text and embedded both in the list of pending entries and in their count over
 * all devices. The list then applies the same default rule again in C++, to the expected counts it
 * hands out.
 */
#include "SyncQueries.h"

#include "DbConnection.h"
#include "StoredDateTime.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

int SyncQueries::getConnectedResetIndex(const QString &basePath, const QString &serialNumber)
{
    // Returns before the database is opened. The 0 given here is also what a device without stored
    // results gets, so a caller cannot tell the two apart.
    if (serialNumber.isEmpty())
        return 0;
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_resetIdx"));
    if (!conn.open())
        return 0;
    QSqlQuery q(conn.db());
    // Descending order with one row gives the highest index stored: rows under 0, 1 and 2 give 2.
    q.prepare(QStringLiteral("SELECT reset_index FROM results WHERE device_serial_number = ? ORDER BY reset_index "
                             "DESC LIMIT 1"));
    q.addBindValue(serialNumber);
    if (!q.exec() || !q.next())
        return 0;
    return q.value(0).toInt();
}

LastIds SyncQueries::getLastIds(const QString &basePath, const QString &serialNumber, int resetIndex)
{
    LastIds ids;
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_lastId"),
                      DbConnection::BulkPragmas);
    if (!conn.open())
        return ids;
    QSqlQuery q(conn.db());
    // An aggregate without GROUP BY yields one row even when nothing matches; its NULLs then read
    // as 0. The two maxima are independent and may come from different rows: records 10 of patient
    // 3 and 12 of patient 1 give 12 and 3.
    q.prepare(QStringLiteral("SELECT MAX(device_result_id), MAX(patient_id) FROM results WHERE device_serial_number = "
                             ":sn AND reset_index = :ridx"));
    q.bindValue(QStringLiteral(":sn"), serialNumber);
    q.bindValue(QStringLiteral(":ridx"), resetIndex);
    if (!q.exec() || !q.next())
        return ids;
    // Read as 64 bits because a record id above 2147483647 does not fit an int.
    ids.lastResultId = q.value(0).toLongLong();
    ids.lastPatientId = q.value(1).toInt();
    return ids;
}

QList<int> SyncQueries::patientsCopiedAgain(const QString &basePath, const QString &serialNumber, int resetIndex,
                                            const QList<int> &deleted)
{
    QList<int> out;
    if (serialNumber.isEmpty() || deleted.isEmpty())
        return out;
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_copiedAgain"));
    if (!conn.open())
        return out;
    QSqlQuery q(conn.db());
    q.setForwardOnly(true);
    // Grouping leaves one row per patient with its newest record, which is all the comparison
    // below needs.
    q.prepare(QStringLiteral("SELECT patient_id, MAX(device_result_id) FROM results WHERE device_serial_number = :sn "
                             "AND reset_index = :ridx GROUP BY patient_id"));
    q.bindValue(QStringLiteral(":sn"), serialNumber);
    q.bindValue(QStringLiteral(":ridx"), resetIndex);
    if (!q.exec())
        return out;
    const QSet<int> gone(deleted.cbegin(), deleted.cend());
    QMap<int, qint64> newestDeleted;
    // Stays 0 when no patient is kept, so each deleted patient with a record id above 0 is then
    // reported.
    qint64 newestKept = 0;
    while (q.next()) {
        const int patient = q.value(0).toInt();
        const qint64 newest = q.value(1).toLongLong();
        if (gone.contains(patient))
            newestDeleted.insert(patient, newest);
        else
            newestKept = std::max(newestKept, newest);
    }
    // Compared only after the loop, since a later row can still raise newestKept. With newest
    // records 10, 15 and 12 for patients 1, 2 and 3, deleting 1 and 2 keeps 12, so only patient 2
    // is listed. The map's key order makes the list ascending, and a deleted id without stored
    // rows does not appear.
    for (auto it = newestDeleted.cbegin(); it != newestDeleted.cend(); ++it)
        if (it.value() > newestKept)
            out << it.key();
    return out;
}

int SyncQueries::countPatientMeasurements(const QString &basePath, int patientId, const QString &serialNumber,
                                          int resetIndex)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB"));
    if (!conn.open())
        return 0;
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM results WHERE patient_id = ? AND device_serial_number = ? AND reset_index = ?"));
    // The placeholders are positional, so the values must be bound in the order the statement
    // names them.
    q.addBindValue(patientId);
    q.addBindValue(serialNumber);
    q.addBindValue(resetIndex);
    if (!q.exec() || !q.next())
        return 0;
    return q.value(0).toInt();
}

QString SyncQueries::getLastMeasurementDateTime(const QString &basePath, int patientId, const QString &serialNumber,
                                                int resetIndex)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB"));
    if (!conn.open())
        return QString();
    QSqlQuery q(conn.db());
    // Sorted by the rearranged key because the stored text starts with the day: as plain text
    // "31/12/2024" would sort above "02/01/2025". The text returned is the stored one, not the
    // key.
    q.prepare(QStringLiteral("SELECT datetime FROM results WHERE patient_id = ? AND device_serial_number = ? AND "
                             "reset_index = ? AND datetime IS NOT NULL ORDER BY %1 DESC LIMIT 1")
                  .arg(StoredDateTime::sqlKey(QStringLiteral("datetime"))));
    q.addBindValue(patientId);
    q.addBindValue(serialNumber);
    q.addBindValue(resetIndex);
    if (!q.exec() || !q.next())
        return QString();
    return q.value(0).toString();
}

QString SyncQueries::framesPendingSql()
{
    // Template for one kind of frame: %1 is the expected-count column, %2 the stored-count
    // subquery, %3 the default. The two-string arg() call fills %1 and %2, the number then fills
    // %3. With 80 as default, NULL expected and 0 stored is pending (80 > 0), NULL with 5 stored
    // is not (0 > 5), and 80 with 60 stored is.
    const QString kind = QStringLiteral("((CASE WHEN COALESCE(r.%1, 0) <= 0 AND %2 = 0 THEN %3 ELSE COALESCE(r.%1, 0) "
                                        "END) > %2)");
    const QString abe = kind.arg(QStringLiteral("expected_abe_count"),
                                 QStringLiteral("(SELECT COUNT(*) FROM aberrometry_db a WHERE a.results_id = r.id)"))
                            .arg(DefaultAbeFrames);
    const QString ker = kind.arg(QStringLiteral("expected_ker_count"),
                                 QStringLiteral("(SELECT COUNT(*) FROM keratometry_db k WHERE k.results_id = r.id)"))
                            .arg(DefaultKerFrames);
    // The outer parentheses keep the OR together where callers put the condition after an AND;
    // without them the other filters would bind to the first kind only.
    return QStringLiteral("(%1 OR %2)").arg(abe, ker);
}

// A row already marked uploaded is left out even when frames are missing. The default afterId of 0
// lets every positive row id through.
QList<PendingFrameEntry> SyncQueries::pendingFrameEntries(const QString &basePath, const QString &serialNumber,
                                                          int resetIndex, int afterId)
{
    QList<PendingFrameEntry> entries;
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("pendingFrames"),
                      DbConnection::BulkPragmas);
    if (!conn.open())
        return entries;
    QSqlQuery q(conn.db());
    // The upload reader excludes rows by the same condition: both always agree on what is pending.
    q.prepare(QStringLiteral(
                  "SELECT r.patient_id, r.eye, r.measurement_number, r.expected_abe_count, r.expected_ker_count, r.id, "
                  "(SELECT COUNT(*) FROM aberrometry_db a WHERE a.results_id = r.id), "
                  "(SELECT COUNT(*) FROM keratometry_db k WHERE k.results_id = r.id) "
                  "FROM results r WHERE r.device_serial_number = :sn AND r.reset_index = :ridx AND r.uploaded = 0 "
                  "AND r.id > :after AND %1 "
                  "ORDER BY r.patient_id ASC, r.eye ASC, r.measurement_number ASC, r.device_result_id ASC")
                  .arg(framesPendingSql()));
    q.bindValue(QStringLiteral(":sn"), serialNumber);
    q.bindValue(QStringLiteral(":ridx"), resetIndex);
    q.bindValue(QStringLiteral(":after"), afterId);
    if (!q.exec())
        return entries;
    while (q.next()) {
        PendingFrameEntry e;
        e.patientId = q.value(0).toInt();
        e.eye = q.value(1).toString().trimmed();
        e.measurementNumber = q.value(2).toInt();
        e.expectedAbe = q.value(3).toInt(); // NULL reads 0
        e.expectedKer = q.value(4).toInt();
        e.resultsId = q.value(5).toInt();
        e.storedAbe = q.value(6).toInt();
        e.storedKer = q.value(7).toInt();
        // Nothing announced and nothing stored: expect a full page of the kind.
        if (e.expectedAbe <= 0 && e.storedAbe == 0)
            e.expectedAbe = DefaultAbeFrames;
        // Must mirror the CASE in framesPendingSql, or a row could be selected as pending yet
        // carry an expected count of 0. One kind may already be complete here, as a row is
        // selected when either lacks frames.
        if (e.expectedKer <= 0 && e.storedKer == 0)
            e.expectedKer = DefaultKerFrames;
        entries << e;
    }
    return entries;
}

// The table needs the alias r in this statement too, because the embedded condition refers to its
// columns through it.
int SyncQueries::resultsLackingFrames(const QString &basePath)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("lackingFrames"),
                      DbConnection::ReadOnly);
    if (!conn.open())
        return 0;
    QSqlQuery q(conn.db());
    // The rows pendingFrameEntries gives, of every device series.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM results r WHERE r.uploaded = 0 AND %1").arg(framesPendingSql())) ||
        !q.next())
        return 0;
    return q.value(0).toInt();
}

int SyncQueries::lastResultsRowId(const QString &basePath, const QString &serialNumber, int resetIndex)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("lastResultsRow"),
                      DbConnection::BulkPragmas);
    if (!conn.open())
        return 0;
    QSqlQuery q(conn.db());
    // MAX gives NULL when the device has no rows, which reads as 0. The id is the local row id
    // that pendingFrameEntries compares with afterId, not the device's record id.
    q.prepare(QStringLiteral("SELECT MAX(id) FROM results WHERE device_serial_number = :sn AND reset_index = :ridx"));
    q.bindValue(QStringLiteral(":sn"), serialNumber);
    q.bindValue(QStringLiteral(":ridx"), resetIndex);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

FrameCounts SyncQueries::storedFrameCounts(const QString &basePath, int resultsId)
{
    FrameCounts counts;
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("frameCounts"),
                      DbConnection::BulkPragmas);
    // The id is tested first, so an unset one, such as the -1 a PendingFrameEntry starts with,
    // does not open the database.
    if (resultsId <= 0 || !conn.open())
        return counts;
    QSqlQuery q(conn.db());
    // Two separate subqueries, since joining both frame tables would multiply the rows: 80 and 170
    // frames would count as 13600. Each has its own placeholder, hence the id bound twice.
    q.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM aberrometry_db WHERE results_id = ?), "
                             "(SELECT COUNT(*) FROM keratometry_db WHERE results_id = ?)"));
    q.addBindValue(resultsId);
    q.addBindValue(resultsId);
    if (!q.exec() || !q.next())
        return counts;
    counts.abe = q.value(0).toInt();
    counts.ker = q.value(1).toInt();
    return counts;
}
