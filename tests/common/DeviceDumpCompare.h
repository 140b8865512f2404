#pragma once

#include "DbConnection.h"
#include "ResultRowBuilder.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

// The local patient database against the simulator's dump of its data set: every device result
// stored once, value by value, with every frame the device holds.
namespace DeviceDumpCompare {

// Every row of a table, or the reason it could not be read.
inline QList<QVariantMap> tableRows(DbConnection &conn, const char *table, QString *error)
{
    QList<QVariantMap> out;
    QSqlQuery q(conn.db());
    if (!q.exec(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)))) {
        *error = QStringLiteral("%1 not read: %2").arg(QLatin1String(table), q.lastError().text());
        return out;
    }
    while (q.next()) {
        QVariantMap row;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i), r.value(i));
        out << row;
    }
    return out;
}

// Rows of a frame table by results row and frame number.
inline QMap<int, QMap<int, QVariantMap>> byResultAndFrame(const QList<QVariantMap> &rows)
{
    QMap<int, QMap<int, QVariantMap>> out;
    for (const QVariantMap &row : rows)
        out[row.value("results_id").toInt()].insert(row.value("nframe").toInt(), row);
    return out;
}

inline bool sameValue(const QJsonValue &device, const QVariant &stored, const QString &key, bool recordColumn = false)
{
    if (device.isDouble()) {
        const double d = key == QLatin1String("angle") ? std::trunc(device.toDouble()) : device.toDouble();
        auto near = [&](double a) {
            return std::fabs(a - stored.toDouble()) <= 1e-9 * std::max(1.0, std::fabs(a));
        };
        // Result columns are stored rounded (six significant digits or six decimals).
        return near(d) || (recordColumn &&
                           (near(ResultRowBuilder::roundSignificant6(d)) || near(ResultRowBuilder::roundDecimals6(d))));
    }
    if (device.isString())
        return device.toString().trimmed() == stored.toString().trimmed();
    return true; // booleans and nulls: the store's own conversions
}

// Every mismatch between the device's data set and the local database, as text.
inline QStringList compareWithDevice(const QJsonObject &dataSet, const QString &patientsDir)
{
    QStringList problems;
    const QString serial = dataSet.value("serialNumber").toString();
    const int reset = dataSet.value("resetIndex").toInt();
    DbConnection conn(DbConnection::patientDatabaseFile(patientsDir), "e2eCompare");
    if (!conn.open())
        return {QStringLiteral("local database not opened: %1").arg(conn.lastError())};
    // The application may be closing its connections (the last one checkpoints the journal): wait
    // for it, unscaled, rather than read nothing.
    conn.exec(QStringLiteral("PRAGMA busy_timeout = 30000"));
    QString error;
    const QList<QVariantMap> rows = tableRows(conn, "results", &error);
    const auto abe = byResultAndFrame(tableRows(conn, "aberrometry_db", &error));
    const auto ker = byResultAndFrame(tableRows(conn, "keratometry_db", &error));
    if (!error.isEmpty())
        return {error};
    const QJsonArray results = dataSet.value("results").toArray();
    int ours = 0;
    for (const QVariantMap &row : rows)
        ours += row.value("device_serial_number").toString() == serial && row.value("reset_index").toInt() == reset;
    if (ours != results.size())
        problems << QStringLiteral("%1 results stored, the device holds %2").arg(ours).arg(results.size());
    for (const QJsonValue &v : results) {
        const QJsonObject result = v.toObject();
        const QJsonObject record = result.value("record").toObject();
        const qint64 id = record.value("id").toInteger(); // the device's ids are 32-bit unsigned
        QList<QVariantMap> matches;
        for (const QVariantMap &row : rows)
            if (row.value("device_serial_number").toString() == serial && row.value("reset_index").toInt() == reset &&
                row.value("device_result_id").toLongLong() == id)
                matches << row;
        if (matches.size() != 1) {
            problems << QStringLiteral("record %1 stored %2 times").arg(id).arg(matches.size());
            continue;
        }
        const QVariantMap &row = matches.first();
        for (const QString &key : record.keys())
            if (key != QLatin1String("id") && row.contains(key) && // "id" is device_result_id here
                !sameValue(record.value(key), row.value(key), key, true))
                problems << QStringLiteral("record %1 %2: device %3, stored %4")
                                .arg(id)
                                .arg(key, record.value(key).toVariant().toString(), row.value(key).toString());
        const int rid = row.value("id").toInt();
        for (const auto &[name, stored] :
             {std::pair{"aberrometry_frames", abe.value(rid)}, std::pair{"keratometry_frames", ker.value(rid)}}) {
            const QJsonArray frames = result.value(QLatin1String(name)).toArray();
            if (frames.size() != stored.size()) {
                problems << QStringLiteral("record %1 %2: device %3, stored %4")
                                .arg(id)
                                .arg(QLatin1String(name))
                                .arg(frames.size())
                                .arg(stored.size());
                continue;
            }
            for (const QJsonValue &fv : frames) {
                const QJsonObject frame = fv.toObject();
                const QVariantMap s = stored.value(frame.value("nframe").toInt());
                for (auto it = frame.begin(); it != frame.end(); ++it)
                    if (s.contains(it.key()) && !sameValue(it.value(), s.value(it.key()), it.key()))
                        problems << QStringLiteral("record %1 %2 frame %3 %4: device %5, stored %6")
                                        .arg(id)
                                        .arg(QLatin1String(name))
                                        .arg(frame.value("nframe").toInt())
                                        .arg(it.key(), it.value().toVariant().toString(), s.value(it.key()).toString());
            }
        }
    }
    return problems.mid(0, 60);
}

} // namespace DeviceDumpCompare
