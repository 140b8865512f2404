// long_session [--cycles N] [--measurements N] [--patient-every N] [--report-every N] [--scale S]:
// a clinic's day in one session. The headless controller connects to zv-device-sim and
// disconnects again N times (default 100), the device takes the measurements (default 1,000)
// spread over the cycles and each is copied before the next, a new patient on the device every 10
// measurements (0: all on one patient, whose state report grows with every one), a PDF report is
// written every 20 measurements (the first
// after the first measurement, so that the first cycle has done every kind of work once) and
// the language changes every cycle. Prints the resident memory (with its file-backed part and
// the heap in use), open file descriptors and threads after the first cycle and after the last,
// and a measurement's copy (wall and the pauses the protocol asks for, the application's and the
// simulator's CPU; medians of the first and the last 10) at the start and at the end.
#include "BtBackend.h"
#include "DbConnection.h"
#include "MainController.h"
#include "PdfGenerator.h"
#include "ProjectEnums.h"
#include "ReportRequestMaps.h"
#include "SimBluetoothEnvironment.h"
#include "SimDeviceProcess.h"
#include "SiteConfig.h"
#include "Timing.h"
#include "sync/DatabaseSync.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool waitFor(const std::function<bool()> &done, int ms)
{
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

struct Resources
{
    double rssMb = 0;
    double fileMb = 0;     // mapped files: libraries, fonts, the language database
    double heapMb = 0;     // allocated and not freed
    double freeHeapMb = 0; // freed, kept by the allocator for later allocations
    int descriptors = 0;
    int threads = 0;
};

// User and system CPU of a process, from /proc.
double processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

Resources resources()
{
    Resources r;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                r.rssMb = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
            else if (line.startsWith("RssFile:"))
                r.fileMb = line.mid(8).trimmed().split(' ').value(0).toDouble() / 1024.0;
    const struct mallinfo2 heap = mallinfo2();
    r.heapMb = double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    r.freeHeapMb = double(heap.fordblks) / (1024.0 * 1024.0);
    r.descriptors =
        int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    r.threads = int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    return r;
}

QString g_countError; // why the last count failed

int storedResults(const QString &patientsDir)
{
    DbConnection conn(DbConnection::patientDatabaseFile(patientsDir), QStringLiteral("longSessionCount"));
    if (!conn.open()) {
        g_countError = conn.lastError();
        return -1;
    }
    QSqlQuery q(conn.db());
    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM results")) && q.next())
        return q.value(0).toInt();
    g_countError = q.lastError().text();
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ZV_FIELD_CIPHER_PASSPHRASE"))
        qputenv("ZV_FIELD_CIPHER_PASSPHRASE", "Bench-Only.Passphrase1");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption cyclesOpt("cycles", "Connect/disconnect cycles.", "n", "100");
    const QCommandLineOption measurementsOpt("measurements", "New measurements in all.", "n", "1000");
    const QCommandLineOption reportOpt("report-every", "A report every this many measurements.", "n", "20");
    const QCommandLineOption patientOpt("patient-every", "A new patient every this many measurements (0: never).", "n",
                                        "10");
    const QCommandLineOption scaleOpt("scale", "Timer scale.", "s", "0.01");
    parser.addOptions({cyclesOpt, measurementsOpt, patientOpt, reportOpt, scaleOpt});
    parser.addHelpOption();
    parser.process(app);
    const int cycles = std::max(1, parser.value(cyclesOpt).toInt());
    const int measurements = parser.value(measurementsOpt).toInt();
    const int reportEvery = std::max(1, parser.value(reportOpt).toInt());
    const int patientEvery = std::max(0, parser.value(patientOpt).toInt());
    QTextStream out(stdout);

    const QString env = home.filePath("environment.json");
    const QString mac = QStringLiteral("02:5A:56:00:50:01");
    SimDeviceProcess sim;
    if (!sim.start({"--announce", env, "--address", mac, "--results", "20", "--abe-frames", "80", "--ker-frames", "170",
                    "--ack-timeout-ms", "60000"})) {
        out << "simulator did not start\n";
        return 1;
    }
    qputenv("ZV_PAIRING_KEY", "0x0123456789ABCDEF"); // the simulator's test value
    qputenv("ZV_PAIRING_REQUIRE_INTEGRITY", "0");
    qputenv("ZV_BT_BACKEND", "sim");
    qputenv("ZV_BT_SIM_ENV", env.toUtf8());
    SiteConfig::reload();
    Timing::setScale(parser.value(scaleOpt).toDouble());
    BtBackend::setInstance(BtBackend::create(SiteConfig::value(SiteConfig::BtBackend)));
    SimBluetoothEnvironment::instance().loadFile(env);
    PdfGenerator::setUrlOpener([](const QUrl &) {});

    MainController c;
    DatabaseSync *sync = c.databaseSync();
    qint64 pausesMs = 0;
    Timing::setDelayObserver([&](int ms, QObject *ctx) {
        if (ctx == sync && ms != 4000 && ms != 8000 && ms != 20000) // watchdogs are limits, not pauses
            pausesMs += ms;
    });
    bool loaded = false;
    QObject::connect(&c, &MainController::databaseUpdated, &app, [&] { loaded = true; });
    c.loadDatabase();
    if (!waitFor([&] { return loaded; }, 30000)) {
        out << "the database did not load\n";
        return 1;
    }
    bool updated = false;
    QObject::connect(&c, &MainController::databaseUpdated, &app, [&] { updated = true; });
    bool seen = false;
    QObject::connect(&c, &MainController::bluetoothStatusChanged, &app,
                     [&](int, QString, QString address) { seen = seen || address == mac; });
    QSignalSpy reports(&c, &MainController::pdfReportFinished);
    const QStringList languages{"DE", "EN", "JA", "AR", "EL", "ES"};
    const QVariantMap od{{"s", -1.25},
                         {"c", -0.5},
                         {"a", 90},
                         {"se", -1.5},
                         {"spotSize", 4.0},
                         {"measureMode", 0},
                         {"kErrorType", 0},
                         {"dateTime", "12/03/2026 10:15"},
                         {"serialNumber", "ZV1-SIM-0001"},
                         {"softwareVersion", "8.1.2"}};
    const QVariantMap sections = ReportRequestMaps::sections({true, true});

    Resources first, last;
    constexpr int kSampled = 10; // copies of each end whose medians are printed
    QList<double> wallMs, pauseMs, cpuMs, simCpuMs;
    int measured = 0, written = 0;
    const auto synced = [&] {
        return !sync->syncRunning() && sync->isDbSynced();
    };
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        seen = false;
        c.isDeviceNotConnectedPageActive(true);
        c.startScanning();
        if (!waitFor([&] { return seen; }, 20000)) {
            out << "cycle " << cycle << ": the simulated device was not found\n";
            return 1;
        }
        c.connectToDevice(mac);
        if (!waitFor([&] { return c.bluetoothStatus() == int(ProjectEnums::CONNECTED); }, 20000) ||
            !waitFor(synced, 120000)) {
            out << "cycle " << cycle << ": no connection or copy\n";
            return 1;
        }
        c.setCurrentLanguage(languages.at(cycle % languages.size()));
        const int due = measurements * cycle / cycles;
        for (; measured < due; ++measured) {
            if (patientEvery > 0 && measured > 0 && measured % patientEvery == 0) {
                // The next patient's empty state report and its copy, outside the measured copy.
                bool shown = false;
                const auto seenReport =
                    QObject::connect(&c, &MainController::deviceShadowUpdated, &app, [&] { shown = true; });
                sim.control({{"cmd", "newPatient"}});
                const bool next = waitFor([&] { return shown && synced(); }, 20000);
                QObject::disconnect(seenReport);
                if (!next) {
                    out << "the new patient after measurement " << measured << " was not seen (state report " << shown
                        << ", phase " << sync->phase() << ", synced " << sync->isDbSynced() << ")\n";
                    return 1;
                }
            }
            int before = -1;
            waitFor([&] { return (before = storedResults(c.getPatientsDir())) >= 0; }, 5000);
            pausesMs = 0;
            QElapsedTimer wall;
            wall.start();
            const double cpuBefore = cpuSeconds();
            const double simBefore = processCpuSeconds(sim.processId());
            updated = false;
            sim.control({{"cmd", "newMeasurement"}, {"eye", measured % 2 ? "OS" : "OD"}});
            // Waits on the controller's own signals: a query of the bench's here would be measured too.
            // The count is read beside the copy's own connections: a busy moment is read again.
            int after = -1;
            const bool copied = waitFor([&] { return updated && synced(); }, 120000) &&
                                waitFor([&] { return (after = storedResults(c.getPatientsDir())) >= 0; }, 5000) &&
                                after > before;
            if (!copied) {
                out << "measurement " << measured + 1 << " was not copied (updated " << updated << ", phase "
                    << sync->phase() << ", synced " << sync->isDbSynced() << ", stored " << after << " of "
                    << before + 1 << "; " << g_countError << ")\n";
                return 1;
            }
            wallMs << wall.nsecsElapsed() / 1e6;
            cpuMs << (cpuSeconds() - cpuBefore) * 1e3;
            simCpuMs << (processCpuSeconds(sim.processId()) - simBefore) * 1e3;
            pauseMs << pausesMs * Timing::scale(); // the pauses as the protocol asks for them, scaled as the timers run
            if (measured % reportEvery == 0) {
                const int count = int(reports.count());
                const QString pdf = home.filePath(QStringLiteral("report-%1.pdf").arg(++written % 2));
                QVariantMap request = ReportRequestMaps::request(
                    ReportRequestMaps::patient("Day Patient", "A17", "15/03/2016"), sections, od, od, pdf);
                request.insert("vaNotation", 0);
                if (c.generatePdfReport(request) <= 0 || !waitFor([&] { return reports.count() > count; }, 60000)) {
                    out << "report " << written << " was not written\n";
                    return 1;
                }
            }
        }
        c.disconnectFromDevice();
        if (!waitFor([&] { return c.bluetoothStatus() != int(ProjectEnums::CONNECTED); }, 20000)) {
            out << "cycle " << cycle << ": no disconnection\n";
            return 1;
        }
        waitFor([] { return false; }, 200); // the link's last events
        if (cycle == 1 || cycle == cycles) {
            // A quiet moment, as between patients, in which the application hands back the free
            // heap its state reports left (2 s after the last one).
            waitFor([] { return false; }, 2500);
            (cycle == 1 ? first : last) = resources();
        }
    }
    if (cycles == 1)
        last = first;
    out << "long session: " << cycles << " cycles, " << measured << " measurements, " << written << " reports, "
        << (patientEvery > 0 ? QStringLiteral("a new patient every %1").arg(patientEvery)
                             : QStringLiteral("one patient"))
        << "\n";
    out << QStringLiteral("resident memory after the first cycle: %1 MB, after the last: %2 MB (%3 %)\n")
               .arg(first.rssMb, 0, 'f', 1)
               .arg(last.rssMb, 0, 'f', 1)
               .arg(100.0 * (last.rssMb - first.rssMb) / first.rssMb, 0, 'f', 1);
    out << QStringLiteral("  of which mapped files: %1 MB, then %2 MB; heap in use: %3 MB, then %4 MB; free heap the "
                          "allocator keeps: %5 MB, then %6 MB\n")
               .arg(first.fileMb, 0, 'f', 1)
               .arg(last.fileMb, 0, 'f', 1)
               .arg(first.heapMb, 0, 'f', 2)
               .arg(last.heapMb, 0, 'f', 2)
               .arg(first.freeHeapMb, 0, 'f', 1)
               .arg(last.freeHeapMb, 0, 'f', 1);
    out << "open file descriptors after the first cycle: " << first.descriptors
        << ", after the last: " << last.descriptors << "\n";
    out << "threads after the first cycle: " << first.threads << ", after the last: " << last.threads << "\n";
    const auto ends = [&](const QList<double> &all) {
        const int n = std::min<int>(kSampled, int(all.size()));
        return std::make_pair(median(all.mid(0, n)), median(all.mid(all.size() - n)));
    };
    const auto [wall0, wall1] = ends(wallMs);
    const auto [pause0, pause1] = ends(pauseMs);
    const auto [cpu0, cpu1] = ends(cpuMs);
    const auto [sim0, sim1] = ends(simCpuMs);
    out << QStringLiteral("a measurement's copy at the start: %1 ms / pauses %2 ms, at the end: %3 ms / pauses %4 ms\n")
               .arg(wall0, 0, 'f', 0)
               .arg(pause0, 0, 'f', 0)
               .arg(wall1, 0, 'f', 0)
               .arg(pause1, 0, 'f', 0);
    // The wall also holds the simulator's own work, which grows with the results it holds.
    out << QStringLiteral("CPU for a measurement's copy at the start: application %1 ms, simulator %2 ms; at the "
                          "end: application %3 ms, simulator %4 ms\n")
               .arg(cpu0, 0, 'f', 1)
               .arg(sim0, 0, 'f', 1)
               .arg(cpu1, 0, 'f', 1)
               .arg(sim1, 0, 'f', 1);
    return 0;
}
