/*
 * Finds the results row that a chunk of frames belongs to and replaces stored frames with the
 * chunk's, inside one transaction. save() takes the key fields from the JSON and hands BusyRetry a
 * lambda around storeOnce(), which covers everything from opening the connection to the commit, so
 * an attempt can start again from the beginning. The order matters: look up the row, delete what
 * is being replaced, insert, count, commit. With a raw SQLite handle the lookup by id, the deletes
 * and the counts run on statements cached by the connection; without one they go through
 * QSqlQuery.
 */
#include "FrameStore.h"

#include "BusyRetry.h"
#include "DbConnection.h"
#include "FrameRows.h"
#include "NativeStatement.h"

#include <QJsonArray>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <initializer_list>
#include <optional>

namespace {

using Kind = FrameRows::Kind;

const QString MissingKeys = QStringLiteral("missing measurement key fields");
const QString NotFound = QStringLiteral("processFrameData: result not found");
const QString Ambiguous = QStringLiteral("processFrameData: ambiguous measurement key");

// Identifies a measurement when no results id is given. The defaults are invalid on purpose: a
// field that was not filled in makes valid() false, while 0 is accepted for both numbers.
struct Key
{
    int patientId = -1;
    QString eye;
    int measurementNumber = -1;
    bool valid() const { return patientId >= 0 && !eye.isEmpty() && measurementNumber >= 0; }
};

// The number of rows matched (0, 1 or 2 meaning "more than one"), the id when exactly one.
struct Match
{
    int count = 0;
    qint64 id = -1;
    bool failed = false;
    QSqlError error;
};

// Runs a prepared query whose first column is an id. Callers must test failed before count,
// because a driver error also leaves count at 0, which would read as "not found".
Match match(QSqlQuery &q)
{
    Match m;
    if (!q.exec()) {
        m.failed = true;
        m.error = q.lastError();
        return m;
    }
    while (q.next() && m.count < 2) {
        m.id = q.value(0).toLongLong();
        ++m.count;
    }
    // Resets the SELECT, so that it does not stay active while the same connection goes on to
    // delete, insert and commit.
    q.finish();
    return m;
}

// The column name is inserted into the text because SQL cannot bind identifiers; the callers pass
// fixed names. LIMIT 2 is enough to tell one match from several. TRIM(eye) pairs with the trimming
// in save(), so a stored "OD " still matches "OD".
Match findByKey(QSqlDatabase db, const QString &keyColumn, const Key &key, const QString &serialNumber, int resetIndex)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id FROM results WHERE device_serial_number = :sn AND reset_index = :ridx AND "
                             "%1 = :pid AND TRIM(eye) = :eye AND measurement_number = :mn LIMIT 2")
                  .arg(keyColumn));
    q.bindValue(QStringLiteral(":sn"), serialNumber);
    q.bindValue(QStringLiteral(":ridx"), resetIndex);
    q.bindValue(QStringLiteral(":pid"), key.patientId);
    q.bindValue(QStringLiteral(":eye"), key.eye);
    q.bindValue(QStringLiteral(":mn"), key.measurementNumber);
    return match(q);
}

// A cached statement of conn run with integer bindings; the first column of up to `keep` rows in
// *values and the number of rows in *rows (counting stops at `keep`).
bool runCached(DbConnection &conn, const char *sql, std::initializer_list<qint64> binds, QSqlError *error,
               qint64 *values = nullptr, int keep = 0, int *rows = nullptr)
{
    int rc = SQLITE_OK;
    // fromRawData wraps the text without copying it, so the characters must stay alive; the
    // callers pass string literals, which do.
    sqlite3_stmt *stmt = conn.cachedStatement(QByteArray::fromRawData(sql, qsizetype(qstrlen(sql))), &rc);
    sqlite3 *handle = NativeStatement::handleOf(conn.db());
    const auto failed = [&](int code, const char *what) {
        *error = QSqlError(QLatin1String(what), QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(handle))),
                           QSqlError::ConnectionError, QString::number(code));
        return false;
    };
    if (!stmt)
        return failed(rc, "Unable to execute statement");
    // SQLite numbers its parameters from 1.
    int pos = 1;
    for (qint64 v : binds)
        sqlite3_bind_int64(stmt, pos++, v);
    int count = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (count < keep)
            values[count] = sqlite3_column_int64(stmt, 0);
        // With keep 0, as in the deletes, the loop runs on to SQLITE_DONE. With keep 1, as in the
        // counts, it stops after one row with rc still SQLITE_ROW, which the check below accepts
        // as success.
        if (++count >= keep && keep > 0)
            break;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // sqlite3_reset returns the failed step's error code again and readies the cached
        // statement for its next use.
        rc = sqlite3_reset(stmt);
        return failed(rc, "Unable to fetch row");
    }
    // A statement left in mid-row would stay active after this call and hold its read open.
    sqlite3_reset(stmt);
    if (rows)
        *rows = count;
    return true;
}

