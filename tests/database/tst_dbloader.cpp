#include "DbConnection.h"
#include "MainController.h"
#include "TestDataHome.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

// The controller's side of the initialisation: one loader at a time, databaseUpdated on success.
class TstDbLoader : public QObject
{
    Q_OBJECT

private slots:
    void loadDatabaseInitialisesOnce()
    {
        TestDataHome home;
        MainController c;
        QSignalSpy updated(&c, &MainController::databaseUpdated);
        c.loadDatabase();
        c.loadDatabase(); // ignored while the first loader exists
        QVERIFY(updated.wait(10000));
        QTest::qWait(50);
        QCOMPARE(updated.count(), 1);
        const QString file = DbConnection::patientDatabaseFile(c.getPatientsDir());
        QVERIFY(file.startsWith(home.path()));
        QVERIFY(QFile::exists(file));

        // The loader is gone afterwards, so a later call runs again (on a current file).
        c.loadDatabase();
        QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 2, 10000);
    }

    void failedInitialisationEmitsNothing()
    {
        TestDataHome home;
        MainController c;
        const QString file = DbConnection::patientDatabaseFile(c.getPatientsDir());
        QDir().mkpath(QFileInfo(file).path());
        {
            QFile junk(file);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(2048, 'j'));
        }
        QSignalSpy updated(&c, &MainController::databaseUpdated);
        c.loadDatabase();
        QVERIFY(!updated.wait(500));
        QCOMPARE(QFileInfo(file).size(), 2048);
    }

    void destructionWaitsForARunningLoader()
    {
        TestDataHome home;
        {
            MainController c;
            c.loadDatabase();
        }
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    }
};

QTEST_MAIN(TstDbLoader)
#include "tst_dbloader.moc"
