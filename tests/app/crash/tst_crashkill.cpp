// The controller ended abruptly (SIGKILL) in the middle of its work, in a child process, then
// started again on the same data folder: the patient database stays sound, every device result
// ends up stored once with all its frames, and every file the application replaces reads back
// as its last complete write or the one before, never empty or a mix. The kill points are named
// places inside the writes (commits, file replacements, the database file's pages a checkpoint
// writes) and random moments.
// ZV_CRASH_KILLS multiplies the number of kills (by hand: ZV_CRASH_KILLS=5); ZV_CRASH_SEED repeats
// a run's random moments.
#include "DbConnection.h"
#include "DbController.h"
#include "DeviceDumpCompare.h"
#include "MainController.h"
#include "PairedDeviceStore.h"
#include "ScreeningConfigFile.h"
#include "SimDeviceProcess.h"
#include "settings/AppSettings.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <dcmtk/dcmdata/dcfilefo.h>

namespace {

constexpr double kScale = 0.05;

struct ChildRun
{
    bool killed = false; // ended by SIGKILL, its own or ours
    int exitCode = -1;
    QStringList lines;

    int lastRound() const
    {
        int last = 0;
        for (const QString &l : lines)
            if (l.startsWith(QLatin1String("round ")))
                last = l.mid(6).toInt();
        return last;
    }
    QString valueOf(const QString &key) const
    {
        for (const QString &l : lines)
            if (l.startsWith(key + QLatin1Char(' ')))
                return l.mid(key.size() + 1);
        return {};
    }
};

// One query's first column, as text.
QStringList column(QSqlDatabase &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(sql))
        return {QStringLiteral("error: ") + q.lastError().text()};
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class TstCrashKill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void copyUnderKills();
    void filesUnderKills();
    void patientEditUnderKills();
    void reportUnderKills();

private:
    ChildRun runChild(const QStringList &args, const QString &home, const QByteArray &crashAt = {},
                      int killAfterMs = -1);
    // Integrity, schema and no row twice: what must hold after any kill.
    QStringList soundDatabase(const QString &patientsDir, const QString &serial);
    int kills(int base) const { return base * m_multiplier; }

    QTemporaryDir m_dir;
    QRandomGenerator m_random;
    int m_multiplier = 1;
    QStringList m_schema;
};

void TstCrashKill::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_multiplier = std::max(1, qEnvironmentVariableIntValue("ZV_CRASH_KILLS"));
    const quint32 seed = qEnvironmentVariableIsSet("ZV_CRASH_SEED")
                             ? quint32(qEnvironmentVariableIntValue("ZV_CRASH_SEED"))
                             : QRandomGenerator::global()->generate();
    m_random.seed(seed);
    qInfo("random kill moments: ZV_CRASH_SEED=%u", seed);
}

ChildRun TstCrashKill::runChild(const QStringList &args, const QString &home, const QByteArray &crashAt,
                                int killAfterMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home);
    env.insert(QStringLiteral("ZV_PAIRING_KEY"), QStringLiteral("0x0123456789ABCDEF")); // the simulator's test key
    env.insert(QStringLiteral("ZV_PAIRING_REQUIRE_INTEGRITY"), QStringLiteral("0"));
    env.insert(QStringLiteral("ZV_BT_BACKEND"), QStringLiteral("sim"));
    env.insert(QStringLiteral("ZV_CRASH_TIME_SCALE"), QString::number(kScale));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!crashAt.isEmpty())
        env.insert(QStringLiteral("ZV_CRASH_AT"), QString::fromLatin1(crashAt));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(ZV_CRASH_CHILD_PATH), args);
    ChildRun run;
    if (!p.waitForStarted(10000))
        return run;
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 300000) {
        p.waitForFinished(5);
        if (killAfterMs >= 0 && t.elapsed() >= killAfterMs && p.state() == QProcess::Running) {
            p.kill(); // SIGKILL
            p.waitForFinished(10000);
        }
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(10000);
    }
    for (const QByteArray &l : p.readAllStandardOutput().split('\n'))
        if (!l.isEmpty())
            run.lines << QString::fromUtf8(l);
    run.killed = p.exitStatus() == QProcess::CrashExit;
    run.exitCode = run.killed ? -1 : p.exitCode();
    return run;
}

