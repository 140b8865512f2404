// Time to select and build one upload batch of 100 records from a database of 5,000 pending
// results with 80 aberrometry and 170 keratometry frames each (budget: under 1 s on one core).
#include "DatabaseInitializer.h"
#include "DbConnection.h"
#include "UploadPayload.h"
#include "UploadReader.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

// Exit code 0 means the batch met the budget, 1 that setup failed, and 2 that it was too slow or
// did not hold exactly 100 records.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Set before the database is initialised, so that setup and the later read, which is passed
    // the same passphrase, work with one value.
    qputenv("ZV_FIELD_CIPHER_PASSPHRASE", "Bench-Only.Passphrase1");
    QTextStream out(stdout);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("Databases")));
    if (!DatabaseInitializer::run(dir.path()).status.isEmpty()) {
        out << "database initialisation failed\n";
        return 1;
    }
    const QString file = DbConnection::patientDatabaseFile(dir.path());
    {
        // This connection lives only in the inner block. The queries are declared after it and so
        // are destroyed before it, and the measured read starts on a connection of its own.
        DbConnection conn(file, QStringLiteral("benchFill"));
        // One transaction spans the whole fill: 5,000 results with 250 frames each make 1,255,000
        // inserts, which would otherwise be committed one at a time.
        if (!conn.open() || !conn.begin())
            return 1;
        QSqlQuery result(conn.db());
        result.prepare(QStringLiteral("INSERT INTO results (device_serial_number, datetime, eye, measurement_number, "
                                      "expected_abe_count, expected_ker_count) VALUES ('N1', '05/03/2024 14:07', "
                                      "'OD', ?, 80, 170)"));
        QSqlQuery abe(conn.db());
        abe.prepare(QStringLiteral("INSERT INTO aberrometry_db (results_id, nframe, m, j0, j45, pupil, num_spots) "
                                   "VALUES (?, ?, 1, 2, 3, 4, 5)"));
        QSqlQuery ker(conn.db());
        ker.prepare(QStringLiteral("INSERT INTO keratometry_db (results_id, nframe, distance, pupil_size, k1, k2, "
                                   "angle) VALUES (?, ?, 1, 2, 3, 4, 5)"));
        for (int i = 0; i < 5000; ++i) {
            result.addBindValue(i);
            result.exec();
            // Read straight after the insert, because this key ties the following 80 and 170 frame
            // rows to their result.
            const qint64 id = result.lastInsertId().toLongLong();
            for (int f = 0; f < 80; ++f) {
                abe.addBindValue(id);
                abe.addBindValue(f);
                abe.exec();
            }
            for (int f = 0; f < 170; ++f) {
                ker.addBindValue(id);
                ker.addBindValue(f);
                ker.exec();
            }
        }
        if (!conn.commit())
            return 1;
    }

    DbConnection conn(file, QStringLiteral("benchRead"));
    if (!conn.open())
        return 1;
    // Started after the fill and the open, so neither counts. The measured span covers selection,
    // building the JSON and serialising it.
    QElapsedTimer timer;
    timer.start();
    QList<UploadRecord> records;
    QList<int> ids;
    UploadFramesRead framesRead;
    UploadReader::readUploadBatch(conn.db(), QStringLiteral("Bench-Only.Passphrase1"), QDate::currentDate(), &records,
                                  &ids, &framesRead);
    QJsonArray batch;
    for (const UploadRecord &r : records)
        batch.append(UploadPayload::buildUploadMeasurement(r));
    const QByteArray body = QJsonDocument(batch).toJson(QJsonDocument::Compact);
    const qint64 ms = timer.elapsed();
    out << "upload batch: " << batch.size() << " records, " << body.size() << " bytes, " << ms
        << " ms (budget 1000 ms)\n";
    // The limit is strict: 999 ms passes and 1000 ms fails. The size check keeps a fast run that
    // returned too few records from passing.
    return ms < 1000 && batch.size() == 100 ? 0 : 2;
}
