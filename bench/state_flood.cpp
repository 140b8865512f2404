// state_flood [--seconds S] [--results N] [--scale S]: the application's window (qrc:/main.qml on
// the real controller, logged in, the device connected and copied) while zv-device-sim floods the
// UI link with "shadowAvailable" reports for S seconds (default 5) as fast as the link takes them;
// then a new measurement. Prints the reports sent and read, the longest hold of the GUI thread
// during the flood and after it, the time from the flood's end to the new measurement stored, and
// the growth of the resident memory (its peak during the run and what is left at the end).
#include "GapWatch.h"
#include "LoginDriver.h"
#include "MainController.h"
#include "ProjectEnums.h"
#include "SimDeviceProcess.h"
#include "SiteConfig.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "device/DeviceRecordReader.h"
#include "device/DeviceShadowKeys.h"
#include "device/DeviceStateController.h"
#include "patients/PatientResultsController.h"
#include "reports/DetailedSurfaces.h"
#include "reports/WavefrontAngleFormatter.h"

#include "DbConnection.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// Drives the real window through a fixed sequence: start the simulator, load the QML, log in,
// connect, wait for the first copy, flood, then take one more measurement. Each stage up to the
// copy is awaited while events are processed, and a stage that fails or times out ends the program
// through fail(). Holds of the GUI thread are watched separately for the flood and for the time
// after it, while one memory sampler spans both. This address is given to the simulator and
// matched again in the scan, so both sides must use the same one.
const QString kMac = QStringLiteral("02:5A:56:00:0F:01");

// A line of /proc/self/status in kB.
qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The largest resident size seen, sampled every 10 ms off the GUI thread while it runs.
class RssSampler
{
public:
    RssSampler()
        : m_thread([this] {
            while (!m_stop) {
                // Only this thread writes the peak, so the separate load and store cannot lose an
                // update.
                m_peak = std::max<qint64>(m_peak, statusKb("VmRSS:"));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        })
    {}
    ~RssSampler() { stop(); }
    // Can be called twice: main() stops the sampler for its result and the destructor calls again,
    // when the thread is no longer joinable. After the join the peak is final.
    qint64 stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_peak;
    }

private:
    // Both atomics must stay declared above the thread. Members are initialised in declaration
    // order, and the thread reads them as soon as it starts.
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_peak{0};
    std::thread m_thread;
};

// Tests the condition before the clock, so one that already holds succeeds even with a limit of 0.
// Events are processed between tests, which keeps the window and the controller running; a slow
// handler or condition can overrun the limit.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Returns -1 when the database cannot be opened or queried, which matches no expected count, so a
// polling caller simply tries again.
int storedResults(const QString &patientsDir)
{
    DbConnection conn(DbConnection::patientDatabaseFile(patientsDir), QStringLiteral("benchRead"));
    if (!conn.open())
        return -1;
    QSqlQuery q(conn.db());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM results")) && q.next() ? q.value(0).toInt() : -1;
}