QStringList TstCrashKill::soundDatabase(const QString &patientsDir, const QString &serial)
{
    QStringList problems;
    const QString file = DbConnection::patientDatabaseFile(patientsDir);
    if (!QFile::exists(file))
        return problems; // killed before the database was made
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crashCheck"));
        db.setDatabaseName(file);
        if (!db.open())
            return {QStringLiteral("cannot open: ") + db.lastError().text()};
        const QStringList integrity = column(db, QStringLiteral("PRAGMA integrity_check"));
        if (integrity != QStringList{QStringLiteral("ok")})
            problems << QStringLiteral("integrity_check: ") + integrity.join(QLatin1String("; "));
        const QStringList schema =
            column(db, QStringLiteral("SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_master "
                                      "ORDER BY name")) +
            column(db, QStringLiteral("SELECT * FROM __migrations ORDER BY 1"));
        if (m_schema.isEmpty())
            m_schema = schema;
        else if (schema != m_schema)
            problems << QStringLiteral("schema or __migrations changed");
        const QStringList twice =
            column(db, QStringLiteral("SELECT device_result_id FROM results WHERE device_serial_number = '%1' "
                                      "GROUP BY device_result_id, reset_index HAVING COUNT(*) > 1")
                           .arg(serial)) +
            column(db, QStringLiteral("SELECT results_id FROM aberrometry_db GROUP BY results_id, nframe "
                                      "HAVING COUNT(*) > 1")) +
            column(db, QStringLiteral("SELECT results_id FROM keratometry_db GROUP BY results_id, nframe "
                                      "HAVING COUNT(*) > 1"));
        if (!twice.isEmpty())
            problems << QStringLiteral("stored twice: ") + twice.join(QLatin1String(", "));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crashCheck"));
    return problems;
}

// A copy of 200 results, ended at commits, just after commits (between a record and its frames,
// between frame chunks) and at random moments; each run resumes where the last one was ended.
void TstCrashKill::copyUnderKills()
{
    SimDeviceProcess sim;
    const QString env = m_dir.filePath(QStringLiteral("environment.json"));
    const QString mac = QStringLiteral("02:5A:56:00:30:01");
    QVERIFY(sim.start({"--announce", env, "--address", mac, "--ack-timeout-ms", "20000", "--results", "300",
                       "--abe-frames", "20-40", "--ker-frames", "20-40"}));
    const QString home = m_dir.filePath(QStringLiteral("copy"));
    QVERIFY(QDir().mkpath(home));
    const QString serial = sim.control({{"cmd", "dump"}}).value("dataSet").toObject().value("serialNumber").toString();

    QList<QPair<QByteArray, int>> plan; // (named point, or empty for a random moment; count or ms)
    plan << qMakePair(QByteArray(), 0); // before anything is copied: the first start
    for (int i = 0; i < kills(4); ++i) {
        plan << qMakePair(QByteArray("db-commit"), 2 + int(m_random.bounded(60)));
        plan << qMakePair(QByteArray(), 300 + int(m_random.bounded(1200)));
        plan << qMakePair(QByteArray("db-committed"), 1 + int(m_random.bounded(60)));
        plan << qMakePair(QByteArray(), 300 + int(m_random.bounded(1200)));
    }
    // Between two pages a checkpoint copies from the log into the database file: the copy's log is
    // checkpointed when its last connection closes, so such a run also copies what is left first.
    for (int i = 0; i < kills(2); ++i)
        plan << qMakePair(QByteArray("db-file-write"), 1 + int(m_random.bounded(40)));

    QString patientsDir;
    int ended = 0;
    int fileWriteKills = 0;
    for (const auto &[point, n] : plan) {
        const QByteArray crashAt = point.isEmpty() ? QByteArray() : point + ':' + QByteArray::number(n);
        const ChildRun run = runChild({"copy", env, mac}, home, crashAt, point.isEmpty() ? n : -1);
        const QString what = point.isEmpty() ? QStringLiteral("at %1 ms").arg(n) : QString::fromLatin1(crashAt);
        QVERIFY2(run.killed || run.exitCode == 0, qPrintable(what + QStringLiteral(": exit %1").arg(run.exitCode)));
        ended += run.killed;
        if (point == "db-file-write")
            fileWriteKills += run.killed;
        if (patientsDir.isEmpty())
            patientsDir = run.valueOf(QStringLiteral("patients"));
        if (!patientsDir.isEmpty()) {
            const QStringList problems = soundDatabase(patientsDir, serial);
            QVERIFY2(problems.isEmpty(), qPrintable(what + QStringLiteral(": ") + problems.join(QLatin1Char('\n'))));
        }
    }
    // Then a run that is left to finish.
    const ChildRun last = runChild({"copy", env, mac}, home);
    QCOMPARE(last.exitCode, 0);
    if (patientsDir.isEmpty())
        patientsDir = last.valueOf(QStringLiteral("patients"));
    QVERIFY(!patientsDir.isEmpty());
    const QStringList problems = soundDatabase(patientsDir, serial);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    const QStringList stored =
        DeviceDumpCompare::compareWithDevice(sim.control({{"cmd", "dump"}}).value("dataSet").toObject(), patientsDir);
    QVERIFY2(stored.isEmpty(), qPrintable(stored.join(QLatin1Char('\n'))));
    qInfo("copy: %d of %d runs ended abruptly; the last run %s", ended, int(plan.size()),
          qPrintable(last.lines.value(last.lines.size() - 1)));
    QVERIFY(ended >= plan.size() / 2);
    QVERIFY2(fileWriteKills > 0, "no run ended inside a write of the database file");
}

