// The controller as the crash tests run it in a child process, to be ended abruptly: one job per
// call, its progress on stdout, one line a step, flushed. ZV_CRASH_AT="point:n" ends the process
// with SIGKILL the n-th time the named place is reached (KillPoint); the parent also kills it at
// random moments.
//
//   zv-crash-child copy ENV_FILE MAC         connect to the simulator and copy until synchronised
//   zv-crash-child files FOLDER ROUNDS       settings.ini, pairedDevices.json and screening.json, again and again
//   zv-crash-child edit STUDY_ID ROUNDS      one patient field stored again and again
//   zv-crash-child report FOLDER ROUNDS      a PDF report and a DICOM file written again and again
#include "BtBackend.h"
#include "KillPoint.h"
#include "MainController.h"
#include "PairedDeviceStore.h"
#include "PdfGenerator.h"
#include "ProjectEnums.h"
#include "ReportRequestMaps.h"
#include "ScreeningConfigFile.h"
#include "SimBluetoothEnvironment.h"
#include "SiteConfig.h"
#include "Timing.h"
#include "settings/AppSettings.h"
#include "settings/PinLock.h"
#include "sync/DatabaseSync.h"

#include <QBluetoothServiceInfo>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>

namespace {

// The hook's kill target, filled in by main() before the hook is installed. With no ZV_CRASH_AT
// the name stays empty and the hook only counts commits.
QByteArray g_point;
int g_countdown = 0;
// Counted from the moment main() sets the hook, so the total copy() prints includes commits made
// while the database was loading.
int g_commits = 0;

// The name is compared before the countdown is touched, so other places do not use up the count.
// With "db-file-write:3" the first two writes bring it to 2 and 1, and the third brings it to 0
// and ends the process. A count of 0 goes straight to -1 and does not fire. SIGKILL cannot be
// caught, so no destructor runs and no stdio buffer is flushed.
void crashHook(const char *name)
{
    if (qstrcmp(name, "db-committed") == 0)
        ++g_commits;
    if (g_point == name && --g_countdown == 0)
        std::raise(SIGKILL);
}

// Every database file opens through this shim of the default file system: a write to a main
// database file (in WAL mode only a checkpoint writes there, after the file's creation) reaches
// the kill point "db-file-write" first, so the process can end between two pages a checkpoint
// copies back.
struct ShimFile
{
    // Must stay the first member: SQLite only knows the sqlite3_file pointer, and the shim casts
    // it back to ShimFile.
    sqlite3_file base;
    // Points into the same allocation, directly behind this struct; it is never freed separately.
    sqlite3_file *real;
    // Taken from the open flags. It stays false for WAL, journal and temporary files, whose writes
    // do not count towards "db-file-write".
    bool mainDb;
};

// SQLite keeps the pointer it is given at registration, so this object has to live as long as the
// process.
sqlite3_vfs g_shimVfs;
sqlite3_vfs *g_realVfs = nullptr;

// Valid only for files that went through shimOpen(), which sets the pointer.
sqlite3_file *realOf(sqlite3_file *f)
{
    return reinterpret_cast<ShimFile *>(f)->real;
}

// Closes the underlying file only; the memory of both structs belongs to SQLite.
int shimClose(sqlite3_file *f)
{
    return realOf(f)->pMethods->xClose(realOf(f));
}
int shimRead(sqlite3_file *f, void *buf, int n, sqlite3_int64 at)
{
    return realOf(f)->pMethods->xRead(realOf(f), buf, n, at);
}
// The kill point comes before the forwarded write, so the write that triggers it never reaches the
// file while the earlier ones have. All main databases of the process share one count.
int shimWrite(sqlite3_file *f, const void *buf, int n, sqlite3_int64 at)
{
    if (reinterpret_cast<ShimFile *>(f)->mainDb)
        KillPoint::reach("db-file-write");
    return realOf(f)->pMethods->xWrite(realOf(f), buf, n, at);
}
int shimTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int shimSync(sqlite3_file *f, int flags)
{
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int shimFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int shimLock(sqlite3_file *f, int level)
{
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int shimUnlock(sqlite3_file *f, int level)
{
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int shimCheckReservedLock(sqlite3_file *f, int *out)
{
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int shimFileControl(sqlite3_file *f, int op, void *arg)
{
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int shimSectorSize(sqlite3_file *f)
{
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int shimDeviceCharacteristics(sqlite3_file *f)
{
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
// The four shared-memory calls carry the WAL index, so WAL mode depends on their being forwarded.
// Like the other forwards they do not check for a null method: the real file's table has to
// provide them.
int shimShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int shimShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file *f)
{
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int shimShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int shimFetch(sqlite3_file *f, sqlite3_int64 at, int n, void **out)
{
    return realOf(f)->pMethods->xFetch(realOf(f), at, n, out);
}
int shimUnfetch(sqlite3_file *f, sqlite3_int64 at, void *p)
{
    return realOf(f)->pMethods->xUnfetch(realOf(f), at, p);
}

// The entries are matched by position, so their order must follow the struct in sqlite3.h. Version
// 3 tells SQLite that the shared-memory calls (from version 2) and fetch/unfetch (version 3) may
// be used.
const sqlite3_io_methods g_shimMethods = {3,
                                          shimClose,
                                          shimRead,
                                          shimWrite,
                                          shimTruncate,
                                          shimSync,
                                          shimFileSize,
                                          shimLock,
                                          shimUnlock,
                                          shimCheckReservedLock,
                                          shimFileControl,
                                          shimSectorSize,
                                          shimDeviceCharacteristics,
                                          shimShmMap,
                                          shimShmLock,
                                          shimShmBarrier,
                                          shimShmUnmap,
                                          shimFetch,
                                          shimUnfetch};

// SQLite hands over one block of szOsFile bytes: ShimFile comes first, and the real file's struct
// starts at shim + 1. The real xOpen gets g_realVfs rather than the shim passed in, as it expects
// its own VFS object. The name can be null for a temporary file and is passed on as it is.
int shimOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *shim = reinterpret_cast<ShimFile *>(f);
    shim->real = reinterpret_cast<sqlite3_file *>(shim + 1);
    shim->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = g_realVfs->xOpen(g_realVfs, name, shim->real, flags, outFlags);
    // Without methods of its own the file is not closed; with them every call goes through.
    shim->base.pMethods = shim->real->pMethods ? &g_shimMethods : nullptr;
    return rc;
}

// Copying the default VFS keeps its other entries, such as delete, access and path handling; only
// the open is replaced. The final 1 makes the shim the default, so connections that name no VFS
// use it. Call it once, before any database is opened: a second call would find the shim itself as
// the default, and shimOpen() would then call itself without end.
void installDatabaseFileShim()
{
    g_realVfs = sqlite3_vfs_find(nullptr);
    g_shimVfs = *g_realVfs;
    g_shimVfs.zName = "zv-crash-shim";
    // Room for both structs. If ShimFile takes 24 bytes and the real VFS asks for 120, SQLite
    // allocates 144 and the real struct begins at byte 24.
    g_shimVfs.szOsFile = int(sizeof(ShimFile)) + g_realVfs->szOsFile;
    g_shimVfs.xOpen = shimOpen;
    sqlite3_vfs_register(&g_shimVfs, 1);
}

// A pipe is normally block-buffered, and SIGKILL would discard lines still in the buffer; after
// the flush, every line said before the kill can be read by the parent.
void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Runs the event loop while it polls, so signals and timers keep being delivered. Returns false on
// timeout.
bool waitFor(const std::function<bool()> &done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

// Each step that fails has its own exit code: 3 environment file, 4 database load, 5 device not
// seen, 6 not connected, 7 not settled as synchronised within four minutes.
int copy(const QString &envFile, const QString &mac)
{
    BtBackend::setInstance(BtBackend::create(SiteConfig::value(SiteConfig::BtBackend)));
    if (!SimBluetoothEnvironment::instance().loadFile(envFile))
        return 3;
    MainController c;
    QSignalSpy loaded(&c, &MainController::databaseUpdated);
    c.loadDatabase();
    // wait() accepts only a signal that arrives while it runs; one emitted inside loadDatabase()
    // would not satisfy it.
    if (!loaded.wait(20000))
        return 4;
    say(QStringLiteral("patients ") + c.getPatientsDir());
    // Connected after the first load, so that load prints no "updated" line.
    QObject::connect(&c, &MainController::databaseUpdated, [] { say(QStringLiteral("updated")); });
    c.isDeviceNotConnectedPageActive(true);
    c.startScanning();
    QSignalSpy status(&c, &MainController::bluetoothStatusChanged);
    if (!waitFor(
            [&] {
                // Searches every signal recorded so far, so other devices may be announced before
                // the wanted one.
                return std::any_of(status.begin(), status.end(),
                                   [&](const QList<QVariant> &a) { return a.at(2).toString() == mac; });
            },
            10000))
        return 5;
    c.connectToDevice(mac);
    if (!waitFor([&] { return c.bluetoothStatus() == int(ProjectEnums::CONNECTED); }, 10000))
        return 6;
    say(QStringLiteral("connected"));
    DatabaseSync *sync = c.databaseSync();
    QElapsedTimer t;
    t.start();
    int quiet = 0;
    while (t.elapsed() < 240000) {
        QTest::qWait(20);
        const bool idle = !sync->syncRunning() && sync->isDbSynced();
        // A single idle poll is not enough, since the sync may start again; any busy poll resets
        // the count. If the scaled limit is 75, four idle polls in a row are needed (20, 40, 60,
        // 80).
        quiet = idle ? quiet + 20 : 0;
        if (quiet >= Timing::scaled(1500)) {
            say(QStringLiteral("synced after %1 ms, %2 commits").arg(t.elapsed()).arg(g_commits));
            return 0;
        }
    }
    return 7;
}

// The round number goes into all three files in a fixed order: settings, paired devices,
// screening. A kill during round 8 can therefore leave settings.ini at store-8 while
// screening.json still holds 7. "round 7" is printed only once every save of that round has
// reported success.
int files(const QString &folder, int rounds)
{
    QBluetoothServiceInfo service;
    service.setDevice(QBluetoothDeviceInfo(QBluetoothAddress(QStringLiteral("02:5A:56:00:20:01")),
                                           QStringLiteral("ZV1-SIM-0001"), 0));
    PairedDeviceStore paired(folder);
    paired.add(service, QDateTime::currentDateTime());
    PinLock lock(folder, folder + QStringLiteral("/patients"), QStringLiteral("crash-salt"),
                 QStringLiteral("Crash.Test-Passphrase1"));
    // In a folder left by an earlier run the file exists and no new PUK is made. The checks below
    // still expect 1234, so such a folder must have been set up with that PIN.
    if (!QFile::exists(lock.systemCachePath()) && lock.generatePUK(QStringLiteral("1234")).isEmpty())
        return 6;
    for (int i = 1; i <= rounds; ++i) {
        AppSettings settings;
        settings.applyDefaults(QStringLiteral("en_GB"));
        settings.pdf.storeName = QStringLiteral("store-%1").arg(i);
        if (!settings.save(folder + QStringLiteral("/settings.ini")))
            return 3;
        paired.setAlias(service.device().address(), QStringLiteral("alias-%1").arg(i));
        if (!paired.save())
            return 4;
        QVariantMap screening{{QStringLiteral("round"), i}};
        if (!ScreeningConfigFile::write(folder + QStringLiteral("/screening.json"), screening, false, nullptr))
            return 5;
        // A refused PIN and the right one: login.lock counts one refusal, then none.
        if (lock.checkPIN(QStringLiteral("0000")) || !lock.checkPIN(QStringLiteral("1234")))
            return 7;
        say(QStringLiteral("round %1").arg(i));
    }
    return 0;
}

// The patient is created only if missing, so a run after a kill goes on with the same one. The
// line follows the update: a kill between the two can leave round 8 stored while "round 7" is the
// last line printed.
int edit(const QString &studyId, int rounds)
{
    MainController c;
    QSignalSpy loaded(&c, &MainController::databaseUpdated);
    c.loadDatabase();
    if (!loaded.wait(20000))
        return 5;
    say(QStringLiteral("patients ") + c.getPatientsDir());
    if (!c.studyIdExistsInPatients(studyId) && c.createPatient(studyId).isEmpty())
        return 3;
    for (int i = 1; i <= rounds; ++i) {
        if (!c.updatePatientField(QStringLiteral("patient_email"), QStringLiteral("round-%1@example.org").arg(i),
                                  studyId))
            return 4;
        say(QStringLiteral("round %1").arg(i));
    }
    return 0;
}

int report(const QString &folder, int rounds)
{
    // An opener that does nothing, so that a URL passed to it opens no viewer.
    PdfGenerator::setUrlOpener([](const QUrl &) {});
    MainController c;
    QSignalSpy finished(&c, &MainController::pdfReportFinished);
    const QVariantMap od{{QStringLiteral("s"), -1.25},
                         {QStringLiteral("c"), -0.5},
                         {QStringLiteral("a"), 90},
                         {QStringLiteral("se"), -1.5},
                         {QStringLiteral("spotSize"), 4.0},
                         {QStringLiteral("measureMode"), 0},
                         {QStringLiteral("kErrorType"), 0},
                         {QStringLiteral("dateTime"), QStringLiteral("12/03/2026 10:15")},
                         {QStringLiteral("serialNumber"), QStringLiteral("ZV1-SIM-0001")},
                         {QStringLiteral("softwareVersion"), QStringLiteral("8.1.2")}};
    const QVariantMap sections = ReportRequestMaps::sections({true, true});
    for (int i = 1; i <= rounds; ++i) {
        // Comparing counts also catches a signal emitted inside generatePdfReport(), which the
        // spy's wait() would miss. In round 3 the count is 2 before the request, and the loop
        // waits for 3.
        const int before = int(finished.count());
        QVariantMap request =
            ReportRequestMaps::request(ReportRequestMaps::patient(QStringLiteral("Round %1").arg(i),
                                                                  QStringLiteral("A17"), QStringLiteral("15/03/2016")),
                                       sections, od, od, folder + QStringLiteral("/report.pdf"));
        request.insert(QStringLiteral("vaNotation"), 0);
        request.insert(QStringLiteral("dicomPath"), folder + QStringLiteral("/report.dcm"));
        request.insert(QStringLiteral("needDicom"), true);
        request.insert(QStringLiteral("dicomWithPDF"), true);
        const int id = c.generatePdfReport(request);
        if (id <= 0)
            return 3;
        // The timeout is tested first: if it strikes in round 1 the list is empty, and last() must
        // not be called.
        if (!waitFor([&] { return finished.count() > before; }, 60000) || !finished.last().at(1).toBool())
            return 4;
        say(QStringLiteral("round %1").arg(i));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QByteArray at = qgetenv("ZV_CRASH_AT");
    // "db-committed:5" gives the name "db-committed" and the count 5. Without a colon, or with
    // nothing before it, no kill is armed.
    if (const int colon = at.indexOf(':'); colon > 0) {
        g_point = at.left(colon);
        g_countdown = at.mid(colon + 1).toInt();
    }
    // The hook goes in before the shim, whose writes report to it, and both before any job opens a
    // database.
    KillPoint::setHook(crashHook);
    installDatabaseFileShim();
    SiteConfig::reload();
    // The default applies only when the variable is unset; text that is not a number gives a scale
    // of 0. The timeouts in the jobs are fixed, and only copy()'s quiet period is scaled here.
    Timing::setScale(qEnvironmentVariable("ZV_CRASH_TIME_SCALE", QStringLiteral("0.05")).toDouble());
    // Program name, mode and two arguments. Too few arguments and an unknown mode both end with 2.
    // A ROUNDS value that is not a number becomes 0, so no round is run.
    if (args.size() < 4)
        return 2;
    const QString mode = args.at(1);
    if (mode == QLatin1String("copy"))
        return copy(args.at(2), args.at(3));
    if (mode == QLatin1String("files"))
        return files(args.at(2), args.at(3).toInt());
    if (mode == QLatin1String("edit"))
        return edit(args.at(2), args.at(3).toInt());
    if (mode == QLatin1String("report"))
        return report(args.at(2), args.at(3).toInt());
    return 2;
}
