// A disk that fills up in the middle of a copy: the copy stops with the database-error status
// the patient log shows, keeps every result stored so far, and goes on from there by itself once
// space is free again, in the same session.
#include "BtBackend.h"
#include "DeviceDumpCompare.h"
#include "FileSizeLimit.h"
#include "MainController.h"
#include "ProjectEnums.h"
#include "ScreeningConfigFile.h"
#include "SimBluetoothEnvironment.h"
#include "SimDeviceProcess.h"
#include "SiteConfig.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "settings/AppSettings.h"
#include "sync/DatabaseSync.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

constexpr double kScale = 0.05;

int storedResults(const QString &patientsDir)
{
    DbConnection conn(DbConnection::patientDatabaseFile(patientsDir), QStringLiteral("fullDiskCount"));
    if (!conn.open())
        return -1;
    QSqlQuery q(conn.db());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM results")) && q.next() ? q.value(0).toInt() : -1;
}

qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size();
}

} // namespace

class TstFullDisk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qputenv("ZV_PAIRING_KEY", "0x0123456789ABCDEF"); // test value, the simulator's default
        qputenv("ZV_PAIRING_REQUIRE_INTEGRITY", "0");
        qputenv("ZV_BT_BACKEND", "sim");
        qputenv("ZV_BT_SIM_ENV", m_dir.filePath("environment.json").toUtf8());
        SiteConfig::reload();
        Timing::setScale(kScale);
        BtBackend::setInstance(BtBackend::create(SiteConfig::value(SiteConfig::BtBackend)));
    }

    void copyStopsAndResumes()
    {
        SimDeviceProcess sim;
        const QString env = m_dir.filePath("environment.json");
        const QString mac = QStringLiteral("02:5A:56:00:40:01");
        QVERIFY(sim.start({"--announce", env, "--address", mac, "--ack-timeout-ms", "20000", "--results", "120",
                           "--abe-frames", "20-40", "--ker-frames", "20-40"}));
        QVERIFY(SimBluetoothEnvironment::instance().loadFile(env));

        TestDataHome home;
        MainController c;
        QSignalSpy loaded(&c, &MainController::databaseUpdated);
        c.loadDatabase();
        QVERIFY(loaded.wait(10000));
        const QString patientsDir = c.getPatientsDir();
        const QString dbFile = DbConnection::patientDatabaseFile(patientsDir);

        QSignalSpy status(&c, &MainController::dbStatusChanged);
        // Room for a few dozen results in the database's log.
        auto limit = std::make_unique<FileSizeLimit>(
            rlim_t(std::max(fileSize(dbFile), fileSize(dbFile + QStringLiteral("-wal"))) + 600 * 1024));
        QVERIFY(limit->isValid());

        c.isDeviceNotConnectedPageActive(true);
        c.startScanning();
        QSignalSpy bt(&c, &MainController::bluetoothStatusChanged);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::any_of(bt.begin(), bt.end(),
                                   [&](const QList<QVariant> &a) { return a.at(2).toString() == mac; });
            },
            10000));
        c.connectToDevice(mac);
        QVERIFY(QTest::qWaitFor([&] { return c.bluetoothStatus() == int(ProjectEnums::CONNECTED); }, 10000));

        // The copy runs out of space: the log's status turns to the database error.
        QVERIFY(QTest::qWaitFor([&] { return c.property("databaseStatus").toInt() == int(ProjectEnums::DB_ERROR); },
                                120000));
        QVERIFY(std::any_of(status.begin(), status.end(),
                            [](const QList<QVariant> &a) { return a.at(0).toInt() == int(ProjectEnums::DB_ERROR); }));
        // ... and names the cause, for the log's header to say that space is to be freed.
        QVERIFY2(c.syncProgress().value("diskFull").toBool(),
                 qPrintable(QJsonDocument::fromVariant(c.syncProgress()).toJson(QJsonDocument::Compact)));

        limit.reset(); // space is free again
        const int storedWhileFull = storedResults(patientsDir);
        QVERIFY2(storedWhileFull >= 0 && storedWhileFull < 120, qPrintable(QString::number(storedWhileFull)));

        // Without a new connection or measurement, the copy goes on and completes.
        DatabaseSync *sync = c.databaseSync();
        QVERIFY(QTest::qWaitFor([&] { return !sync->syncRunning() && sync->isDbSynced(); }, 180000));
        QCOMPARE(c.property("databaseStatus").toInt(), int(ProjectEnums::SYNCED));
        QCOMPARE(c.syncProgress().value("diskFull").toBool(), false);
        QCOMPARE(storedResults(patientsDir), 120);
        const QStringList problems = DeviceDumpCompare::compareWithDevice(
            sim.control({{"cmd", "dump"}}).value("dataSet").toObject(), patientsDir);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QCOMPARE(sim.transcriptViolations(), QStringList());
    }

    // Settings, the paired-device list and the screening file that no longer fit: the save fails
    // and the earlier file stays whole.
    void filesKeptWhole()
    {
        QTemporaryDir folder;
        const QString settingsFile = folder.filePath("settings.ini");
        AppSettings before;
        before.applyDefaults(QStringLiteral("en_GB"));
        before.pdf.storeName = QStringLiteral("Optica Norte");
        QVERIFY(before.save(settingsFile));
        const QString screeningFile = folder.filePath("screening.json");
        QVERIFY(ScreeningConfigFile::write(screeningFile, {{"round", 1}}, false, nullptr));
        const auto bytes = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray settingsBytes = bytes(settingsFile), screeningBytes = bytes(screeningFile);
        {
            FileSizeLimit limit(64);
            QVERIFY(limit.isValid());
            AppSettings after = before;
            after.pdf.storeName = QStringLiteral("Optica Sur");
            QVERIFY(!after.save(settingsFile));
            QVERIFY(!ScreeningConfigFile::write(screeningFile, {{"round", 2}, {"more", QString(200, 'x')}}, false,
                                                nullptr));
        }
        QCOMPARE(bytes(settingsFile), settingsBytes);
        QCOMPARE(bytes(screeningFile), screeningBytes);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TstFullDisk)
#include "tst_fulldisk.moc"
