#include "RecordStore.h"

#include "BusyRetry.h"
#include "DbConnection.h"
#include "FrameRows.h"
#include "ResultRowBuilder.h"

#include <QJsonArray>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace {

using Kind = FrameRows::Kind;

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

    QSqlQuery lookup(db);
    lookup.prepare(QStringLiteral("SELECT id FROM results WHERE device_serial_number = :sn AND reset_index = :ridx AND "
                                  "device_result_id = :drid LIMIT 1"));
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        const int patientId = FrameRows::intOf(record.value(QLatin1String("patient_id")), 0);
        const QJsonValue eyeValue = record.value(QLatin1String("eye"));
        const QString eye = eyeValue.isString() ? eyeValue.toString() : QString();
        const int measurementNumber = FrameRows::intOf(record.value(QLatin1String("measurement_number")), 0);
        const int deviceResultId = FrameRows::intOf(record.value(QLatin1String("id")), 0);

        lookup.bindValue(QStringLiteral(":sn"), serialNumber);
        lookup.bindValue(QStringLiteral(":ridx"), resetIndex);
        lookup.bindValue(QStringLiteral(":drid"), deviceResultId);
        if (!lookup.exec())
            return BusyRetry::failure(lookup.lastError(), QString());
        qint64 rowId = lookup.next() ? lookup.value(0).toLongLong() : -1;
        lookup.finish();

        if (rowId < 0) {
            const BoundStatement insert = ResultRowBuilder::buildResultsInsert(record, serialNumber, resetIndex);
            QSqlQuery q(db);
            q.prepare(insert.statement);
            for (const QVariant &v : insert.values)
                q.addBindValue(v);
            if (!q.exec())
                return BusyRetry::failure(q.lastError(), QString());
            rowId = q.lastInsertId().toLongLong();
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
            if (!FrameRows::insertAll(db, kind, frames, patientId, eye, measurementNumber, rowId, &error))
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
    const QJsonArray records = packet.value(QLatin1String("database")).toArray();
    if (records.isEmpty())
        return QString();
    return BusyRetry::run([&] { return storeOnce(conn, basePath, records, serialNumber, resetIndex); });
}