// settings.ini, pairedDevices.json, screening.json and login.lock replaced again and again: each
// reads back as its last complete write or the next one.
void TstCrashKill::filesUnderKills()
{
    const QString folder = m_dir.filePath(QStringLiteral("files"));
    QVERIFY(QDir().mkpath(folder));
    int known = 0; // the round every file held at the last check (0: none written yet)
    bool lockSeen = false;
    QList<QPair<QByteArray, int>> plan;
    for (int i = 0; i < kills(1); ++i)
        for (const auto &p : {qMakePair(QByteArray("settings-save"), 1), qMakePair(QByteArray("file-replace"), 2),
                              qMakePair(QByteArray("file-replace"), 9), qMakePair(QByteArray("settings-save"), 5)})
            plan << p;
    for (int i = 0; i < kills(3); ++i)
        plan << qMakePair(QByteArray(), 50 + int(m_random.bounded(400)));
    for (const auto &[point, n] : plan) {
        const QByteArray crashAt = point.isEmpty() ? QByteArray() : point + ':' + QByteArray::number(n);
        const ChildRun run = runChild({"files", folder, "200"}, folder, crashAt, point.isEmpty() ? n : -1);
        QVERIFY2(run.killed || run.exitCode == 0, qPrintable(QStringLiteral("exit %1").arg(run.exitCode)));
        const int done = run.lastRound();
        // A file present holds a whole round; one absent is right only before the first write.
        const QList<int> allowed = done == 0 ? QList<int>{std::max(known, 1), 1} : QList<int>{done, done + 1};
        const QString what = QString::fromLatin1(crashAt.isEmpty() ? "a random moment" : crashAt);

        AppSettings settings;
        const bool hasSettings = settings.load(folder + QStringLiteral("/settings.ini"));
        const int settingsRound = hasSettings ? settings.pdf.storeName.mid(6).toInt() : 0; // 0: empty
        QVERIFY2(hasSettings || known == 0, qPrintable(what + QStringLiteral(": settings.ini lost")));
        QVERIFY2(!hasSettings || allowed.contains(settingsRound),
                 qPrintable(what + QStringLiteral(": settings.ini holds ") + settings.pdf.storeName));

        PairedDeviceStore paired(folder);
        const bool hasPaired = paired.load() && !paired.devices().isEmpty();
        QVERIFY2(hasPaired || known == 0, qPrintable(what + QStringLiteral(": pairedDevices.json lost")));
        if (hasPaired) {
            const int round = paired.devices().constLast().alias.mid(6).toInt();
            QVERIFY2(
                allowed.contains(round) || round == settingsRound - 1,
                qPrintable(what + QStringLiteral(": pairedDevices.json holds ") + paired.devices().constLast().alias));
        }
        QVariantMap screening;
        const auto read = ScreeningConfigFile::read(folder + QStringLiteral("/screening.json"), &screening, nullptr);
        if (read == ScreeningConfigFile::ReadStatus::Read) {
            const int round = screening.value(QStringLiteral("round")).toInt();
            QVERIFY2(allowed.contains(round) || round == settingsRound - 1,
                     qPrintable(what + QStringLiteral(": screening.json holds round %1").arg(round)));
        } else {
            QVERIFY2(known == 0, qPrintable(what + QStringLiteral(": screening.json lost or damaged")));
        }
        QFile lockFile(folder + QStringLiteral("/login.lock"));
        if (lockFile.open(QIODevice::ReadOnly)) {
            // One refusal or none, as the rounds leave it; never empty or cut.
            const QJsonObject lock = QJsonDocument::fromJson(lockFile.readAll()).object();
            const int refusals = lock.value(QStringLiteral("failedCount")).toInt(-1);
            QVERIFY2((refusals == 0 || refusals == 1) && lock.value(QStringLiteral("deadlineMs")).toInt(-1) == 0,
                     qPrintable(what + QStringLiteral(": login.lock damaged")));
            lockSeen = true;
        } else {
            QVERIFY2(!lockSeen, qPrintable(what + QStringLiteral(": login.lock lost")));
        }
        known = settingsRound;
    }
}

