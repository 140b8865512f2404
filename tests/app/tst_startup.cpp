#include "FileSizeLimit.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

class TstStartup : public QObject
{
    Q_OBJECT

private:
    static constexpr const char *kSecrets[] = {"FIELD_CIPHER_PASSPHRASE", "SUPPORT_FILE_PASSPHRASE", "RECOVERY_SALT",
                                               "PAIRING_KEY", "DICOM_UID_ROOT"};

    struct Run
    {
        int exitCode = 0;
        QString out;
    };

    Run runProbe(const QString &program, const QTemporaryDir &home, const QList<QPair<QString, QString>> &extra = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Values a user might have set: the start-up must overwrite every one but the logging rules.
        env.insert(QStringLiteral("QT_BLUETOOTH_BACKEND"), QStringLiteral("bluez"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
        env.insert(QStringLiteral("QSG_RHI_BACKEND"), QStringLiteral("vulkan"));
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--user"));
        for (const char *key : kSecrets)
            env.remove(QStringLiteral("ZV_") + QLatin1String(key));
        for (const auto &[name, value] : extra)
            env.insert(name, value);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, {});
        if (!p.waitForFinished(60000))
            p.kill();
        return {p.exitCode(), QString::fromUtf8(p.readAll())};
    }

private slots:
    void mainDocumentSeesTheBackEnd()
    {
        QTemporaryDir home;
        const Run r = runProbe(QStringLiteral(PROBE_OK), home);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(QStringLiteral("PROBE enums 4 4 1")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("PROBE keys z20 kCylinder_D")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("PROBE os true")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("PROBE screening true true")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("PROBE version 4.1.0")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("PROBE patients %1/").arg(home.path())), qPrintable(r.out));
    }

