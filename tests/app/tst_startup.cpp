#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TstStartup : public QObject
{
    Q_OBJECT

private:
    struct Run
    {
        int exitCode = 0;
        QString out;
    };

    Run runProbe(const QString &program, const QTemporaryDir &home)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Values a user might have set: the start-up must overwrite every one.
        env.insert(QStringLiteral("QT_BLUETOOTH_BACKEND"), QStringLiteral("bluez"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
        env.insert(QStringLiteral("QSG_RHI_BACKEND"), QStringLiteral("vulkan"));
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--user"));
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
        QVERIFY2(r.out.contains(QStringLiteral("ENV QT_LOGGING_RULES=qt.bluetooth.*=true\n")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("ENV QSG_RHI_BACKEND=opengl\n")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral(
                     "ENV QTWEBENGINE_CHROMIUM_FLAGS=--incognito --disable-plugins --disable-extensions\n")),
                 qPrintable(r.out));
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