int fail(const char *what)
{
    std::fprintf(stderr, "state_flood: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen when QGuiApplication is constructed, so the default has to be
    // set first. A platform already named in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"seconds", "Seconds of flood.", "S", "5"},
                       {"results", "Results on the device.", "N", "20"},
                       {"scale", "Time scale of the protocol's pauses.", "S", "0.1"}});
    parser.process(app);
    const int seconds = parser.value("seconds").toInt();

    QTemporaryDir dir;
    // Links the two processes: the simulator gets this path as --announce, and the application's
    // simulated backend gets it through ZV_BT_SIM_ENV.
    const QString env = dir.filePath(QStringLiteral("environment.json"));
    SimDeviceProcess sim;
    if (!sim.start(
            {"--announce", env, "--address", kMac, "--results", parser.value("results"), "--ack-timeout-ms", "600000"}))
        return fail("the simulator did not start");
    qputenv("ZV_PAIRING_KEY", "0x0123456789ABCDEF"); // test value, the simulator's default
    qputenv("ZV_PAIRING_REQUIRE_INTEGRITY", "0");
    qputenv("ZV_BT_BACKEND", "sim");
    qputenv("ZV_BT_SIM_ENV", env.toUtf8());
    qputenv("ZV_CLOUD_BASE_URL", "http://127.0.0.1:9");
    qputenv("ZV_FIELD_CIPHER_PASSPHRASE", "Bench-Only.Passphrase1");
    // Follows the qputenv() calls so that the reload comes after the values are in place.
    SiteConfig::reload();
    Timing::setScale(parser.value("scale").toDouble());

    TestDataHome home;
    MainController controller;
    ProjectEnums enums;
    DeviceShadowKeys shadowKeys;
    // Registered before the QML that imports them is loaded. The engine does not own these
    // objects; they are declared above it and so are destroyed after it.
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "MainController", &controller);
    WavefrontAngleFormatter::registerQmlType();
    DetailedSurfaces::registerQmlType();
    DeviceRecordReader::registerQmlType();
    PatientResultsController::registerQmlType();
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "ENUMS", &enums);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "SHADOW_KEYS", &shadowKeys);
    QQmlApplicationEngine engine;
    engine.setOfflineStoragePath(controller.getPatientsDir());
    // Context properties are set before load(), because bindings that use them are evaluated
    // during loading.
    engine.rootContext()->setContextProperty(QStringLiteral("QtOsName"), QStringLiteral("Bench OS"));
    engine.rootContext()->setContextProperty(QStringLiteral("makerWebSiteUrl"), QString());
    engine.rootContext()->setContextProperty(QStringLiteral("devAutoConnect"), false);
    engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
    if (engine.rootObjects().size() != 1)
        return fail("the window did not load");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    window->show();
    if (!waitFor([&] { return window->isExposed(); }, 10000))
        return fail("the window did not show");
    // An empty string from setFirstPin() means success, while logIn() returns true for it.
    if (!LoginDriver::setFirstPin(window, QStringLiteral("2468")).isEmpty() ||
        !LoginDriver::logIn(window, QStringLiteral("2468")) || !waitFor([&] { return controller.isLoggedIn(); }, 10000))
        return fail("no login");

    // Created before the scan starts, so an early report is not missed. The third argument of the
    // signal holds the address compared below.
    QSignalSpy found(&controller, &MainController::bluetoothStatusChanged);
    controller.isDeviceNotConnectedPageActive(true);
    controller.startScanning();
    if (!waitFor(
            [&] {
                return std::any_of(found.begin(), found.end(),
                                   [](const QList<QVariant> &a) { return a.at(2).toString() == kMac; });
            },
            10000))
        return fail("the device was not found");
    controller.connectToDevice(kMac);
    if (!waitFor([&] { return controller.bluetoothStatus() == int(ProjectEnums::CONNECTED); }, 10000))
        return fail("no connection");
    // The number of results expected in the database, not of devices; the first copy is over once
    // the stored count equals it.
    const int devices = parser.value("results").toInt();
    if (!waitFor([&] { return storedResults(controller.getPatientsDir()) == devices; }, 120000))
        return fail("the first copy did not end");
    // The condition is never true, so this processes events for a full second and the false it
    // returns is ignored.
    waitFor([] { return false; }, 1000); // the page settles

    // Counts from here on, leaving out updates from the connection and the first copy.
    QSignalSpy read(&controller, &MainController::deviceShadowUpdated);
    const qint64 rssBefore = statusKb("VmRSS:");
    RssSampler sampler;
    GapWatch during;
    during.start();
    sim.control({{"cmd", "flood"}, {"ms", seconds * 1000}});
    QElapsedTimer floodClock;
    floodClock.start();
    QJsonObject status;
    // The simulator's floodStatus answers on the control socket while the window is busy: asked
    // every 100 ms of its own clock.
    waitFor(
        [&] {
            // The simulator is not asked before the nominal duration is over: with the default of
            // 5, not before 5000 ms.
            if (floodClock.elapsed() < qint64(seconds) * 1000)
                return false;
            status = sim.control({{"cmd", "floodStatus"}});
            // A reply without "running" is taken as still running, so polling goes on until a
            // clear false or the one-hour limit.
            return !status.value("running").toBool(true);
        },
        3600000);
    // Longer than the requested duration when the window is slow to get back to this check.
    const qint64 floodMs = floodClock.elapsed();
    const qint64 gapDuring = during.stop();

    GapWatch after;
    after.start();
    // Started before the request, so the time includes whatever the window still has to work
    // through before the new result is stored.
    QElapsedTimer storeClock;
    storeClock.start();
    sim.control({{"cmd", "newMeasurement"}, {"eye", "OS"}});
    const bool stored = waitFor([&] { return storedResults(controller.getPatientsDir()) == devices + 1; }, 3600000);
    const qint64 toStored = storeClock.elapsed();
    const qint64 gapAfter = after.stop();
    // Stopped only now, so the peak covers the flood and the storing after it.
    const qint64 peak = sampler.stop();
    const qint64 rssAfter = statusKb("VmRSS:");

    std::printf("state_flood: %d s of flood, %d results on the device\n", seconds, devices);
    std::printf("  reports sent               %lld in %.1f s\n", status.value("sent").toInteger(), floodMs / 1000.0);
    // Includes reports handled after the flood, up to the moment the wait for the new measurement
    // ended.
    std::printf("  reports read by the window %lld\n", qint64(read.count()));
    std::printf("  longest GUI hold, flood    %lld ms\n", gapDuring);
    std::printf("  flood end to measurement stored  %s %lld ms (longest GUI hold %lld ms)\n", stored ? "" : "NOT",
                toStored, gapAfter);
    // Differences in kB become MB: a peak of 262144 over 204800 before prints +56.0 MB.
    std::printf("  resident memory            %+.1f MB at the peak, %+.1f MB at the end (before %.1f MB)\n",
                (peak - rssBefore) / 1024.0, (rssAfter - rssBefore) / 1024.0, rssBefore / 1024.0);
    // Only the stored measurement decides the exit code; holds and memory are printed without
    // being judged.
    return stored ? 0 : 1;
}