    void environmentIsOverwritten()
    {
        QTemporaryDir home;
        const Run r = runProbe(QStringLiteral(PROBE_OK), home);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(QStringLiteral("ENV QT_BLUETOOTH_BACKEND=winrt\n")), qPrintable(r.out));
        // The user's logging rules are theirs: debug lines are off unless they or --verbose ask.
        QVERIFY2(r.out.contains(QStringLiteral("ENV QT_LOGGING_RULES=*.debug=false\n")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("ENV QSG_RHI_BACKEND=opengl\n")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral(
                     "ENV QTWEBENGINE_CHROMIUM_FLAGS=--incognito --disable-plugins --disable-extensions\n")),
                 qPrintable(r.out));
    }

    // A start on the development defaults says which secrets they serve, never their values.
    void developmentDefaultsNamedAtStart()
    {
        QTemporaryDir home;
        const Run r = runProbe(QStringLiteral(PROBE_OK), home);
        QCOMPARE(r.exitCode, 0);
        const QStringList warnings = r.out.split(QLatin1Char('\n')).filter(QStringLiteral("development defaults"));
        QCOMPARE(warnings.size(), 1);
        for (const char *key : kSecrets)
            QVERIFY2(warnings.first().contains(QLatin1String(key)), qPrintable(warnings.first()));
        QSettings defaults(qEnvironmentVariable("ZV_TEST_SOURCE_DIR") + "/assets/site/site-defaults.ini",
                           QSettings::IniFormat);
        defaults.beginGroup(QStringLiteral("SITE"));
        for (const char *key : kSecrets) {
            const QString value = defaults.value(QLatin1String(key)).toString();
            QVERIFY(!value.isEmpty());
            QVERIFY2(!r.out.contains(value), key);
        }

        // An installation with its own values: no warning.
        QTemporaryDir own;
        const Run mine = runProbe(QStringLiteral(PROBE_OK), own,
                                  {{"ZV_FIELD_CIPHER_PASSPHRASE", "Site.Field-1"},
                                   {"ZV_SUPPORT_FILE_PASSPHRASE", "SiteSupport2"},
                                   {"ZV_RECOVERY_SALT", "SITE-SALT"},
                                   {"ZV_PAIRING_KEY", "0x0123456789ABCDEF"},
                                   {"ZV_DICOM_UID_ROOT", "1.2.3.4"}});
        QCOMPARE(mine.exitCode, 0);
        QVERIFY2(!mine.out.contains(QStringLiteral("development defaults")), qPrintable(mine.out));
    }

    void brokenMainDocumentExitsWithMinusOne()
    {
        QTemporaryDir home;
        const Run r = runProbe(QStringLiteral(PROBE_BROKEN), home);
        QCOMPARE(r.exitCode, 255); // -1 as a process status
        // The controller was still torn down in order: the teardown report follows the loop.
        QVERIFY2(r.out.contains(QStringLiteral("ENV QT_BLUETOOTH_BACKEND=winrt")), qPrintable(r.out));
    }

    // A second start on the same data folder says that the application is open and ends before
    // it reads or writes anything there; a lock left by a process that is gone is taken over.
    void secondStartEnds()
    {
        QTemporaryDir home;
        // The probe's data folder takes its program name.
        const QString dataFolder = home.filePath(QStringLiteral("startup_probe_ok"));
        QVERIFY(QDir().mkpath(dataFolder));
        const QString lockPath = dataFolder + QStringLiteral("/instance.lock");
        const QList<QPair<QString, QString>> noticeExits{{"ZV_DEV_FIRST_FRAME_EXIT", "1"}};
        {
            QLockFile first(lockPath);
            QVERIFY(first.tryLock(0));
            const Run second = runProbe(QStringLiteral(PROBE_OK), home, noticeExits);
            QCOMPARE(second.exitCode, 1);
            QVERIFY2(second.out.contains(QStringLiteral("already open")), qPrintable(second.out));
            QVERIFY2(second.out.contains(QStringLiteral("first frame: notice The application is already open")),
                     qPrintable(second.out));
            QVERIFY2(!second.out.contains(QStringLiteral("PROBE")), qPrintable(second.out));
            QCOMPARE(QDir(dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList{QStringLiteral("instance.lock")});
        }
        // The first one gone, a start opens as usual.
        const Run again = runProbe(QStringLiteral(PROBE_OK), home, noticeExits);
        QCOMPARE(again.exitCode, 0);
        QVERIFY2(again.out.contains(QStringLiteral("PROBE patients")), qPrintable(again.out));

        // A lock of a process that ended without removing it.
        QProcess gone;
        gone.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
        QVERIFY(gone.waitForStarted(10000));
        const qint64 gonePid = gone.processId();
        QVERIFY(gone.waitForFinished(10000));
        QFile stale(lockPath);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray::number(gonePid) + "\nzenvara-companion\n" + QSysInfo::machineHostName().toUtf8() +
                    '\n');
        stale.close();
        const Run afterKill = runProbe(QStringLiteral(PROBE_OK), home, noticeExits);
        QCOMPARE(afterKill.exitCode, 0);
        QVERIFY2(afterKill.out.contains(QStringLiteral("PROBE patients")), qPrintable(afterKill.out));
    }

    // A first start on a full disk: no translation database can be put in place, and a built-in
    // text says so, with the folder, instead of a window without texts.
    void fullDiskAtFirstStartIsSaid()
    {
        QTemporaryDir home;
        Run r;
        {
            // Room for the small files, not for the translation database.
            FileSizeLimit limit(16 * 1024);
            QVERIFY(limit.isValid());
            r = runProbe(QStringLiteral(PROBE_OK), home, {{"ZV_DEV_FIRST_FRAME_EXIT", "1"}});
        }
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.contains(QStringLiteral("first frame: notice The application cannot write its files in ") +
                                home.filePath(QStringLiteral("startup_probe_ok")) +
                                QStringLiteral(": the disk is full")),
                 qPrintable(r.out));
        QVERIFY2(!r.out.contains(QStringLiteral("PROBE")), qPrintable(r.out));
        // With room again, the same folder starts as usual.
        const Run again = runProbe(QStringLiteral(PROBE_OK), home);
        QCOMPARE(again.exitCode, 0);
        QVERIFY2(again.out.contains(QStringLiteral("PROBE patients")), qPrintable(again.out));
    }
};

QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
