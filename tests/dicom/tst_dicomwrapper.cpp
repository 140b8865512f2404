/*
 * Tests ZvDicomWrapper, the QObject through which QML and queued calls reach the writer: its
 * meta-object, its signals, its use on a worker thread and its handling of the data dictionary.
 * The in-process tests share one temporary directory and the UID root that initTestCase puts into
 * the environment, so a test that changes the root has to put it back. The dictionary tests start
 * the DICT_PROBE program instead, because a dictionary once loaded stays with its process. They
 * read its findings from the printed text.
 */
#include "DicomTestSupport.h"
#include "ZvDicomWrapper.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

// Atomic because Qt calls the message handler on whichever thread logs.
std::atomic<int> messageCount{0};
QtMessageHandler previousHandler = nullptr;

// Counts a message, then forwards it, so that Qt Test still sees and prints what was logged.
void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    ++messageCount;
    // previousHandler is assigned after qInstallMessageHandler returns. A message that arrives in
    // between is counted but not forwarded.
    if (previousHandler)
        previousHandler(type, context, message);
}

// The base request plus one measured eye. The tests expect it to be written, so when it is refused
// the cause lies outside the request.
QVariantMap goodRequest()
{
    QVariantMap request = baseRequest();
    request.insert(QStringLiteral("rightEye"), QVariantMap{{QStringLiteral("sphere"), -1.0}});
    return request;
}

struct ProbeRun
{
    QString output;
    bool ok = false;
};

} // namespace

