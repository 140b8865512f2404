// csv_export: exports a generated database of 10,000 results (5,000 series of both eyes, 2,500
// patients with every field filled, half the series assigned) with screening off and on.
// Prints seconds and the growth of the peak resident memory.
#include "CsvExport.h"
#include "ResultGenerator.h"
#include "ZvScreeningSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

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
    CsvExportOptions options;
    options.cylinderNotation = 1;
    options.axisPrecision = 1;
    for (bool screening : {false, true}) {
        setScreening(root, screening);
        const qint64 before = statusKb("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        ZvScreeningSource engine;
        const bool ok = CsvExport::exportToCSV(base, options, QJsonArray(), &engine);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const qint64 peak = statusKb("VmHWM:");
        out << "screening " << (screening ? "on " : "off") << ": " << (ok ? "ok" : "FAILED") << ", " << results
            << " results, " << QString::number(seconds, 'f', 3) << " s, peak growth "
            << QString::number((peak - before) / 1024.0, 'f', 1) << " MB, file "
            << QFile(CsvExport::csvFile(base)).size() / 1024 << " KiB\n";
        out.flush();
    }
    return 0;
}