// One patient field stored again and again: the stored value is the last one stored or the next.
void TstCrashKill::patientEditUnderKills()
{
    const QString home = m_dir.filePath(QStringLiteral("edit"));
    QVERIFY(QDir().mkpath(home));
    const QString studyId = QStringLiteral("CRASH-1");
    const ChildRun first = runChild({"edit", studyId, "1"}, home);
    QCOMPARE(first.exitCode, 0);
    const QString patientsDir = first.valueOf(QStringLiteral("patients"));
    int known = 1;
    // Each edit is one statement of its own: random moments only.
    QList<QPair<QByteArray, int>> plan;
    for (int i = 0; i < kills(5); ++i)
        plan << qMakePair(QByteArray(), 300 + int(m_random.bounded(1500)));
    for (const auto &[point, n] : plan) {
        const QByteArray crashAt = point.isEmpty() ? QByteArray() : point + ':' + QByteArray::number(n);
        const ChildRun run = runChild({"edit", studyId, "400"}, home, crashAt, point.isEmpty() ? n : -1);
        QVERIFY2(run.killed || run.exitCode == 0, qPrintable(QStringLiteral("exit %1").arg(run.exitCode)));
        const int done = run.lastRound();
        const QList<int> allowed = done == 0 ? QList<int>{known, 1} : QList<int>{done, done + 1};
        const QStringList problems = soundDatabase(patientsDir, QString());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        const QString email =
            DbController::getPatient(patientsDir, studyId).value(QStringLiteral("patient_email")).toString();
        const int round = email.mid(6, email.indexOf(QLatin1Char('@')) - 6).toInt();
        QVERIFY2(allowed.contains(round), qPrintable(QString::fromLatin1(crashAt) + QStringLiteral(": ") + email));
        known = round;
    }
}

// A PDF report and its DICOM file written again and again: each file on disk is a whole one.
void TstCrashKill::reportUnderKills()
{
    const QString folder = m_dir.filePath(QStringLiteral("report"));
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(runChild({"report", folder, "1"}, folder).exitCode, 0);
    QList<QPair<QByteArray, int>> plan;
    for (int i = 0; i < kills(1); ++i)
        plan << qMakePair(QByteArray("file-replace"), 1) << qMakePair(QByteArray("file-replace"), 2);
    for (int i = 0; i < kills(3); ++i)
        plan << qMakePair(QByteArray(), 300 + int(m_random.bounded(3000)));
    for (const auto &[point, n] : plan) {
        const QByteArray crashAt = point.isEmpty() ? QByteArray() : point + ':' + QByteArray::number(n);
        const ChildRun run = runChild({"report", folder, "50"}, folder, crashAt, point.isEmpty() ? n : -1);
        QVERIFY2(run.killed || run.exitCode == 0, qPrintable(QStringLiteral("exit %1").arg(run.exitCode)));
        const QString what = QString::fromLatin1(crashAt.isEmpty() ? "a random moment" : crashAt);
        QFile pdf(folder + QStringLiteral("/report.pdf"));
        QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(what + QStringLiteral(": report.pdf lost")));
        const QByteArray bytes = pdf.readAll();
        QVERIFY2(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF"),
                 qPrintable(what + QStringLiteral(": report.pdf is not whole")));
        DcmFileFormat dicom;
        QVERIFY2(dicom.loadFile((folder + QStringLiteral("/report.dcm")).toStdString().c_str()).good(),
                 qPrintable(what + QStringLiteral(": report.dcm is not whole")));
    }
}

QTEST_MAIN(TstCrashKill)
#include "tst_crashkill.moc"
