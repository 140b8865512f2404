#include "RecordStore.h"

#include "BusyRetry.h"
#include "DbConnection.h"
#include "FrameRows.h"
#include "LogCategories.h"
#include "NativeStatement.h"
#include "ResultRowBuilder.h"

#include <QJsonArray>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <optional>

namespace {

using Kind = FrameRows::Kind;

// A row imported from a legacy database has no device result id (0). When the device still
// holds that result, its record takes the imported row over instead of adding a second one:
// same device series, patient, eye, measurement number and date-time to the minute.
BusyRetry::Attempt adoptImportedRow(DbConnection &conn, const QJsonObject &record, const QString &serialNumber,
                                    int resetIndex, qint64 deviceResultId, qint64 *rowId)
{
    *rowId = -1;
    const QString datetime = record.value(QLatin1String("datetime")).toString();
    const QJsonValue eye = record.value(QLatin1String("eye"));
    if (deviceResultId <= 0 || datetime.isEmpty() || !eye.isString())
        return {};
    QSqlError prepareError;
    QSqlQuery *cached = conn.cachedQuery(
        QStringLiteral("SELECT id FROM results WHERE device_serial_number = :sn AND reset_index = :ridx AND "
                       "device_result_id = 0 AND patient_id = :pid AND TRIM(eye) = :eye AND "
                       "measurement_number = :mn AND substr(datetime, 1, 16) = substr(:dt, 1, 16) "
                       "ORDER BY id LIMIT 1"),
        &prepareError);
    if (!cached)
        return BusyRetry::failure(prepareError, QString());
    QSqlQuery &find = *cached;
    find.bindValue(QStringLiteral(":sn"), serialNumber);
    find.bindValue(QStringLiteral(":ridx"), resetIndex);
    find.bindValue(QStringLiteral(":pid"), FrameRows::intOf(record.value(QLatin1String("patient_id")), 0));
    find.bindValue(QStringLiteral(":eye"), eye.toString().trimmed());
    find.bindValue(QStringLiteral(":mn"), FrameRows::intOf(record.value(QLatin1String("measurement_number")), 0));
    find.bindValue(QStringLiteral(":dt"), datetime);
    if (!find.exec())
        return BusyRetry::failure(find.lastError(), QString());
    if (!find.next()) {
        find.finish();
        return {};
    }
    const qint64 id = find.value(0).toLongLong();
    find.finish();
    // The expected frame counts come from the record, as for a row it inserts.
    const BoundStatement insert = ResultRowBuilder::buildResultsInsert(record, serialNumber, resetIndex);
    const QStringList columns = ResultRowBuilder::resultsInsertColumns().split(QLatin1Char(','));
    QSqlQuery adopt(conn.db());
    adopt.prepare(QStringLiteral("UPDATE results SET device_result_id = :drid, "
                                 "expected_abe_count = COALESCE(expected_abe_count, :abe), "
                                 "expected_ker_count = COALESCE(expected_ker_count, :ker) WHERE id = :id"));
    adopt.bindValue(QStringLiteral(":drid"), deviceResultId);
    adopt.bindValue(QStringLiteral(":abe"), insert.values.value(columns.indexOf(QStringLiteral("expected_abe_count"))));
    adopt.bindValue(QStringLiteral(":ker"), insert.values.value(columns.indexOf(QStringLiteral("expected_ker_count"))));
    adopt.bindValue(QStringLiteral(":id"), id);
    if (!adopt.exec())
        return BusyRetry::failure(adopt.lastError(), QString());
    *rowId = id;
    return {};
}

// Binds a value as Qt's SQLite driver binds it; false for a type this does not cover.
bool bindAsQt(sqlite3_stmt *stmt, int position, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(stmt, position) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
        return sqlite3_bind_int(stmt, position, value.toInt()) == SQLITE_OK;
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, position, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, position, value.toDouble()) == SQLITE_OK;
    case QMetaType::QString: {
        const QString text = value.toString();
        return sqlite3_bind_text16(stmt, position, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    default:
        return false;
    }
}

QSqlError stepError(sqlite3 *handle, int code, const char *what)
{
    return QSqlError(QLatin1String(what), QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(handle))),
                     QSqlError::ConnectionError, QString::number(code));
}

// The new results row of a record, inserted on the SQLite connection itself: Qt's binding of the
// 64 values cost a copy several times SQLite's own work for the row. True when it was stored
// (its id in *rowId); false with *error on a failure, and false with `handled` false when the
// statement or a value's type is left to Qt.
bool insertNative(DbConnection &conn, const BoundStatement &insert, qint64 *rowId, bool *handled, QSqlError *error)
{
    *handled = false;
    sqlite3 *handle = NativeStatement::handleOf(conn.db());
    if (!handle)
        return false;
    int rc = SQLITE_OK;
    sqlite3_stmt *stmt = conn.cachedStatement(insert.statement.toUtf8(), &rc);
    if (!stmt)
        return false; // Qt's own preparation says why
    for (int i = 0; i < insert.values.size(); ++i) {
        if (!bindAsQt(stmt, i + 1, insert.values.at(i))) {
            sqlite3_clear_bindings(stmt);
            return false;
        }
    }
    *handled = true;
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        rc = sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        *error = stepError(handle, rc, "Unable to fetch row");
        return false;
    }
    *rowId = sqlite3_last_insert_rowid(handle);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return true;
}

// Rolls back what an attempt left open on a connection that outlives it.
struct RollbackGuard
{
    DbConnection &conn;
    ~RollbackGuard() { conn.rollback(); }
};

