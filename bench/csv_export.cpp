// csv_export: exports a generated database of 10,000 results (5,000 series of both eyes, 2,500
// patients with every field filled, half the series assigned) with screening off and on.
// Each run times, interleaved, `sqlite3 -csv` of the same joined rows (the baseline) and the export
// with screening off and on; prints the medians, the ratios to the baseline and the growth of the
// peak resident memory. Then the same exports as the page asks for them (PatientService's
// dbDownload, off the GUI thread) with the longest gap of a 10 ms GUI-thread timer until the
// outcome arrives.  csv_export [results] [runs]
#include "CsvExport.h"
#include "DbConnection.h"
#include "GapWatch.h"
#include "ResultGenerator.h"
#include "ZvScreeningSource.h"
#include "patients/PatientService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {
qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void setScreening(const QString &root, bool on)
{
    QSettings ini(root + QStringLiteral("/settings/settings.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("SCREENING/SCREENING_MODE"), on);
    ini.sync();
}
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The plainest read of the exported rows: the sqlite3 shell writing them as CSV.
double baselineSeconds(const QString &database, const QString &output)
{
    QProcess shell;
    shell.setStandardOutputFile(output);
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-csv"), QStringLiteral("-header"), database,
                 QStringLiteral("SELECT r.*, p.* FROM results r LEFT JOIN patients p ON p.study_ID = r.study_ID")});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        return -1.0;
    return timer.nsecsElapsed() / 1e9;
}
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8()); // the engine's configuration stays private
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int results = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const QString root = home.path() + QStringLiteral("/data");
    const QString base = root + QStringLiteral("/patients");
    QDir().mkpath(root + QStringLiteral("/settings"));
    if (!ResultGenerator::generate(base, results)) {
        out << "generation failed\n";
        return 1;
    }
    const int runs = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 5;
    CsvExportOptions options;
    options.cylinderNotation = 1;
    options.axisPrecision = 1;
    const QString database = DbConnection::patientDatabaseFile(base);
    const QString baselineFile = home.path() + QStringLiteral("/baseline.csv");
    std::vector<double> baseline, modes[2];
    qint64 growth[2] = {0, 0};
    qint64 fileKb[2] = {0, 0};
    // ZV_BENCH_KEEP_CSV=prefix keeps both exports as prefix-off.csv and prefix-on.csv.
    const QString keep = qEnvironmentVariable("ZV_BENCH_KEEP_CSV");
    bool ok = true;
    for (int run = 0; run < runs; ++run) {
        const double b = baselineSeconds(database, baselineFile);
        if (b < 0) {
            out << "sqlite3 -csv failed\n";
            return 1;
        }
        baseline.push_back(b);
        for (int mode = 0; mode < 2; ++mode) {
            setScreening(root, mode == 1);
            const qint64 before = statusKb("VmRSS:");
            QElapsedTimer timer;
            timer.start();
            ZvScreeningSource engine;
            ok = CsvExport::exportToCSV(base, options, QJsonArray(), &engine) && ok;
            modes[mode].push_back(timer.nsecsElapsed() / 1e9);
            growth[mode] = std::max(growth[mode], statusKb("VmHWM:") - before);
            fileKb[mode] = QFile(CsvExport::csvFile(base)).size() / 1024;
            if (run == 0 && !keep.isEmpty()) {
                const QString copy = keep + (mode == 1 ? QStringLiteral("-on.csv") : QStringLiteral("-off.csv"));
                QFile::remove(copy);
                QFile::copy(CsvExport::csvFile(base), copy);
            }
        }
    }
    // The application's export: the page's request returns at once, the file is written on the
    // pool and its outcome comes back by a signal.
    PatientService service(base, [] {
        t_UnitDisplayOptions display;
        display.cylinderNotation = 1;
        display.axisPrecision = 1;
        display.diopterPrecision = 0;
        display.keratometryIndex = 3;
        return display;
    });
    std::vector<double> served[2];
    qint64 gaps[2] = {0, 0};
    GapWatch gap;
    for (int run = 0; run < runs; ++run) {
        for (int mode = 0; mode < 2; ++mode) {
            setScreening(root, mode == 1);
            QEventLoop loop;
            bool saved = false;
            const auto quitSaved = QObject::connect(&service, &PatientService::databaseSaved, &loop, [&] {
                saved = true;
                loop.quit();
            });
            const auto quitFailed = QObject::connect(&service, &PatientService::exportFailed, &loop, &QEventLoop::quit);
            QElapsedTimer timer;
            timer.start();
            gap.start();
            service.dbDownload();
            loop.exec();
            gaps[mode] = std::max(gaps[mode], gap.stop());
            served[mode].push_back(timer.nsecsElapsed() / 1e9);
            QObject::disconnect(quitSaved);
            QObject::disconnect(quitFailed);
            ok = saved && ok;
            service.discardExport();
        }
    }

    const double base0 = median(baseline);
    out << results << " results, median of " << runs << " runs; baseline sqlite3 -csv of the same rows "
        << QString::number(base0, 'f', 3) << " s (" << QFile(baselineFile).size() / 1024 << " KiB)\n";
    for (int mode = 0; mode < 2; ++mode) {
        const double m = median(modes[mode]);
        out << "screening " << (mode == 1 ? "on " : "off") << ": " << (ok ? "ok" : "FAILED") << ", "
            << QString::number(m, 'f', 3) << " s, ratio " << QString::number(base0 > 0 ? m / base0 : 0.0, 'f', 2)
            << " (target <= 1.5), peak growth " << QString::number(growth[mode] / 1024.0, 'f', 1) << " MB, file "
            << fileKb[mode] << " KiB\n";
    }
    for (int mode = 0; mode < 2; ++mode) {
        const double m = median(served[mode]);
        out << "the page's export (dbDownload, off the GUI thread), screening " << (mode == 1 ? "on " : "off") << ": "
            << QString::number(m, 'f', 3) << " s to its outcome, ratio "
            << QString::number(base0 > 0 ? m / base0 : 0.0, 'f', 2) << ", longest GUI gap " << gaps[mode]
            << " ms (target < 50)\n";
    }
    return ok ? 0 : 1;
}