class TstDicomWrapper : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Starts the probe with its data directory moved to dataHome, so an extracted dictionary lands
    // in a temporary directory and not in the user's own.
    ProbeRun runProbe(const QString &dataHome, bool withoutDictionary)
    {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        // Switches on the debug messages of this logging category, which the callers search and
        // count in the output.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zv.dicom.debug=true"));
        // A path to a file that does not exist makes the toolkit start without a dictionary.
        // Otherwise the variable is removed, so that a setting from the session cannot interfere
        // with the toolkit's own default.
        if (withoutDictionary)
            env.insert(QStringLiteral("DCMDICTPATH"), dataHome + QStringLiteral("/no-such-dictionary.dic"));
        else
            env.remove(QStringLiteral("DCMDICTPATH"));
        probe.setProcessEnvironment(env);
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QStringLiteral(DICT_PROBE), {});
        ProbeRun run;
        // The exit code is asked for only when the probe has ended within 30 seconds.
        run.ok = probe.waitForFinished(30000) && probe.exitCode() == 0;
        run.output = QString::fromUtf8(probe.readAll());
        return run;
    }

    static QString probePath(const ProbeRun &run)
    {
        for (const QString &line : run.output.split(QLatin1Char('\n'))) {
            // "path=" is 5 characters long, so mid(5) is the bare path. Without such a line the
            // result is an empty string.
            if (line.startsWith(QLatin1String("path=")))
                return line.mid(5);
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        qputenv("ZV_DICOM_UID_ROOT", testUidRoot());
    }

    // Pins names, argument types and order of the methods. moc lists signals before other methods,
    // so a new signal shifts generateDicom, and queuedCallsOnWorkerThread finds generateDicom by
    // its name and argument types at run time.
    void metaObjectOrder()
    {
        const QMetaObject &mo = ZvDicomWrapper::staticMetaObject;
        // QObject's own methods come first in the numbering, so the wrapper's start at this index.
        const int base = QObject::staticMetaObject.methodCount();
        QCOMPARE(mo.methodCount() - base, 3);
        QCOMPARE(mo.method(base).methodSignature(), QByteArray("progressChanged(int,QString)"));
        QCOMPARE(mo.method(base + 1).methodSignature(), QByteArray("dicomCreated(bool,QString)"));
        QCOMPARE(mo.method(base + 2).methodSignature(), QByteArray("generateDicom(QString,QVariantMap)"));
        // The class info that QML_ELEMENT records when the type takes its QML name from the C++
        // class.
        QCOMPARE(QByteArray(mo.classInfo(mo.indexOfClassInfo("QML.Element")).value()), QByteArray("auto"));
    }

    void oneSignalPerCall()
    {
        ZvDicomWrapper wrapper;
        QSignalSpy created(&wrapper, &ZvDicomWrapper::dicomCreated);
        QSignalSpy progress(&wrapper, &ZvDicomWrapper::progressChanged);
        const QString file = dir.filePath(QStringLiteral("one.dcm"));
        QVERIFY(wrapper.generateDicom(file, goodRequest()));
        QCOMPARE(created.count(), 1);
        QCOMPARE(created.at(0).at(0).toBool(), true);
        QCOMPARE(created.at(0).at(1).toString(), QStringLiteral("DICOM generated successfully: ") + file);
        QCOMPARE(progress.first().at(1).toString(), QStringLiteral("Validating input data"));
        // The last progress value of a successful call is 95: completion is told by dicomCreated,
        // not by a step of 100.
        QCOMPARE(progress.last().at(0).toInt(), 95);
        QVERIFY(loadDicom(file));

        // Emptied so that the count of 1 below belongs to the failing call alone.
        created.clear();
        // Has to be registered before the call. The inner quotes are there because QDebug quotes a
        // QString, and the test also fails if the message never comes.
        QTest::ignoreMessage(QtWarningMsg, "[DICOM] \"Patient data is missing (name or ID)\"");
        QVERIFY(!wrapper.generateDicom(dir.filePath(QStringLiteral("bad.dcm")), {}));
        QCOMPARE(created.count(), 1);
        QCOMPARE(created.at(0).at(0).toBool(), false);
        // With its cause.
        QCOMPARE(created.at(0).at(1).toString(),
                 QStringLiteral(
                     "[ERROR] There was an error trying to generate DICOM: Patient data is missing (name or ID)"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("bad.dcm"))));
    }

    void invalidSiteRootFailsEveryWrite()
    {
        // 29 characters, two more than a root may have.
        qputenv("ZV_DICOM_UID_ROOT", "2.25.1234567890123456789012.5");
        ZvDicomWrapper wrapper;
        QSignalSpy created(&wrapper, &ZvDicomWrapper::dicomCreated);
        QVERIFY(!wrapper.generateDicom(dir.filePath(QStringLiteral("root.dcm")), goodRequest()));
        // Put back before the remaining checks: a failing one returns at once, and later tests
        // would inherit the bad root.
        qputenv("ZV_DICOM_UID_ROOT", testUidRoot());
        QCOMPARE(created.count(), 1);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("root.dcm"))));
    }

    void queuedCallsOnWorkerThread()
    {
        QThread thread;
        // No parent, because an object with a parent cannot be moved to another thread.
        auto *wrapper = new ZvDicomWrapper(nullptr);
        wrapper->moveToThread(&thread);
        // The wrapper belongs to the worker thread, so its deletion is tied to the end of that
        // thread rather than done from here.
        connect(&thread, &QThread::finished, wrapper, &QObject::deleteLater);
        QSignalSpy created(wrapper, &ZvDicomWrapper::dicomCreated);
        thread.start();
        const QString a = dir.filePath(QStringLiteral("queued-a.dcm"));
        const QString b = dir.filePath(QStringLiteral("queued-b.dcm"));
        // Both calls are posted without waiting. The worker takes them from its event queue in
        // order, so the first signal belongs to a and the second to b.
        QVERIFY(QMetaObject::invokeMethod(wrapper, "generateDicom", Qt::QueuedConnection, Q_ARG(QString, a),
                                          Q_ARG(QVariantMap, goodRequest())));
        QVERIFY(QMetaObject::invokeMethod(wrapper, "generateDicom", Qt::QueuedConnection, Q_ARG(QString, b),
                                          Q_ARG(QVariantMap, goodRequest())));
        // Keeps this thread's event loop running while it waits, up to 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(created.count(), 2, 20000);
        thread.quit();
        QVERIFY(thread.wait(5000));
        QVERIFY(created.at(0).at(1).toString().endsWith(a));
        QVERIFY(created.at(1).at(1).toString().endsWith(b));
        auto fa = loadDicom(a);
        auto fb = loadDicom(b);
        QVERIFY(fa && fb);
        // Two files written back to back from equal requests still need different instance UIDs.
        QVERIFY(attr(fa->getDataset(), DCM_SOPInstanceUID) != attr(fb->getDataset(), DCM_SOPInstanceUID));
    }

    void laterInstancesLogNothing()
    {
        // Takes whatever the first construction in a process may log, so that the count covers the
        // second alone.
        ZvDicomWrapper first;
        messageCount = 0;
        previousHandler = qInstallMessageHandler(countingHandler);
        ZvDicomWrapper second;
        // Restored before the comparison, so the counting handler does not outlive this test when
        // it fails.
        qInstallMessageHandler(previousHandler);
        QCOMPARE(messageCount.load(), 0);
    }

    // A process whose toolkit finds no dictionary extracts the shipped one once, on the first file
    // rather than at construction, keeps a non-empty one and replaces an empty one.
    void dictionaryExtraction()
    {
        // The three probe runs below share this directory: each finds the dictionary file as the
        // step before it left it.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray shipped = readAll(QStringLiteral(SHIPPED_DICTIONARY));
        QVERIFY(!shipped.isEmpty());

        ProbeRun run = runProbe(home.path(), true);
        QVERIFY2(run.ok, qPrintable(run.output));
        const QString path = probePath(run);
        // Checked before the file is edited and truncated below, so those steps stay within the
        // temporary directory.
        QVERIFY(path.startsWith(home.path()));
        // constructed=0 and then loaded=1 show that the dictionary was still missing after
        // construction and was there by the end.
        QVERIFY2(run.output.contains(QStringLiteral("constructed=0")), qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("loaded=1")), qPrintable(run.output));
        QCOMPARE(run.output.count(QStringLiteral("[DICOM] Loaded external data dictionary from")), 1);
        QCOMPARE(readAll(path), shipped);

        // Non-empty: used as it stands, not rewritten.
        {
            // The inner scope closes the file, so the appended line is on disk before it is read
            // back and the next probe starts.
            QFile f(path);
            QVERIFY(f.open(QIODevice::Append));
            f.write("# local note\n");
        }
        const QByteArray edited = readAll(path);
        run = runProbe(home.path(), true);
        QVERIFY2(run.ok && run.output.contains(QStringLiteral("loaded=1")), qPrintable(run.output));
        QCOMPARE(readAll(path), edited);

        // Empty: replaced by the shipped copy.
        {
            QFile f(path);
            // Leaves a file that exists with zero bytes, a different case from the missing file of
            // the first run.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        run = runProbe(home.path(), true);
        QVERIFY2(run.ok && run.output.contains(QStringLiteral("loaded=1")), qPrintable(run.output));
        QCOMPARE(readAll(path), shipped);
    }

    void toolkitDictionaryWritesNoFile()
    {
        QTemporaryDir home;
        const ProbeRun run = runProbe(home.path(), false);
        QVERIFY2(run.ok && run.output.contains(QStringLiteral("loaded=1")), qPrintable(run.output));
        // The files written log their own steps; nothing is extracted or loaded.
        QVERIFY2(!run.output.contains(QStringLiteral("data dictionary")), qPrintable(run.output));
        QVERIFY(!run.output.contains(QStringLiteral("Failed to extract")));
        // The path the probe reports must not exist, since this home directory was new and the
        // toolkit needed no extracted copy.
        QVERIFY(!QFile::exists(probePath(run)));
    }
};

QTEST_GUILESS_MAIN(TstDicomWrapper)
#include "tst_dicomwrapper.moc"