// Rolls back what an attempt left open on a connection that outlives it.
struct RollbackGuard
{
    DbConnection &conn;
    ~RollbackGuard() { conn.rollback(); }
};

// One complete attempt. A held connection belongs to the caller and survives the call; without one
// the attempt creates its own, which goes away on return.
BusyRetry::Attempt storeOnce(DbConnection *held, const QString &basePath, const FrameChunk &chunk, const Key &key,
                             const QString &serialNumber, int resetIndex, int frameOffset, int resultsId,
                             FrameCounts *counts)
{
    std::optional<DbConnection> own;
    if (!held)
        own.emplace(DbConnection::patientDatabaseFile(basePath), QStringLiteral("frameDB"), DbConnection::BulkPragmas);
    DbConnection &conn = held ? *held : *own;
    if (!conn.open())
        return BusyRetry::failure(conn.lastSqlError(), QString());
    if (!conn.begin())
        return BusyRetry::failure(conn.lastSqlError(), QStringLiteral("processFrameData: failed to start transaction"));
    // Declared after own, so it is destroyed first and the rollback still has a live connection.
    // It covers each return below, and therefore must not exist before begin() has succeeded.
    const RollbackGuard guard{conn};
    QSqlDatabase db = conn.db();

    const bool native = NativeStatement::handleOf(db) != nullptr;
    Match found;
    if (resultsId >= 1 && native) {
        qint64 ids[2] = {-1, -1};
        if (!runCached(conn, "SELECT id FROM results WHERE id = ?", {resultsId}, &found.error, ids, 2, &found.count))
            found.failed = true;
        // The last id kept: one row gives ids[0], no row gives -1.
        found.id = found.count > 0 ? ids[found.count - 1] : -1;
    } else if (resultsId >= 1) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT id FROM results WHERE id = :rid"));
        q.bindValue(QStringLiteral(":rid"), resultsId);
        found = match(q);
    } else {
        // Two rows under patient_id stay ambiguous; the other column is tried only when nothing
        // matched.
        found = findByKey(db, QStringLiteral("patient_id"), key, serialNumber, resetIndex);
        // The device may send its result id in "patient_id".
        if (!found.failed && found.count == 0)
            found = findByKey(db, QStringLiteral("device_result_id"), key, serialNumber, resetIndex);
    }
    if (found.failed)
        return BusyRetry::failure(found.error, QString());
    if (found.count == 0)
        return {NotFound, false};
    if (found.count > 1)
        return {Ambiguous, false};

    // A kind with no frames in the chunk is skipped before its delete, so a chunk at offset 0
    // holding only aberrometry frames leaves the stored keratometry rows alone.
    for (Kind kind : {Kind::Aberrometry, Kind::Keratometry}) {
        const QList<FrameChunk::Row> &frames = chunk.rows(FrameRows::chunkKind(kind));
        if (frames.isEmpty())
            continue;
        const bool abe = kind == Kind::Aberrometry;
        if (frameOffset == 0 && native) {
            QSqlError error;
            if (!runCached(conn,
                           abe ? "DELETE FROM aberrometry_db WHERE results_id = ?"
                               : "DELETE FROM keratometry_db WHERE results_id = ?",
                           {found.id}, &error))
                return BusyRetry::failure(error, QString());
        } else if (frameOffset == 0) {
            QSqlQuery del(db);
            del.prepare(QStringLiteral("DELETE FROM %1 WHERE results_id = :rid").arg(FrameRows::table(kind)));
            del.bindValue(QStringLiteral(":rid"), found.id);
            if (!del.exec())
                return BusyRetry::failure(del.lastError(), QString());
        } else {
            // A chunk delivered again replaces its own frame numbers instead of duplicating them.
            QSet<int> numbers;
            // The set drops repeats: frames numbered 5, 5 and 6 lead to two deletes. They all run
            // before the insert, so no row of this chunk is removed again.
            for (const FrameChunk::Row &frame : frames) {
                if (frame.numbered)
                    numbers.insert(frame.nframe);
            }
            if (native) {
                QSqlError error;
                for (int n : numbers) {
                    if (!runCached(conn,
                                   abe ? "DELETE FROM aberrometry_db WHERE results_id = ? AND nframe = ?"
                                       : "DELETE FROM keratometry_db WHERE results_id = ? AND nframe = ?",
                                   {found.id, n}, &error))
                        return BusyRetry::failure(error, QString());
                }
                // These numbers are deleted already; emptying the set turns the QSqlQuery path
                // below into a no-op.
                numbers.clear();
            }
            QSqlQuery del(db);
            if (!numbers.isEmpty())
                del.prepare(QStringLiteral("DELETE FROM %1 WHERE results_id = :rid AND nframe = :nframe")
                                .arg(FrameRows::table(kind)));
            for (int n : numbers) {
                del.bindValue(QStringLiteral(":rid"), found.id);
                del.bindValue(QStringLiteral(":nframe"), n);
                if (!del.exec())
                    return BusyRetry::failure(del.lastError(), QString());
            }
        }
        QSqlError error;
        // Rows are linked by found.id, the local id, whichever way the result was found.
        if (!FrameRows::insertAll(conn, kind, frames, key.patientId, key.eye, key.measurementNumber, found.id, &error))
            return BusyRetry::failure(error, QString());
    }
    // Counted after the inserts and before the commit, so the totals include this chunk. They hold
    // for the caller only if the commit then succeeds.
    if (counts && native) {
        QSqlError error;
        qint64 abe = 0, ker = 0;
        int rows = 0;
        if (!runCached(conn, "SELECT COUNT(*) FROM aberrometry_db WHERE results_id = ?", {found.id}, &error, &abe, 1,
                       &rows) ||
            !runCached(conn, "SELECT COUNT(*) FROM keratometry_db WHERE results_id = ?", {found.id}, &error, &ker, 1,
                       &rows))
            return BusyRetry::failure(error, QString());
        counts->abe = int(abe);
        counts->ker = int(ker);
    } else if (counts) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM aberrometry_db WHERE results_id = ?), "
                                 "(SELECT COUNT(*) FROM keratometry_db WHERE results_id = ?)"));
        q.addBindValue(found.id);
        q.addBindValue(found.id);
        if (!q.exec() || !q.next())
            return BusyRetry::failure(q.lastError(), QString());
        counts->abe = q.value(0).toInt();
        counts->ker = q.value(1).toInt();
    }
    if (!conn.commit())
        return BusyRetry::failure(conn.lastSqlError(), QString());
    return {};
}

} // namespace

