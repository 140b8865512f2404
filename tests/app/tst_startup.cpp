#include <QProcess>
#include <QSettings>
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
};

QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
