// sync_throughput [--results N] [--scale S] [--abe-frames N] [--ker-frames N] [--data DIR]: the headless
// controller copies a simulated device of N results (default 1,000 with 80 aberrometry and 170
// keratometry frames each) over the simulated link. Prints the wall time from the DB link's
// connection to the matching completion check, results/s, frames/s, the CPU time per result of
// the GUI thread, the Bluetooth thread and the other worker threads (the bench waits for the copy
// without polling, so none of it is the bench's), and beside them the baseline: the sum of the
// pauses the engine keeps between requests, as the protocol asks for them, and the wall's ratio.
// Then the floor of the CPU: the copied rows stored again by SQLite alone on the same schema and
// pragmas, in one thread, with neither link nor binding (INSERT ... SELECT from memory), committed
// a record or a chunk at a time as the copy commits them, and all in one transaction. During the
// copy a 10 ms GUI-thread timer gives the longest time the window's event loop was held (its ticks
// are a few microseconds of the GUI thread's CPU).
#include "BtBackend.h"
#include "BtManager.h"
#include "DbConnection.h"
#include "GapWatch.h"
#include "MainController.h"
#include "SimBluetoothEnvironment.h"
#include "SiteConfig.h"
#include "Timing.h"
#include "device/BluetoothControl.h"
#include "sync/DatabaseSync.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <sqlite3.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <map>
#include <vector>

namespace {

// CPU nanoseconds of each thread of this process, by thread id (schedstat, else stat ticks).
std::map<long, double> threadCpuSeconds()
{
    std::map<long, double> out;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile sched(QStringLiteral("/proc/self/task/%1/schedstat").arg(task));
        if (sched.open(QIODevice::ReadOnly)) {
            out[task.toLong()] = sched.readAll().split(' ').value(0).toDouble() / 1e9;
            continue;
        }
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
        out[task.toLong()] = (f.value(11).toDouble() + f.value(12).toDouble()) / sysconf(_SC_CLK_TCK);
    }
    return out;
}

// Voluntary context switches of each thread of this process, by thread id: the times it slept and
// was woken (an event loop's wake-ups), its involuntary ones apart.
struct Switches
{
    qint64 voluntary = 0;
    qint64 involuntary = 0;
};
std::map<long, Switches> threadSwitches()
{
    std::map<long, Switches> out;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(task));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        Switches s;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                s.voluntary = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            else if (line.startsWith("nonvoluntary_ctxt_switches:"))
                s.involuntary = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        out[task.toLong()] = s;
    }
    return out;
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    // An event loop that looks every few milliseconds: no busy polling on the measured CPU.
    QEventLoop loop;
    QTimer check, limit;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start(5);
    limit.setSingleShot(true);
    limit.start(ms);
    if (!done())
        loop.exec();
    return done();
}

double threadCpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

bool run(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    QTextStream(stderr) << "floor: " << sql << ": " << message << "\n";
    sqlite3_free(message);
    return false;
}

// The first column of a query's rows.
std::vector<qint64> integers(sqlite3 *db, const char *sql)
{
    std::vector<qint64> out;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        out.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return out;
}