BusyRetry::Attempt storeOnce(DbConnection *held, const QString &basePath, const QJsonArray &records,
                             const QString &serialNumber, int resetIndex)
{
    std::optional<DbConnection> own;
    if (!held)
        own.emplace(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB"),
                    DbConnection::BulkPragmas);
    DbConnection &conn = held ? *held : *own;
    if (!conn.open())
        return BusyRetry::failure(conn.lastSqlError(), QString());
    if (!conn.begin())
        return BusyRetry::failure(conn.lastSqlError(), QStringLiteral("Failed to start database transaction"));
    const RollbackGuard guard{conn};
    QSqlDatabase db = conn.db();

    // Prepared once per connection: one packet holds one record, and a copy stores thousands.
    QSqlError prepareError;
    QSqlQuery *cachedLookup =
        conn.cachedQuery(QStringLiteral("SELECT id FROM results WHERE device_serial_number = :sn AND reset_index = "
                                        ":ridx AND device_result_id = :drid LIMIT 1"),
                         &prepareError);
    if (!cachedLookup)
        return BusyRetry::failure(prepareError, QString());
    QSqlQuery &lookup = *cachedLookup;
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        const int patientId = FrameRows::intOf(record.value(QLatin1String("patient_id")), 0);
        const QJsonValue eyeValue = record.value(QLatin1String("eye"));
        const QString eye = eyeValue.isString() ? eyeValue.toString() : QString();
        const int measurementNumber = FrameRows::intOf(record.value(QLatin1String("measurement_number")), 0);
        // 32-bit unsigned on the device: an int would clamp two ids onto one.
        const qint64 deviceResultId = ResultRowBuilder::recordIdOf(record.value(QLatin1String("id")));

        lookup.bindValue(QStringLiteral(":sn"), serialNumber);
        lookup.bindValue(QStringLiteral(":ridx"), resetIndex);
        lookup.bindValue(QStringLiteral(":drid"), deviceResultId);
        if (!lookup.exec())
            return BusyRetry::failure(lookup.lastError(), QString());
        qint64 rowId = lookup.next() ? lookup.value(0).toLongLong() : -1;
        lookup.finish();

        if (rowId < 0) {
            const BusyRetry::Attempt adopted =
                adoptImportedRow(conn, record, serialNumber, resetIndex, deviceResultId, &rowId);
            if (!adopted.status.isEmpty())
                return adopted;
        }
        if (rowId < 0) {
            const BoundStatement insert = ResultRowBuilder::buildResultsInsert(record, serialNumber, resetIndex);
            bool handled = false;
            QSqlError insertError;
            if (!insertNative(conn, insert, &rowId, &handled, &insertError) && handled)
                return BusyRetry::failure(insertError, QString());
            if (!handled) {
                QSqlQuery *q = conn.cachedQuery(insert.statement, &prepareError);
                if (!q)
                    return BusyRetry::failure(prepareError, QString());
                // Every position is bound again: nothing of the previous record stays.
                for (int i = 0; i < insert.values.size(); ++i)
                    q->bindValue(i, insert.values.at(i));
                if (!q->exec())
                    return BusyRetry::failure(q->lastError(), QString());
                rowId = q->lastInsertId().toLongLong();
            }
        }

        // A record re-sent without frames (a header after a reconnect) keeps what was fetched.
        for (Kind kind : {Kind::Aberrometry, Kind::Keratometry}) {
            const QJsonArray frames = record.value(FrameRows::arrayKey(kind)).toArray();
            if (frames.isEmpty())
                continue;
            QSqlQuery del(db);
            del.prepare(QStringLiteral("DELETE FROM %1 WHERE results_id = :rid").arg(FrameRows::table(kind)));
            del.bindValue(QStringLiteral(":rid"), rowId);
            if (!del.exec())
                return BusyRetry::failure(del.lastError(), QString());
            QSqlError error;
            if (!FrameRows::insertAll(conn, kind, frames, patientId, eye, measurementNumber, rowId, &error))
                return BusyRetry::failure(error, QString());
        }
    }
    lookup.finish();
    if (!conn.commit())
        return BusyRetry::failure(conn.lastSqlError(), QStringLiteral("Failed to commit database transaction"));
    return {};
}

} // namespace

QString RecordStore::save(const QString &basePath, const QJsonObject &packet, const QString &serialNumber,
                          int resetIndex)
{
    return save(nullptr, basePath, packet, serialNumber, resetIndex);
}

QString RecordStore::save(DbConnection *conn, const QString &basePath, const QJsonObject &packet,
                          const QString &serialNumber, int resetIndex)
{
    // A record that is not what its columns hold is never stored as a measurement.
    QJsonArray records;
    for (const QJsonValue &value : packet.value(QLatin1String("database")).toArray()) {
        const QString why = value.isObject() ? ResultRowBuilder::refusalOf(value.toObject())
                                             : QStringLiteral("the record is not an object");
        if (why.isEmpty()) {
            records.append(value);
            continue;
        }
        const QString id = value.toObject().value(QLatin1String("id")).toVariant().toString();
        qCWarning(lcDb).noquote() << "Device record" << (id.isEmpty() ? QStringLiteral("without id") : id.left(32))
                                  << "of" << serialNumber << "not stored:" << why;
    }
    if (records.isEmpty())
        return QString();
    return BusyRetry::run([&] { return storeOnce(conn, basePath, records, serialNumber, resetIndex); });
}
