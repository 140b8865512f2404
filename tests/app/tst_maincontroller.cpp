#include "DbTestSupport.h"
#include "FileSizeLimit.h"
#include "MainController.h"
#include "ProjectEnums.h"
#include "TestDataHome.h"
#include "Timing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QUrl>
#include <QtTest>

#include <memory>

#include <unistd.h>

class TstMainController : public QObject
{
    Q_OBJECT

    static void sendInput(QEvent::Type type)
    {
        QObject target;
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            QKeyEvent ev(type, Qt::Key_A, Qt::NoModifier);
            QCoreApplication::sendEvent(&target, &ev);
        } else {
            QMouseEvent ev(type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&target, &ev);
        }
    }

    static QByteArray writeFile(const QString &path, int size, char fill)
    {
        const QByteArray bytes(size, fill);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != size)
            qFatal("cannot write %s", qPrintable(path));
        return bytes;
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
private slots:
    void cleanup() { Timing::setScale(1.0); }

    void firstRunCreatesFolderTreeAndDefaults()
    {
        TestDataHome home;
        MainController c;
        const QString root = home.appDataDir();
        QVERIFY(root.startsWith(home.path()));
        for (const char *sub :
             {"", "/bluetooth", "/patients", "/detailedResults", "/pdfReport", "/settings", "/deviceLogs"})
            QVERIFY2(QDir(root + QLatin1String(sub)).exists(), sub);
        QCOMPARE(c.getPatientsDir(), root + QStringLiteral("/patients"));

        QSettings ini(root + QStringLiteral("/settings/settings.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("DISPLAY_CONFIGURATION/KERATOMETRIC_INDEX")).toInt(), 3);
        QCOMPARE(ini.value(QStringLiteral("DISPLAY_CONFIGURATION/AXIS_PRECISION")).toInt(), 1);
        QCOMPARE(ini.value(QStringLiteral("LANGUAGE_VALIDATION/languageVersion")).toString(), QStringLiteral("0.0"));
        QCOMPARE(c.settings().display.keratometryIndex, 3);
    }

    void existingFolderIsNotReDefaulted()
    {
        TestDataHome home;
        {
            MainController first;
            first.setUnitDisplayConfiguration(2, 2, 1, 1, 1, 1, 1, 2);
        }
        MainController second;
        QCOMPARE(second.settings().display.diopterPrecision, 2);
        QCOMPARE(second.settings().display.keratometryIndex, 1);
    }

    void lostSettingsFileIsRecreatedWithDefaults()
    {
        TestDataHome home;
        {
            MainController first;
            first.setCurrentLanguage(QStringLiteral("FR"));
        }
        const QString ini = home.appDataDir() + QStringLiteral("/settings/settings.ini");
        QVERIFY(QFile::remove(ini));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("settings.ini is missing")));
        MainController second;
        QVERIFY(QFile::exists(ini));
        QCOMPARE(second.settings().display.keratometryIndex, 3);
        QVERIFY(second.getCurrentLanguage() != QStringLiteral("FR"));
    }

    void settersWriteAndGettersAnswer()
    {
        TestDataHome home;
        {
            MainController c;
            QSignalSpy setDisplay(&c, &MainController::setUnitDisplayConfigurationResults);
            c.setUnitDisplayConfiguration(7, 1, 0, 1, 1, 4, 0, 3); // out of range kept as is
            QCOMPARE(setDisplay.count(), 1);
            c.setPdfConfig(QStringLiteral("Store"), QStringLiteral("Addr"), QStringLiteral("/l.png"), 3.5, 1.0,
                           QStringLiteral("Hi"), 1);
            QSignalSpy setScreen(&c, &MainController::setScreeningConfigurationResults);
            c.setScreeningConfiguration(true, false);
            QCOMPARE(setScreen.count(), 1);
            c.setLanguageValidationConfiguration(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
            c.setLanguageValidationVersion(QStringLiteral("2.3"));
            QSignalSpy lang(&c, &MainController::languageValuesSet);
            c.setCurrentLanguage(QStringLiteral("DE"));
            QCOMPARE(lang.count(), 1);
            c.setDataUsagePolicy(1);
        }
        MainController c;
        QSignalSpy display(&c, &MainController::getUnitDisplayConfigurationResults);
        c.getUnitDisplayOptions();
        const QJsonObject d = display.takeFirst().at(0).toJsonObject();
        QCOMPARE(d.value(QStringLiteral("DiopterPrecision")).toInt(), 7);
        QCOMPARE(d.value(QStringLiteral("KeratometryIndex")).toInt(), 4);
        QCOMPARE(d.value(QStringLiteral("VaNotation")).toInt(), 3);

        QSignalSpy pdf(&c, &MainController::readFinished);
        c.getPdfConfig();
        const QJsonObject p = pdf.takeFirst().at(0).toJsonObject();
        QCOMPARE(p.value(QStringLiteral("storeName")).toString(), QStringLiteral("Store"));
        QCOMPARE(p.value(QStringLiteral("visualExamHandle1")).toDouble(), 3.5);
        QCOMPARE(p.value(QStringLiteral("customMessageCheck")).toInt(), 1);

        QSignalSpy screening(&c, &MainController::getScreeningConfigurationResults);
        c.getScreeningOptions();
        QCOMPARE(screening.takeFirst().at(0).toJsonObject(),
                 QJsonObject({{QStringLiteral("SCREENING_MODE"), true}, {QStringLiteral("SCREENING_POP_UP"), false}}));

        QSignalSpy validation(&c, &MainController::getLanguageValidationConfigurationResults);
        c.getLanguageValidationOptions();
        const QJsonObject v = validation.takeFirst().at(0).toJsonObject();
        QCOMPARE(v.size(), 17);
        QCOMPARE(v.value(QStringLiteral("EN")).toBool(), true);
        QCOMPARE(v.value(QStringLiteral("DK")).toBool(), true);
        QCOMPARE(v.value(QStringLiteral("ES")).toBool(), false);

        QSignalSpy version(&c, &MainController::getLanguageValidationVersionResult);
        c.getLanguageValidationVersion();
        QCOMPARE(version.takeFirst().at(0).toString(), QStringLiteral("2.3"));
        QCOMPARE(c.getCurrentLanguage(), QStringLiteral("DE"));
        QCOMPARE(c.getDataUsagePolicy(), 1);
    }

    // A settings.ini that cannot be written (here a file size limit of 0 stops every write, as a
    // disk with no space left would) is announced once per failed save; the earlier file stays
    // whole and the change holds in memory. The next save once space is free writes it.
    void failedSettingsSaveIsAnnounced_data()
    {
        QTest::addColumn<int>("setter");
        QTest::newRow("language") << 0;
        QTest::newRow("unit display") << 1;
        QTest::newRow("report settings") << 2;
        QTest::newRow("screening") << 3;
    }
    void failedSettingsSaveIsAnnounced()
    {
        QFETCH(int, setter);
        TestDataHome home;
        MainController c;
        const QString settingsFolder = home.appDataDir() + QStringLiteral("/settings");
        const QByteArray before = readFile(c.settingsFilePath());
        const QStringList filesBefore = QDir(settingsFolder).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(!before.isEmpty());
        QSignalSpy failed(&c, &MainController::settingsSaveFailed);
        const auto change = [&c, setter]() {
            switch (setter) {
            case 0:
                c.setCurrentLanguage(QStringLiteral("FR"));
                break;
            case 1:
                c.setUnitDisplayConfiguration(2, 2, 1, 1, 1, 1, 1, 2);
                break;
            case 2:
                c.setPdfConfig(QStringLiteral("Store"), QStringLiteral("Addr"), QString(), 1.0, 2.0, QString(), 0);
                break;
            default:
                c.setScreeningConfiguration(true, true);
                break;
            }
        };
        {
            FileSizeLimit limit(0);
            QVERIFY(limit.isValid());
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("settings.ini cannot be written")));
            change();
        }
        QCOMPARE(failed.count(), 1);
        QCOMPARE(readFile(c.settingsFilePath()), before);
        QCOMPARE(QDir(settingsFolder).entryList(QDir::Files | QDir::Hidden), filesBefore);

        c.setDataUsagePolicy(c.getDataUsagePolicy());
        QCOMPARE(failed.count(), 1);
        QVERIFY(readFile(c.settingsFilePath()) != before);
        MainController again;
        QCOMPARE(again.settings().language, c.settings().language);
        QCOMPARE(again.settings().display.diopterPrecision, c.settings().display.diopterPrecision);
        QCOMPARE(again.settings().pdf.storeName, c.settings().pdf.storeName);
        QCOMPARE(again.settings().screeningPopUp, c.settings().screeningPopUp);
    }

    // The defaults written at the first start fail before any window listens: the window, which
    // connects once the controller exists, is still told, once.
    void failedFirstSaveIsAnnouncedOnceTheLoopRuns()
    {
        TestDataHome home;
        const QString settingsFolder = home.appDataDir() + QStringLiteral("/settings");
        QVERIFY(QDir().mkpath(settingsFolder + QStringLiteral("/settings.ini"))); // takes no file
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("settings.ini is missing")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("settings.ini cannot be written")));
        MainController c;
        QSignalSpy failed(&c, &MainController::settingsSaveFailed);
        QVERIFY(failed.wait(2000));
        QTest::qWait(50);
        QCOMPARE(failed.count(), 1);
    }

    // The file lists the countries by their codes; the list comes in the interface language's
    // order of the names (Swedish puts Å after Z).
    void countriesInTheLanguagesOrder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("English") << "EN" << QStringList{"Afghanistan", "Åland Islands", "Albania"} << "Ukraine"
                                 << "United Arab Emirates";
        QTest::newRow("Swedish") << "SV" << QStringList{"Afghanistan", "Albania", "Algeria"} << "Zimbabwe"
                                 << "Åland Islands";
    }

    void countriesInTheLanguagesOrder()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, first);
        QFETCH(QString, before);
        QFETCH(QString, after);
        TestDataHome home;
        MainController c;
        c.setCurrentLanguage(language);
        QSignalSpy spy(&c, &MainController::sendWorldCountriesListToQML);
        c.obtainWorldCountriesList();
        QCOMPARE(spy.count(), 1);
        const QStringList names = spy.takeFirst().at(0).toStringList();
        QCOMPARE(names.size(), 250);
        QCOMPARE(names.mid(0, 3), first);
        QCOMPARE(names.indexOf(after), names.indexOf(before) + 1);
    }

    void screeningConfigGoesToTheDeviceNotTheFile()
    {
        TestDataHome home;
        MainController c;
        QFile ini(c.settingsFilePath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray before = ini.readAll();
        ini.close();
        QSignalSpy spy(&c, &MainController::newSettingsShadow);
        c.updateScreeningCfg(QVariantMap{{QStringLiteral("version"), 2}});
        QCOMPARE(spy.count(), 1);
        const QJsonObject sent = spy.takeFirst().at(0).toJsonObject();
        QCOMPARE(sent.keys(), QStringList{QStringLiteral("screening_cfg")});
        QCOMPARE(sent.value(QStringLiteral("screening_cfg")).toObject().value(QStringLiteral("version")).toInt(), 2);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), before);
    }

    void inactivityLogoutAfterIdleTime()
    {
        TestDataHome home;
        Timing::setScale(0.0001); // 30 minutes -> 180 ms
        MainController c;
        QSignalSpy logout(&c, &MainController::inactivityLogout);

        // Nothing has started the countdown yet.
        QTest::qWait(400);
        QCOMPARE(logout.count(), 0);

        c.resetInactivityTimer();
        QTRY_COMPARE_WITH_TIMEOUT(logout.count(), 1, 3000);
        QTest::qWait(400);
        QCOMPARE(logout.count(), 1); // single shot: idle again until the next input
    }

    void inputKeepsTheLogoutAway()
    {
        TestDataHome home;
        // 30 minutes -> 1.8 s: input every 40 ms stays far inside it on a loaded machine, and
        // input for more than twice that long shows the countdown restarting.
        Timing::setScale(0.001);
        MainController c;
        QSignalSpy logout(&c, &MainController::inactivityLogout);
        QElapsedTimer t;
        t.start();
        const QEvent::Type kinds[] = {QEvent::MouseMove, QEvent::KeyPress, QEvent::MouseButtonPress};
        int i = 0;
        while (t.elapsed() < 4000) {
            sendInput(kinds[i++ % 3]);
            QTest::qWait(40);
        }
        QCOMPARE(logout.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(logout.count(), 1, 6000);
    }

    void releasesDoNotStartTheCountdown()
    {
        TestDataHome home;
        Timing::setScale(0.0001);
        MainController c;
        QSignalSpy logout(&c, &MainController::inactivityLogout);
        sendInput(QEvent::KeyRelease);
        sendInput(QEvent::MouseButtonRelease);
        QTest::qWait(500);
        QCOMPARE(logout.count(), 0);
    }

    // A migration that rolls back leaves the file at its older schema: the failure is logged,
    // shows as the database error, and the next start tries again.
    void failedMigrationShowsTheDatabaseError()
    {
        TestDataHome home;
        MainController c;
        const QString file = DbConnection::patientDatabaseFile(c.getPatientsDir());
        QDir().mkpath(QFileInfo(file).path());
        QVERIFY(dbtest::execSql(file, dbtest::intermediateFixture(true)));
        const QString before = dbtest::dump(file);
        QSignalSpy status(&c, &MainController::dbStatusChanged);
        QSignalSpy updated(&c, &MainController::databaseUpdated);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("migration rolled back: .*UNIQUE"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("patient database initialisation failed: initializeDatabase: "
                                                "migration failed: .*UNIQUE"));
        c.loadDatabase();
        QTRY_COMPARE(status.size(), 1);
        QCOMPARE(status.first().at(0).toInt(), int(ProjectEnums::DB_ERROR));
        QCOMPARE(c.property("databaseStatus").toInt(), int(ProjectEnums::DB_ERROR));
        QCOMPARE(updated.size(), 0);
        // A Bluetooth status change reports the database status again: still the error.
        c.updateBluetoothStatus(ProjectEnums::BTON, QString(), QString(), QString());
        QTest::qWait(20);
        for (const QList<QVariant> &s : std::as_const(status)) {
            QCOMPARE(s.at(0).toInt(), int(ProjectEnums::DB_ERROR));
            QCOMPARE(s.at(1).toString(), QString());
        }
        QCOMPARE(dbtest::dump(file), before);
    }

    void failedBackupIsLogged()
    {
        TestDataHome home;
        MainController c;
        const QString file = DbConnection::patientDatabaseFile(c.getPatientsDir());
        QDir().mkpath(QFileInfo(file).path());
        QVERIFY(dbtest::execSql(file, dbtest::intermediateFixture(false)));
        // The backup's name leads into a folder that does not exist: the copy cannot be written.
        QVERIFY(QFile::link(home.path() + QStringLiteral("/no/such/folder/copy.bak"),
                            MigrationRunner::backupPath(file, QStringLiteral("002"))));
        QSignalSpy status(&c, &MainController::dbStatusChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("backup before migration failed"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("initialisation failed: initializeDatabase: backup failed"));
        c.loadDatabase();
        QTRY_COMPARE(status.size(), 1);
        QCOMPARE(status.first().at(0).toInt(), int(ProjectEnums::DB_ERROR));
    }

    void threadsStopPromptlyAtDestruction()
    {
        TestDataHome home;
        auto c = std::make_unique<MainController>();
        const QList<QThread *> owned = c->findChildren<QThread *>();
        QCOMPARE(owned.size(), 1); // the DICOM thread; the others have no parent
        QPointer<QThread> dicom = owned.first();
        QVERIFY(dicom->isRunning());
        QElapsedTimer t;
        t.start();
        c.reset();
        QVERIFY(t.elapsed() < 1500);
        QVERIFY(dicom.isNull());
    }

    void stuckDicomThreadIsTerminatedAfterItsBound()
    {
#ifdef ZV_SANITIZED_BUILD
        QSKIP("thread termination unwinds through the sanitizer runtime");
#endif
        TestDataHome home;
        auto c = std::make_unique<MainController>();
        QThread *dicom = c->findChildren<QThread *>().first();
        auto *blocker = new QObject();
        blocker->moveToThread(dicom);
        QAtomicInt entered = 0;
        QMetaObject::invokeMethod(blocker, [&entered]() {
            entered = 1;
            for (int i = 0; i < 400; ++i)
                QThread::msleep(25); // ten seconds unless terminated
        });
        QTRY_COMPARE(entered.loadRelaxed(), 1);
        QElapsedTimer t;
        t.start();
        c.reset();
        const qint64 took = t.elapsed();
        QVERIFY2(took >= 1900 && took < 6000, qPrintable(QString::number(took)));
    }

    void stuckDatabaseWorkerIsTerminatedAndAwaited()
    {
#ifdef ZV_SANITIZED_BUILD
        QSKIP("thread termination unwinds through the sanitizer runtime");
#endif
        TestDataHome home;
        auto c = std::make_unique<MainController>();
        QThread *worker = c->dbWorkerThread;
        QVERIFY(worker && worker->isRunning());
        auto *blocker = new QObject();
        blocker->moveToThread(worker);
        QAtomicInt entered = 0;
        QMetaObject::invokeMethod(blocker, [&entered]() {
            entered = 1;
            for (int i = 0; i < 800; ++i)
                QThread::msleep(25); // twenty seconds, like a store waiting out busy timeouts
        });
        QTRY_COMPARE(entered.loadRelaxed(), 1);
        QElapsedTimer t;
        t.start();
        // Five seconds of grace, then termination; the thread object must not go while it runs.
        c.reset();
        const qint64 took = t.elapsed();
        QVERIFY2(took >= 4900 && took < 10000, qPrintable(QString::number(took)));
    }
    // The report's logo copy: from a dialog URL with a blank in its path, replaced only by a
    // complete copy, removed by "", and each outcome answered.
    void storeLogoCopyAnswersItsOutcome()
    {
        TestDataHome home;
        MainController c;
        const QString logo = home.appDataDir() + QStringLiteral("/detailedResults/storeLogo.png");
        QDir().mkpath(home.path() + QStringLiteral("/my logos"));
        const QString first = home.path() + QStringLiteral("/my logos/shop logo.png");
        const QByteArray firstBytes = writeFile(first, 4000, 'a');
        QVERIFY(c.copyStoreLogoToLocalFolder(QUrl::fromLocalFile(first).toString()));
        QCOMPARE(readFile(logo), firstBytes);

        const QString second = home.path() + QStringLiteral("/second.png");
        writeFile(second, 4000, 'b');
        // A source that is missing or no file answers false and keeps the logo.
        QVERIFY(!c.copyStoreLogoToLocalFolder(home.path() + QStringLiteral("/missing.png")));
        QVERIFY(!c.copyStoreLogoToLocalFolder(QUrl::fromLocalFile(home.path()).toString()));
        QCOMPARE(readFile(logo), firstBytes);

        // A copy whose writing fails (here the file size limit stops it) leaves the old logo whole
        // and nothing beside it.
        {
            FileSizeLimit limit(1000);
            QVERIFY(!c.copyStoreLogoToLocalFolder(second));
        }
        QCOMPARE(readFile(logo), firstBytes);
        QCOMPARE(QDir(home.appDataDir() + QStringLiteral("/detailedResults")).entryList(QDir::Files),
                 QStringList{QStringLiteral("storeLogo.png")});

        if (::geteuid() != 0) {
            // Permissions bind only an ordinary user.
            QFile::setPermissions(second, QFileDevice::Permissions());
            QVERIFY(!c.copyStoreLogoToLocalFolder(second));
            QFile::setPermissions(second, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            const QString folder = home.appDataDir() + QStringLiteral("/detailedResults");
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            QVERIFY(!c.copyStoreLogoToLocalFolder(second));
            QVERIFY(!c.copyStoreLogoToLocalFolder(QString()));
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QCOMPARE(readFile(logo), firstBytes);
        }

        QVERIFY(c.copyStoreLogoToLocalFolder(second));
        QCOMPARE(readFile(logo).at(0), 'b');
        // "" removes the copy; with none left it still answers true.
        QVERIFY(c.copyStoreLogoToLocalFolder(QString()));
        QVERIFY(!QFile::exists(logo));
        QVERIFY(c.copyStoreLogoToLocalFolder(QString()));
    }

    void factoryResetAnswersWhetherItWasSent()
    {
        TestDataHome home;
        MainController c;
        QVERIFY(!c.restoreSettings());
    }

    // settings.ini keeps a local path for a dialog URL, and a threshold that is no finite
    // number leaves the stored one.
    void pdfConfigStoresPathsAndFiniteThresholds()
    {
        TestDataHome home;
        const QString path = home.path() + QStringLiteral("/my logos/shop logo.png");
        {
            MainController c;
            c.setPdfConfig(QStringLiteral("Store"), QStringLiteral("Addr"), QUrl::fromLocalFile(path).toString(), 1.25,
                           2.0, QStringLiteral("Hi"), 1);
            QCOMPARE(c.settings().pdf.storeLogoDir, path);
            c.setPdfConfig(QStringLiteral("Store"), QStringLiteral("Addr"), path, qQNaN(), qInf(), QStringLiteral("Hi"),
                           1);
            QCOMPARE(c.settings().pdf.visualExamHandle1, 1.25);
            QCOMPARE(c.settings().pdf.visualExamHandle2, 2.0);
            c.setPdfConfig(QStringLiteral("Store"), QStringLiteral("Addr"), QStringLiteral("C:/logos/a.png"), 0.0, 2.0,
                           QStringLiteral("Hi"), 1);
            QCOMPARE(c.settings().pdf.storeLogoDir, QStringLiteral("C:/logos/a.png"));
            c.setPdfConfig(QStringLiteral("Store"), QStringLiteral("Addr"), path, 1.25, 2.0, QStringLiteral("Hi"), 1);
        }
        QSettings ini(home.appDataDir() + QStringLiteral("/settings/settings.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("PDF_REPORT/STORE_LOGO_DIR")).toString(), path);
        QCOMPARE(ini.value(QStringLiteral("PDF_REPORT/VISUAL_EXAM_HANDLE_1")).toDouble(), 1.25);
    }
};

QTEST_MAIN(TstMainController)
#include "tst_maincontroller.moc"
