#include "DbTestSupport.h"
#include "FileMode.h"
#include "FileSizeLimit.h"
#include "KillPoint.h"
#include "MainController.h"
#include "ProjectEnums.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "ZvScreening.h"
#include "device/DeviceStateController.h"
#include "settings/InterfaceTexts.h"
#include "settings/LanguageDatabase.h"
#include "sync/DatabaseSync.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QUrl>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The files in the watched folders that are not their owner's alone at the moment a file is about
// to replace another (its staging file is there then) or settings.ini is about to be written.
QStringList watchedFolders;
QStringList openFiles;
QSet<QString> seenFiles;
QMutex openFilesMutex; // the points are reached on the GUI, Bluetooth and database threads
void noteOpenFiles(const char *point)
{
    const QMutexLocker lock(&openFilesMutex);
    for (const QString &folder : std::as_const(watchedFolders)) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
            const QString path = dir.filePath(name);
            seenFiles.insert(name);
            if (name.startsWith(LanguageDatabase::baseName()) || fileMode(path) == 0600)
                continue;
            openFiles << QStringLiteral("%1 at %2: %3").arg(path).arg(QLatin1String(point)).arg(fileMode(path), 0, 8);
        }
    }
}

// Sets the umask for the life of the object.
class Umask
{
public:
    explicit Umask(mode_t mask)
        : m_before(::umask(mask))
    {}
    ~Umask() { ::umask(m_before); }

private:
    mode_t m_before;
};

} // namespace

class TstMainController : public QObject
{
    Q_OBJECT

    // The data tree of one first start under umask 022, made once for every row of the table.
    std::unique_ptr<TestDataHome> m_firstStart;
    QString m_firstStartRoot; // the data folder; later tests point the data location elsewhere
    QStringList m_firstStartOpenFiles;
    QStringList m_firstStartSeenFiles;

