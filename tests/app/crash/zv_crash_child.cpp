// The controller as the crash tests run it in a child process, to be ended abruptly: one job per
// call, its progress on stdout, one line a step, flushed. ZV_CRASH_AT="point:n" ends the process
// with SIGKILL the n-th time the named place is reached (KillPoint); the parent also kills it at
// random moments.
//
//   zv-crash-child copy ENV_FILE MAC         connect to the simulator and copy until synchronised
//   zv-crash-child files FOLDER ROUNDS       settings.ini, pairedDevices.json and screening.json, again and again
//   zv-crash-child edit STUDY_ID ROUNDS      one patient field stored again and again
//   zv-crash-child report FOLDER ROUNDS      a PDF report and a DICOM file written again and again
#include "AppSettings.h"
#include "BtBackend.h"
#include "DatabaseSync.h"
#include "KillPoint.h"
#include "MainController.h"
#include "PairedDeviceStore.h"
#include "PdfGenerator.h"
#include "ProjectEnums.h"
#include "ScreeningConfigFile.h"
#include "SimBluetoothEnvironment.h"
#include "SiteConfig.h"
#include "Timing.h"

#include <QBluetoothServiceInfo>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

QByteArray g_point;
int g_countdown = 0;
int g_commits = 0;

void crashHook(const char *name)
{
    if (qstrcmp(name, "db-committed") == 0)
        ++g_commits;
    if (g_point == name && --g_countdown == 0)
        std::raise(SIGKILL);
}

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

int copy(const QString &envFile, const QString &mac)
{
    BtBackend::setInstance(BtBackend::create(SiteConfig::value(SiteConfig::BtBackend)));
    if (!SimBluetoothEnvironment::instance().loadFile(envFile))
        return 3;
    MainController c;
    QSignalSpy loaded(&c, &MainController::databaseUpdated);
    c.loadDatabase();
    if (!loaded.wait(20000))
        return 4;
    say(QStringLiteral("patients ") + c.getPatientsDir());
    QObject::connect(&c, &MainController::databaseUpdated, [] { say(QStringLiteral("updated")); });
    c.isDeviceNotConnectedPageActive(true);
    c.startScanning();
    QSignalSpy status(&c, &MainController::bluetoothStatusChanged);
    if (!waitFor(
            [&] {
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
        quiet = idle ? quiet + 20 : 0;
        if (quiet >= Timing::scaled(1500)) {
            say(QStringLiteral("synced after %1 ms, %2 commits").arg(t.elapsed()).arg(g_commits));
            return 0;
        }
    }
    return 7;
}

int files(const QString &folder, int rounds)
{
    QBluetoothServiceInfo service;
    service.setDevice(QBluetoothDeviceInfo(QBluetoothAddress(QStringLiteral("02:5A:56:00:20:01")),
                                           QStringLiteral("ZV1-SIM-0001"), 0));
    PairedDeviceStore paired(folder);
    paired.add(service, QDateTime::currentDateTime());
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
        say(QStringLiteral("round %1").arg(i));
    }
    return 0;
}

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
    const QVariantList dashes(8, QStringLiteral("-"));
    const QVariantList sections{QVariantMap{{QStringLiteral("checked"), true}},
                                QVariantMap{{QStringLiteral("checked"), true}}};
    for (int i = 1; i <= rounds; ++i) {
        const int before = int(finished.count());
        const int id = c.generatePdfReport(
            QStringLiteral("Round %1").arg(i), QStringLiteral("A17"), QStringLiteral("15/03/2016"), QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), {}, QString(), QString(), {}, {},
            QString(), false, QString(), od, od, dashes, dashes, dashes, dashes, 0, 0,
            folder + QStringLiteral("/report.pdf"), {}, folder + QStringLiteral("/report.dcm"), sections, false, true,
            false, true, true, false);
        if (id <= 0)
            return 3;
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
    if (const int colon = at.indexOf(':'); colon > 0) {
        g_point = at.left(colon);
        g_countdown = at.mid(colon + 1).toInt();
    }
    KillPoint::setHook(crashHook);
    SiteConfig::reload();
    Timing::setScale(qEnvironmentVariable("ZV_CRASH_TIME_SCALE", QStringLiteral("0.05")).toDouble());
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