// The thread CPU seconds of storing the copied database's results and frames again into a new
// file of its schema, everything read into memory beforehand; commits per record and per frame
// chunk (the copy's), or one for everything. -1 when the copy cannot be read.
double storageFloorSeconds(const QString &copied, const QString &target, bool perChunk)
{
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-wal"));
    QFile::remove(target + QStringLiteral("-shm"));
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(target).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    const QByteArray attach = "ATTACH " + QByteArray("'") + QFile::encodeName(copied).replace("'", "''") + "' AS src";
    std::vector<QByteArray> schema;
    bool ok = run(db, attach.constData());
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT sql FROM src.sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' "
                           "ORDER BY rowid",
                           -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            schema.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    // The application's pragmas for its copy connection.
    ok = ok && !schema.empty() && run(db, "PRAGMA journal_mode = WAL") && run(db, "PRAGMA synchronous = NORMAL") &&
         run(db, "PRAGMA foreign_keys = ON") && run(db, "PRAGMA wal_autocheckpoint = 10000") &&
         run(db, "PRAGMA temp_store = MEMORY");
    for (const QByteArray &sql : schema)
        ok = ok && run(db, sql.constData());
    ok = ok && run(db, "INSERT INTO main.patients SELECT * FROM src.patients") &&
         run(db, "CREATE TEMP TABLE r AS SELECT * FROM src.results ORDER BY id") &&
         run(db, "CREATE TEMP TABLE a AS SELECT * FROM src.aberrometry_db ORDER BY id") &&
         run(db, "CREATE TEMP TABLE k AS SELECT * FROM src.keratometry_db ORDER BY id") &&
         run(db, "CREATE INDEX temp.a_result ON a(results_id)") &&
         run(db, "CREATE INDEX temp.k_result ON k(results_id)");
    const std::vector<qint64> ids = integers(db, "SELECT id FROM r ORDER BY id");
    // The frames in the order they were stored.
    const std::vector<qint64> frameOrder =
        integers(db, "SELECT results_id FROM a GROUP BY results_id ORDER BY min(id)");
    ok = ok && run(db, "DETACH src");
    sqlite3_stmt *record = nullptr, *abe = nullptr, *ker = nullptr, *begin = nullptr, *commit = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO main.results SELECT * FROM r WHERE id = ?", -1, &record, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO main.aberrometry_db SELECT * FROM a WHERE results_id = ? ORDER BY id", -1, &abe,
                       nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO main.keratometry_db SELECT * FROM k WHERE results_id = ? ORDER BY id", -1, &ker,
                       nullptr);
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    ok = ok && record && abe && ker && begin && commit;
    const auto step = [&](sqlite3_stmt *st, qint64 id) {
        if (id >= 0)
            sqlite3_bind_int64(st, 1, id);
        const bool done = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        ok = ok && done;
    };
    const double start = threadCpuNow();
    if (ok && !perChunk)
        step(begin, -1);
    const auto stored = [&](sqlite3_stmt *st, qint64 id) {
        if (perChunk)
            step(begin, -1);
        step(st, id);
        if (perChunk)
            step(commit, -1);
    };
    for (qint64 id : ids)
        if (ok)
            stored(record, id);
    for (qint64 id : frameOrder) {
        if (!ok)
            break;
        stored(abe, id);
        stored(ker, id);
    }
    if (ok && !perChunk)
        step(commit, -1);
    for (sqlite3_stmt *st : {record, abe, ker, begin, commit})
        sqlite3_finalize(st);
    // Closing checkpoints the log into the file, as the copy's connection does.
    sqlite3_close(db);
    const double used = threadCpuNow() - start;
    return ok ? used : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // --data DIR keeps the application's data folder (and the simulator's transcript) there.
    QString dataDir = home.path();
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--data") == 0)
            dataDir = QString::fromLocal8Bit(argv[i + 1]);
    // The simulator writes its transcript there before the application creates its folders.
    QDir().mkpath(dataDir);
    qputenv("XDG_DATA_HOME", dataDir.toUtf8());
    if (qEnvironmentVariableIsEmpty("ZV_FIELD_CIPHER_PASSPHRASE"))
        qputenv("ZV_FIELD_CIPHER_PASSPHRASE", "Bench-Only.Passphrase1");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption resultsOpt("results", "Results on the device.", "n", "1000");
    const QCommandLineOption scaleOpt("scale", "Timer scale.", "s", "0.01");
    const QCommandLineOption abeOpt("abe-frames", "Aberrometry frames per result.", "n", "80");
    const QCommandLineOption kerOpt("ker-frames", "Keratometry frames per result.", "n", "170");
    const QCommandLineOption dataOpt("data", "Keep the data folder and the transcript here.", "dir");
    parser.addOptions({resultsOpt, scaleOpt, abeOpt, kerOpt, dataOpt});
    parser.addHelpOption();
    parser.process(app);
    const int results = parser.value(resultsOpt).toInt();
    const double scale = parser.value(scaleOpt).toDouble();
    const int abe = parser.value(abeOpt).toInt(), ker = parser.value(kerOpt).toInt();
    QTextStream out(stdout);

    const QString env = home.filePath("environment.json");
    const QString mac = QStringLiteral("02:5A:56:00:20:01");
    QProcess sim;
    sim.setProgram(QStringLiteral(ZV_DEVICE_SIM_PATH));
    sim.setArguments({"--exit-on-stdin-close", "--announce", env, "--address", mac, "--results",
                      QString::number(results), "--abe-frames", QString::number(abe), "--ker-frames",
                      QString::number(ker), "--ack-timeout-ms", "60000"});
    // The transcript only where it is kept: writing it is the simulator's, not the application's.
    if (dataDir != home.path())
        sim.setArguments(sim.arguments() << "--transcript" << dataDir + QStringLiteral("/transcript.jsonl"));
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start();
    if (!sim.waitForStarted(5000) || !waitFor([&] { return sim.canReadLine(); }, 30000)) {
        out << "simulator did not start\n";
        return 1;
    }
    sim.readLine();

    qputenv("ZV_PAIRING_KEY", "0x0123456789ABCDEF"); // the simulator's test value
    qputenv("ZV_PAIRING_REQUIRE_INTEGRITY", "0");
    qputenv("ZV_BT_BACKEND", "sim");
    qputenv("ZV_BT_SIM_ENV", env.toUtf8());
    SiteConfig::reload();
    Timing::setScale(scale);
    BtBackend::setInstance(BtBackend::create(SiteConfig::value(SiteConfig::BtBackend)));
    SimBluetoothEnvironment::instance().loadFile(env);

    // Pauses the engine asks for between requests (nominal), while the copy runs.
    qint64 pausesMs = 0;
    bool counting = false;
    double copyCpuMs = 0;
    {
        MainController controller;
        DatabaseSync *sync = controller.databaseSync();
        Timing::setDelayObserver([&](int ms, QObject *ctx) {
            // Watchdogs are limits, not pauses.
            if (counting && ctx == sync && ms != 4000 && ms != 8000 && ms != 20000)
                pausesMs += ms;
        });
        controller.loadDatabase();
        bool loaded = false;
        QObject::connect(&controller, &MainController::databaseUpdated, &app, [&] { loaded = true; });
        waitFor([&] { return loaded; }, 30000);

        long btTid = 0;
        QMetaObject::invokeMethod(
            controller.bluetoothControl()->manager(), [&] { btTid = long(gettid()); }, Qt::BlockingQueuedConnection);
        QElapsedTimer wall;
        double cpuAtStart = 0;
        std::map<long, double> threadsAtStart;
        std::map<long, Switches> switchesAtStart;
        QEventLoop copyLoop;
        GapWatch gap;
        qint64 longestGap = 0;
        bool started = false, done = false;
        QObject::connect(controller.bluetoothControl()->manager(), &BtManager::dbConnectionEstablished, &app, [&] {
            if (started)
                return;
            started = true;
            counting = true;
            wall.start();
            cpuAtStart = cpuSeconds();
            threadsAtStart = threadCpuSeconds();
            switchesAtStart = threadSwitches();
            gap.start();
        });
        QObject::connect(&controller, &MainController::dbStatusChanged, &app, [&] {
            if (started && sync->isDbSynced() && !done) {
                done = true;
                longestGap = gap.stop();
                copyLoop.quit();
            }
        });

        bool found = false;
        QObject::connect(&controller, &MainController::bluetoothStatusChanged, &app,
                         [&](int, QString, QString address) { found = found || address == mac; });
        controller.isDeviceNotConnectedPageActive(true);
        controller.startScanning();
        if (!waitFor([&] { return found; }, 10000)) {
            out << "the simulated device was not found\n";
            return 1;
        }
        controller.connectToDevice(mac);
        // No polling while the copy runs: the completion quits the loop, a limit ends a stuck copy.
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &copyLoop, &QEventLoop::quit);
        limit.start(3600 * 1000);
        if (!done)
            copyLoop.exec();
        if (!done) {
            out << "the copy did not complete\n";
            return 1;
        }
        counting = false;
        const double seconds = wall.nsecsElapsed() / 1e9;
        const double cpu = cpuSeconds() - cpuAtStart;
        const std::map<long, double> threadsAtEnd = threadCpuSeconds();
        const std::map<long, Switches> switchesAtEnd = threadSwitches();
        double guiCpu = 0, btCpu = 0, otherCpu = 0;
        for (const auto &[tid, end] : threadsAtEnd) {
            const auto at = threadsAtStart.find(tid);
            const double used = end - (at == threadsAtStart.end() ? 0.0 : at->second);
            (tid == long(getpid()) ? guiCpu : tid == btTid ? btCpu : otherCpu) += used;
        }
        // GUI, Bluetooth, the other threads.
        Switches woken[3];
        for (const auto &[tid, end] : switchesAtEnd) {
            const auto at = switchesAtStart.find(tid);
            const Switches before = at == switchesAtStart.end() ? Switches{} : at->second;
            Switches &into = woken[tid == long(getpid()) ? 0 : tid == btTid ? 1 : 2];
            into.voluntary += end.voluntary - before.voluntary;
            into.involuntary += end.involuntary - before.involuntary;
        }
        const double frames = double(results) * (abe + ker);
        out << QStringLiteral("results %1, frames %2 (%3 + %4 each), scale %5\n")
                   .arg(results)
                   .arg(qint64(frames))
                   .arg(abe)
                   .arg(ker)
                   .arg(scale);
        out << QStringLiteral("wall %1 s: %2 results/s, %3 frames/s\n")
                   .arg(seconds, 0, 'f', 2)
                   .arg(results / seconds, 0, 'f', 1)
                   .arg(frames / seconds, 0, 'f', 0);
        out << QStringLiteral("process CPU %1 s: %2 ms per result\n")
                   .arg(cpu, 0, 'f', 2)
                   .arg(cpu * 1000 / results, 0, 'f', 2);
        out << QStringLiteral("CPU per result: GUI thread %1 ms, Bluetooth thread %2 ms, database and other "
                              "workers %3 ms; worker threads together %4 ms\n")
                   .arg(guiCpu * 1000 / results, 0, 'f', 3)
                   .arg(btCpu * 1000 / results, 0, 'f', 3)
                   .arg(otherCpu * 1000 / results, 0, 'f', 3)
                   .arg((btCpu + otherCpu) * 1000 / results, 0, 'f', 3);
        out << QStringLiteral("wake-ups per result (voluntary context switches; involuntary ones in brackets): GUI "
                              "thread %1 (%2), Bluetooth thread %3 (%4), database and other workers %5 (%6)\n")
                   .arg(double(woken[0].voluntary) / results, 0, 'f', 1)
                   .arg(double(woken[0].involuntary) / results, 0, 'f', 1)
                   .arg(double(woken[1].voluntary) / results, 0, 'f', 1)
                   .arg(double(woken[1].involuntary) / results, 0, 'f', 1)
                   .arg(double(woken[2].voluntary) / results, 0, 'f', 1)
                   .arg(double(woken[2].involuntary) / results, 0, 'f', 1);
        const double paused = pausesMs * scale / 1000.0;
        out << QStringLiteral("baseline, the protocol's pauses: %1 s (%2 s per result nominal)\n")
                   .arg(paused, 0, 'f', 2)
                   .arg(pausesMs / 1000.0 / results, 0, 'f', 3);
        out << QStringLiteral("wall / pauses %1 (wall over pauses %2 %; target <= 1.05 at scale 1)\n")
                   .arg(paused > 0 ? seconds / paused : 0, 0, 'f', 3)
                   .arg(paused > 0 ? (seconds / paused - 1) * 100 : 0, 0, 'f', 1);
        out << QStringLiteral("copy: longest GUI gap %1 ms (target < 50)\n").arg(longestGap);
        Timing::setDelayObserver({});
        copyCpuMs = (guiCpu + btCpu + otherCpu) * 1000 / results;
        // At scale 1 each result waits out its pauses, so that is the time its CPU is spread over.
        if (pausesMs > 0) {
            out << QStringLiteral("share of a core at the protocol's real pauses %1 % (target <= 1)\n")
                       .arg(copyCpuMs * results / pausesMs * 100, 0, 'f', 2);
        }
    }
    // The floor, from the stored copy once the application has closed it.
    const QString copied = DbConnection::patientDatabaseFile(
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/patients"));
    const double perChunk = storageFloorSeconds(copied, home.filePath("floor.sqlite"), true);
    const double oneTransaction = storageFloorSeconds(copied, home.filePath("floor.sqlite"), false);
    if (perChunk > 0 && oneTransaction > 0) {
        const double floorMs = perChunk * 1000 / results;
        out << QStringLiteral("floor, the same rows stored by SQLite alone in one thread: %1 ms per result committed "
                              "as the copy commits (a record, a chunk), %2 ms in one transaction\n")
                   .arg(floorMs, 0, 'f', 3)
                   .arg(oneTransaction * 1000 / results, 0, 'f', 3);
        out << QStringLiteral("copy CPU / floor %1\n").arg(copyCpuMs / floorMs, 0, 'f', 2);
    } else {
        out << "floor: the copied database could not be stored again\n";
    }
    sim.closeWriteChannel();
    sim.waitForFinished(3000);
    return 0;
}