// Takes the frames from the same JSON as the key, with no held connection and no counts.
QString FrameStore::save(const QString &basePath, const QJsonObject &chunk, const QString &serialNumber, int resetIndex,
                         int frameOffset, int resultsId)
{
    return save(nullptr, basePath, chunk, FrameChunk::fromPayload(chunk), serialNumber, resetIndex, frameOffset,
                resultsId, nullptr);
}

QString FrameStore::save(DbConnection *conn, const QString &basePath, const QJsonObject &chunk,
                         const FrameChunk &frames, const QString &serialNumber, int resetIndex, int frameOffset,
                         int resultsId, FrameCounts *counts)
{
    Key key;
    key.patientId = FrameRows::intOf(chunk.value(QLatin1String("patient_id")), -1);
    const QJsonValue eye = chunk.value(QLatin1String("eye"));
    // A missing, non-string or blank eye becomes empty, which makes the key invalid.
    key.eye = eye.isString() ? eye.toString().trimmed() : QString();
    key.measurementNumber = FrameRows::intOf(chunk.value(QLatin1String("measurement_number")), -1);
    // An id passed as argument wins over the payload's; values below 1 mean that none was given.
    if (resultsId < 1)
        resultsId = FrameRows::intOf(chunk.value(QLatin1String("results_id")), -1);
    // Either one is enough: results_id 12 without an eye goes on, while a payload with neither
    // ends here, before storeOnce() runs.
    if (resultsId < 1 && !key.valid())
        return MissingKeys;
    return BusyRetry::run([&] {
        return storeOnce(conn, basePath, frames, key, serialNumber, resetIndex, frameOffset, resultsId, counts);
    });
}