    void makeFirstStart()
    {
        if (m_firstStart)
            return;
        m_firstStart = std::make_unique<TestDataHome>();
        const Umask mask(022);
        const QString root = m_firstStart->appDataDir();
        m_firstStartRoot = root;
        watchedFolders = {root + QStringLiteral("/settings"), root + QStringLiteral("/bluetooth"),
                          root + QStringLiteral("/screening"), root + QStringLiteral("/patients/Databases")};
        openFiles.clear();
        seenFiles.clear();
        KillPoint::setHook(&noteOpenFiles);
        {
            MainController c;
            ZvScreening screening; // as the start-up makes it
            screening.load();
            QVERIFY(!c.generatePUK(QStringLiteral("2468")).isEmpty());
            QVERIFY(!c.checkPIN(QStringLiteral("1357"))); // a refusal is counted in login.lock
            QVERIFY(c.setDisplayOption(QStringLiteral("diopterPrecision"), 1));
            c.setAlias(QStringLiteral("Front desk")); // writes the paired devices in every case
            QSignalSpy loaded(&c, &MainController::databaseUpdated);
            c.loadDatabase();
            QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 20000);
            QTRY_VERIFY(QFile::exists(root + QStringLiteral("/bluetooth/pairedDevices.json")));
            // The translation database check runs beside the start; reading the texts waits for it.
            c.interfaceTexts({QStringLiteral("Login")}, QStringLiteral("English"));
        }
        KillPoint::setHook(nullptr);
        m_firstStartOpenFiles = openFiles;
        m_firstStartSeenFiles = QStringList(seenFiles.cbegin(), seenFiles.cend());
    }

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
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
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

    // The stored results still lacking frames are published from the start (a restart does not
    // forget them, no copy having run), and follow the database as it changes.
    void storedResultsLackingFramesOutliveARestart()
    {
        TestDataHome home;
        const auto lackingStored = [](const MainController &c) {
            return c.syncProgress().value(QStringLiteral("resultsLackingStored")).toInt();
        };
        {
            MainController c;
            QSignalSpy loaded(&c, &MainController::databaseUpdated);
            c.loadDatabase();
            QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 20000);
            QCOMPARE(lackingStored(c), 0);
            QVERIFY(dbtest::execSql(DbConnection::patientDatabaseFile(c.getPatientsDir()),
                                    QStringLiteral("INSERT INTO results (device_serial_number, reset_index, eye, "
                                                   "expected_abe_count, expected_ker_count) VALUES "
                                                   "('N1', 1, 'OD', 80, 0), ('N1', 1, 'OS', 80, 0);")));
        }
        MainController c;
        QSignalSpy progress(&c, &MainController::syncProgressChanged);
        QSignalSpy loaded(&c, &MainController::databaseUpdated);
        c.loadDatabase();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 20000);
        QCOMPARE(lackingStored(c), 2);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toMap().value(QStringLiteral("resultsLackingStored")).toInt(), 2);
        QVERIFY(c.dbRestore()); // "Erase all logs"
        QCOMPARE(lackingStored(c), 0);
    }

    // The start reads the stored language's texts ahead; the interface's first ask gets the
    // column it names, whichever that is.
    void firstTextsInTheColumnAskedFor_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("column");
        QTest::newRow("stored language") << QStringLiteral("DE") << QStringLiteral("German");
        QTest::newRow("another language") << QStringLiteral("DE") << QStringLiteral("English");
        QTest::newRow("unknown code stored") << QStringLiteral("XX") << QStringLiteral("English");
    }

    void firstTextsInTheColumnAskedFor()
    {
        QFETCH(QString, stored);
        QFETCH(QString, column);
        TestDataHome home;
        {
            MainController first;
            first.setCurrentLanguage(stored);
        }
        MainController c;
        const QStringList tables{QStringLiteral("Login"), QStringLiteral("Settings")};
        const QVariantMap texts = c.interfaceTexts(tables, column);
        const QString file = LanguageDatabase::databaseFile(c.getPatientsDir() + QStringLiteral("/Databases/"));
        QVERIFY(!texts.contains(QStringLiteral("error")));
        QCOMPARE(texts, InterfaceTexts::forColumn(InterfaceTexts::read(file, tables), tables, column));
    }

    // The version of downloaded texts goes with them: a start that puts the shipped file back
    // (the installed one refused, or gone) forgets it, so the next check downloads again.
    void shippedTextsForgetTheDownloadedVersion_data()
    {
        QTest::addColumn<QString>("installed"); // what the start finds: "sound", "refused", "gone"
        QTest::addColumn<QString>("version");
        QTest::newRow("the downloaded file kept") << "sound"
                                                  << "2.5";
        QTest::newRow("the downloaded file refused") << "refused"
                                                     << "0.0";
        QTest::newRow("the downloaded file gone") << "gone"
                                                  << "0.0";
    }
    void shippedTextsForgetTheDownloadedVersion()
    {
        QFETCH(QString, installed);
        QFETCH(QString, version);
        TestDataHome home;
        QString file;
        QString settingsPath;
        {
            MainController first;
            settingsPath = first.settingsFilePath();
            file = LanguageDatabase::databaseFile(first.getPatientsDir() + QStringLiteral("/Databases/"));
            QVERIFY(first.unwritableDataFolder().isEmpty()); // the start's check is done
        }
        {
            // As a finished translation download leaves it.
            QSettings ini(settingsPath, QSettings::IniFormat);
            ini.setValue(QStringLiteral("LANGUAGE_VALIDATION/languageVersion"), QStringLiteral("2.5"));
        }
        if (installed == QLatin1String("refused")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(8192, 'x'));
        } else if (installed == QLatin1String("gone")) {
            QVERIFY(QFile::remove(file));
        }
        MainController c;
        // The next check is where the version is read to decide on a download.
        c.updateLanguageValidation();
        QSettings ini(c.settingsFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("LANGUAGE_VALIDATION/languageVersion")).toString(), version);
    }

    // The last finished copy of an earlier session is the controller's from the start; a value
    // that is no time is none.
    void lastCopyOfAnEarlierSession_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("read");
        QTest::newRow("a time") << QStringLiteral("2026-12-30 10:52") << QStringLiteral("2026-12-30 10:52");
        QTest::newRow("no time") << QStringLiteral("soon") << QString();
    }

    void lastCopyOfAnEarlierSession()
    {
        QFETCH(QString, stored);
        QFETCH(QString, read);
        TestDataHome home;
        QString path;
        {
            MainController first;
            path = first.settingsFilePath();
            QCOMPARE(first.dbLastSync(), QString());
        }
        {
            QSettings ini(path, QSettings::IniFormat);
            ini.setValue(QStringLiteral("GENERAL_CONFIGURATION/LAST_SYNC"), stored);
        }
        if (read.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("LAST_SYNC")));
        MainController second;
        QCOMPARE(second.dbLastSync(), read);
        QCOMPARE(second.currentDatabaseStatus(), int(ProjectEnums::SYNCED));
    }

    void existingFolderIsNotReDefaulted()
    {
        TestDataHome home;
        {
            MainController first;
            first.setDisplayOption(QStringLiteral("diopterPrecision"), 2);
            first.setDisplayOption(QStringLiteral("keratometryIndex"), 1);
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
            QSignalSpy setDisplay(&c, &MainController::displayOptionSet);
            // 7 is no diopter precision and "diopter" no option: the stored ones stay.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("DIOPTER_PRECISION.*refused")));
            QVERIFY(!c.setDisplayOption(QStringLiteral("diopterPrecision"), 7));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No display option.*diopter")));
            QVERIFY(!c.setDisplayOption(QStringLiteral("diopter"), 2));
            QVERIFY(c.setDisplayOption(QStringLiteral("keratometryIndex"), 4));
            QVERIFY(c.setDisplayOption(QStringLiteral("vaNotation"), 3));
            QCOMPARE(setDisplay.count(), 3);
            c.setPdfConfig(QStringLiteral("Store"), QStringLiteral("Addr"), QStringLiteral("/l.png"), 3.5, 1.0,
                           QStringLiteral("Hi"), 1);
            QSignalSpy setScreen(&c, &MainController::setScreeningConfigurationResults);
            c.setScreeningConfiguration(true, false);
            QCOMPARE(setScreen.count(), 1);
            // As the translation job's answer stores it.
            QVERIFY(QMetaObject::invokeMethod(
                &c, "languageValidationAvailable",
                Q_ARG(QJsonObject, (QJsonObject{{QStringLiteral("EN"), true}, {QStringLiteral("DK"), true}}))));
            QSignalSpy lang(&c, &MainController::languageValuesSet);
            c.setCurrentLanguage(QStringLiteral("DE"));
            QCOMPARE(lang.count(), 1);
            c.setDataUsagePolicy(1);
        }
        MainController c;
        QCOMPARE(c.displayOptions()->diopterPrecision(), 0);
        QCOMPARE(c.displayOptions()->keratometryIndex(), 4);
        QCOMPARE(c.displayOptions()->vaNotation(), 3);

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

        QCOMPARE(c.getCurrentLanguage(), QStringLiteral("DE"));
        QCOMPARE(c.getDataUsagePolicy(), 1);
    }

    // A settings.ini that cannot be written (here a file size limit of 0 stops every write, as a
    // disk with no space left would) is announced once per failed save; the earlier file stays
    // whole and the change holds in memory. The next save once space is free writes it.
    // The published options take a settings change or a device record at once and signal each
    // option that changed once; the device's units count on the device's pages always, elsewhere
    // only while matching, and nowhere once the device is gone.
    void displayOptionsFollowTheSettingsAndTheDevice()
    {
        TestDataHome home;
        MainController c;
        DisplayOptions *shown = c.displayOptions();
        DisplayOptions *device = c.deviceDisplayOptions();
        QSignalSpy diopter(shown, &DisplayOptions::diopterPrecisionChanged);
        QSignalSpy axis(shown, &DisplayOptions::axisPrecisionChanged);
        QSignalSpy va(shown, &DisplayOptions::vaNotationChanged);
        QSignalSpy deviceDiopter(device, &DisplayOptions::diopterPrecisionChanged);

        // From the defaults {0, 1, 0, 0, 0, 3, 0, 0}: two options change.
        c.setDisplayOption(QStringLiteral("diopterPrecision"), 2);
        c.setDisplayOption(QStringLiteral("vaNotation"), 3);
        QCOMPARE(QList<qsizetype>({diopter.size(), axis.size(), va.size(), deviceDiopter.size()}),
                 QList<qsizetype>({1, 0, 1, 1}));
        QCOMPARE(shown->diopterPrecision(), 2);

        c.updateBluetoothStatus(ProjectEnums::CONNECTED, QStringLiteral("ZV"), QStringLiteral("00:11"), QString());
        const QJsonObject units{{QStringLiteral("diopter_precision"), 1},
                                {QStringLiteral("va_notation"), 2},
                                {QStringLiteral("axis_precision"), 1}};
        QVERIFY(c.device->parseDeviceShadow(QJsonObject{{QStringLiteral("settings"), units}}));
        emit c.device->deviceShadowUpdated();
        QCOMPARE(QList<int>({device->diopterPrecision(), device->vaNotation(), device->matchCurrentDevice()}),
                 QList<int>({1, 2, 0}));
        QCOMPARE(QList<int>({shown->diopterPrecision(), shown->vaNotation()}), QList<int>({2, 3}));
        QCOMPARE(diopter.size(), 1);

        // Matching: the same call brings the device's units.
        c.setDisplayOption(QStringLiteral("matchCurrentDevice"), 1);
        QCOMPARE(QList<int>({shown->diopterPrecision(), shown->vaNotation(), shown->matchCurrentDevice()}),
                 QList<int>({1, 2, 1}));
        QCOMPARE(QList<qsizetype>({diopter.size(), axis.size(), va.size()}), QList<qsizetype>({2, 0, 2}));
        QCOMPARE(c.settings().display.diopterPrecision, 2); // the stored ones stay the user's

        c.updateBluetoothStatus(ProjectEnums::BTON, QString(), QString(), QString());
        QCOMPARE(QList<int>({shown->diopterPrecision(), device->diopterPrecision()}), QList<int>({2, 2}));
        QCOMPARE(diopter.size(), 3);
        QSettings ini(home.appDataDir() + QStringLiteral("/settings/settings.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("DISPLAY_CONFIGURATION/MATCH_CURRENT_DEVICE")).toInt(), 1);
        QCOMPARE(ini.value(QStringLiteral("DISPLAY_CONFIGURATION/DIOPTER_PRECISION")).toInt(), 2);

        // A choice made while matching keeps the others as shown, the device's units.
        c.updateBluetoothStatus(ProjectEnums::CONNECTED, QStringLiteral("ZV"), QStringLiteral("00:11"), QString());
        QVERIFY(c.device->parseDeviceShadow(QJsonObject{{QStringLiteral("settings"), units}}));
        emit c.device->deviceShadowUpdated();
        QCOMPARE(shown->diopterPrecision(), 1);
        QVERIFY(c.setDisplayOption(QStringLiteral("eyeNotation"), 1));
        QCOMPARE(QList<int>({c.settings().display.diopterPrecision, c.settings().display.eyeNotation,
                             c.settings().display.vaNotation}),
                 QList<int>({1, 1, 2}));
    }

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
                c.setDisplayOption(QStringLiteral("diopterPrecision"), 2);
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

    // The inactivity counts the user's input, not the device's link: logged in, the device
    // connected, nothing touched, the session ends.
    void connectedDeviceDoesNotKeepTheSessionOpen()
    {
        TestDataHome home;
        Timing::setScale(0.0001); // 30 minutes -> 180 ms
        MainController c;
        QSignalSpy logout(&c, &MainController::inactivityLogout);
        c.resetInactivityTimer(); // the login
        c.updateBluetoothStatus(ProjectEnums::CONNECTED, QStringLiteral("ZV"), QStringLiteral("00:11"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(logout.count(), 1, 3000);
        // Connected again with the timer running: still counted.
        c.updateBluetoothStatus(ProjectEnums::BTON, QString(), QString(), QString());
        sendInput(QEvent::KeyPress);
        c.updateBluetoothStatus(ProjectEnums::CONNECTED, QStringLiteral("ZV"), QStringLiteral("00:11"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(logout.count(), 2, 3000);
        c.updateBluetoothStatus(ProjectEnums::BTON, QString(), QString(), QString());
    }

    // A copy that runs when the inactivity is over delays the logout until it ends, no longer;
    // input meanwhile starts the count again.
    void copyInProgressDelaysTheLogoutUntilItEnds()
    {
        TestDataHome home;
        Timing::setScale(0.0001);
        MainController c;
        QList<bool> copyingAtLogout;
        connect(&c, &MainController::inactivityLogout, &c, [&] { copyingAtLogout << c.databaseSync()->syncRunning(); });
        c.updateBluetoothStatus(ProjectEnums::CONNECTED, QStringLiteral("ZV"), QStringLiteral("00:11"), QString());
        // A copy that goes on as long as the link stays: the link takes no request.
        c.databaseSync()->startSequentialSync(0);
        QVERIFY(c.databaseSync()->syncRunning());
        c.resetInactivityTimer();
        QTRY_VERIFY_WITH_TIMEOUT(c.logoutAfterCopyTimer->isActive(), 3000);
        QVERIFY(c.databaseSync()->syncRunning());
        QCOMPARE(copyingAtLogout, QList<bool>());
        // The user is back: no logout owed, the count starts again and runs out again.
        sendInput(QEvent::MouseMove);
        QVERIFY(!c.logoutAfterCopyTimer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(c.logoutAfterCopyTimer->isActive(), 3000);
        QCOMPARE(copyingAtLogout, QList<bool>());
        // The copy ends (here the link goes): the logout follows at once.
        c.updateBluetoothStatus(ProjectEnums::BTON, QString(), QString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(copyingAtLogout, QList<bool>{false}, 3000);
        QVERIFY(!c.logoutAfterCopyTimer->isActive());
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

    // What a first start leaves is its user's alone under the usual umask 022: folders 0700, the
    // patient files 0600, the translation database readable but not writable by others. Earlier
    // builds left everything 0755/0644 and the translation database 0666.
    void fileModesAfterFirstStart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("mode");
        const QString db = QStringLiteral("/patients/Databases/") + DbConnection::patientDatabaseFileName();
        const QString lang = QStringLiteral("/patients/Databases/") + LanguageDatabase::baseName();
        const QList<QPair<QString, int>> rows = {
            {QString(), 0700},
            {QStringLiteral("/bluetooth"), 0700},
            {QStringLiteral("/patients"), 0700},
            {QStringLiteral("/patients/Databases"), 0700},
            {QStringLiteral("/detailedResults"), 0700},
            {QStringLiteral("/pdfReport"), 0700},
            {QStringLiteral("/settings"), 0700},
            {QStringLiteral("/deviceLogs"), 0700},
            {QStringLiteral("/screening"), 0700},
            {QStringLiteral("/settings/settings.ini"), 0600},
            {QStringLiteral("/settings/system.cache"), 0600},
            {QStringLiteral("/settings/login.lock"), 0600},
            {QStringLiteral("/patients/Databases/configstore.bin"), 0600},
            {db, 0600},
            {QStringLiteral("/bluetooth/pairedDevices.json"), 0600},
            {QStringLiteral("/screening/screening.json"), 0600},
            {lang + QStringLiteral(".sqlite"), 0644},
            {lang + QStringLiteral(".ini"), 0644},
        };
        for (const auto &[path, mode] : rows)
            QTest::newRow(qPrintable(path.isEmpty() ? QStringLiteral("data folder") : path)) << path << mode;
    }
    void fileModesAfterFirstStart()
    {
        QFETCH(QString, path);
        QFETCH(int, mode);
        makeFirstStart();
        const QString full = m_firstStartRoot + path;
        QVERIFY2(QFileInfo::exists(full), qPrintable(full));
        QCOMPARE(QString::number(fileMode(full), 8), QString::number(mode, 8));
    }

    // The database's journals follow its mode, and the staging files of every replaced file are
    // private from their first byte on.
    void journalsAndStagingFilesAfterFirstStart()
    {
        makeFirstStart();
        const QDir databases(m_firstStartRoot + QStringLiteral("/patients/Databases"));
        for (const QString &name : databases.entryList(QDir::Files | QDir::Hidden)) {
            if (!name.startsWith(LanguageDatabase::baseName()))
                QVERIFY2(fileMode(databases.filePath(name)) == 0600, qPrintable(name));
        }
        QVERIFY2(m_firstStartOpenFiles.isEmpty(), qPrintable(m_firstStartOpenFiles.join(QLatin1Char('\n'))));
        // Files were there to be seen: settings.ini's checked copy and the database's journal (the
        // staging files of the replacing writes have no name until they replace).
        for (const char *staging : {"^settings\\.ini\\.written-", "\\.sqlite-journal$"})
            QVERIFY2(!m_firstStartSeenFiles.filter(QRegularExpression(QLatin1String(staging))).isEmpty(),
                     qPrintable(QLatin1String(staging) + QLatin1Char(' ') + m_firstStartSeenFiles.join(' ')));
    }

    // Files an earlier build left readable, or writable, by every account get their modes at the
    // next start, the migration's backup of an older database among them.
    void existingFilesGetTheirModesAtStart()
    {
        TestDataHome home;
        const Umask mask(0);
        const QString root = home.appDataDir();
        const QString databases = root + QStringLiteral("/patients/Databases");
        for (const QString &dir : {root + QStringLiteral("/settings"), root + QStringLiteral("/bluetooth"),
                                   root + QStringLiteral("/screening"), databases, root + QStringLiteral("/pdfReport")})
            QVERIFY(QDir().mkpath(dir));
        const QString db = DbConnection::patientDatabaseFile(root + QStringLiteral("/patients"));
        QVERIFY(dbtest::execSql(db, dbtest::intermediateFixture(false)));
        QFile::copy(db, db + QStringLiteral(".pre_001.bak"));
        {
            AppSettings earlier;
            earlier.applyDefaults(QStringLiteral("en_US"));
            QVERIFY(earlier.save(root + QStringLiteral("/settings/settings.ini")));
        }
        const QStringList files = {root + QStringLiteral("/settings/settings.ini"),
                                   root + QStringLiteral("/settings/system.cache"),
                                   root + QStringLiteral("/settings/login.lock"),
                                   root + QStringLiteral("/bluetooth/pairedDevices.json"),
                                   root + QStringLiteral("/screening/screening.json"),
                                   databases + QStringLiteral("/configstore.bin"),
                                   db,
                                   db + QStringLiteral(".pre_001.bak")};
        for (const QString &f : files) {
            if (!QFile::exists(f))
                writeFile(f, 32, 'x');
        }
        writeFile(root + QStringLiteral("/bluetooth/pairedDevices.json"), 0, ' ');
        QFile::copy(QStringLiteral(":/assets/languages/") + LanguageDatabase::baseName() + QStringLiteral(".sqlite"),
                    LanguageDatabase::databaseFile(databases));
        QFile::copy(QStringLiteral(":/assets/languages/") + LanguageDatabase::baseName() + QStringLiteral(".ini"),
                    LanguageDatabase::iniFile(databases));
        const QStringList shared = {LanguageDatabase::databaseFile(databases), LanguageDatabase::iniFile(databases)};
        for (const QString &f : files + shared)
            QVERIFY(::chmod(QFile::encodeName(f).constData(), 0666) == 0);
        QVERIFY(::chmod(QFile::encodeName(root).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(databases).constData(), 0755) == 0);

        {
            MainController c;
            QSignalSpy loaded(&c, &MainController::databaseUpdated);
            c.loadDatabase(); // migrates, with a backup made first
            QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 20000);
            // The translation database check runs beside the start; reading the texts waits for it.
            c.interfaceTexts({QStringLiteral("Login")}, QStringLiteral("English"));
        }
        for (const QString &f : files + QStringList{MigrationRunner::backupPath(db, QStringLiteral("002"))})
            QVERIFY2(fileMode(f) == 0600, qPrintable(QStringLiteral("%1: %2").arg(f).arg(fileMode(f), 0, 8)));
        for (const QString &f : shared)
            QVERIFY2(fileMode(f) == 0644, qPrintable(QStringLiteral("%1: %2").arg(f).arg(fileMode(f), 0, 8)));
        QCOMPARE(fileMode(root), 0700);
        QCOMPARE(fileMode(databases), 0700);
    }

    // A settings.ini with values it may not hold is kept aside at start and replaced at once by
    // the settings in use, each bad key at its default.
    void damagedSettingsKeptAtStart()
    {
        TestDataHome home;
        const QString folder = home.appDataDir() + QStringLiteral("/settings");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray damaged = "[DISPLAY_CONFIGURATION]\nAXIS_PRECISION=-99999999999\nDIOPTER_PRECISION=2\n"
                                   "[SCREENING]\nSCREENING_MODE=maybe\n";
        writeBytes(folder + QStringLiteral("/settings.ini"), damaged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("AXIS_PRECISION holds")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SCREENING_MODE holds")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("settings.ini holds 2 values")));
        MainController c;
        QCOMPARE(c.settings().display.axisPrecision, 1);
        QCOMPARE(c.settings().display.diopterPrecision, 2);
        QCOMPARE(c.settings().screeningMode, false);
        QCOMPARE(readFile(folder + QStringLiteral("/settings.ini.broken")), damaged);
        QSettings ini(folder + QStringLiteral("/settings.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("DISPLAY_CONFIGURATION/AXIS_PRECISION")).toString(), QStringLiteral("1"));
        QCOMPARE(ini.value(QStringLiteral("SCREENING/SCREENING_MODE")).toString(), QStringLiteral("false"));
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

    // A thread still in its job when the controller goes is let finish it (a store, a DICOM
    // file): never cut off, which would abort the process and leave a half-written file.
    void slowJobsAtShutdownEndCleanly_data()
    {
        QTest::addColumn<bool>("databaseWorker");
        QTest::addColumn<int>("jobMs");
        // Each a little longer than the thread's usual bound (5 s and 2 s).
        QTest::newRow("database worker") << true << 5600;
        QTest::newRow("DICOM writer") << false << 2600;
    }
    void slowJobsAtShutdownEndCleanly()
    {
        QFETCH(bool, databaseWorker);
        QFETCH(int, jobMs);
        TestDataHome home;
        auto c = std::make_unique<MainController>();
        QThread *thread = databaseWorker ? c->dbWorkerThread : c->findChildren<QThread *>().first();
        QVERIFY(thread && thread->isRunning());
        auto *job = new QObject();
        job->moveToThread(thread);
        connect(thread, &QThread::finished, job, &QObject::deleteLater);
        QAtomicInt entered = 0;
        QAtomicInt ended = 0;
        QMetaObject::invokeMethod(job, [&entered, &ended, jobMs]() {
            entered = 1;
            QThread::msleep(static_cast<unsigned long>(jobMs));
            ended = 1;
        });
        QTRY_COMPARE(entered.loadRelaxed(), 1);
        QElapsedTimer t;
        t.start();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("still finishing its job; waiting for it"));
        c.reset();
        QCOMPARE(ended.loadRelaxed(), 1);
        QVERIFY2(t.elapsed() >= jobMs - 500, qPrintable(QString::number(t.elapsed())));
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
