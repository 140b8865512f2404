// Developer tool for the patient database:
//   db-tool init <patients folder>           create or migrate; print tables, version, backup
//   db-tool import-legacy <patients folder>  import a legacy local-storage results database
//   db-tool store <patients folder> <packet.json> <serial> <reset>
//   db-tool frames <patients folder> <chunk.json> <serial> <reset> --offset N [--results-id R]
//   db-tool pending <patients folder> <serial> <reset>
//   db-tool log <patients folder> [--patients] [--search t] [--sn s] [--from d] [--to d]
//   db-tool export-csv <patients folder> [--notation n] [--screening]
//   db-tool generate <patients folder> --results N [--patients P]
//   db-tool summary <patients folder>        results and frames per device serial number
#include "CsvExport.h"
#include "DatabaseInitializer.h"
#include "DbConnection.h"
#include "FrameStore.h"
#include "LegacyImport.h"
#include "PatientLogQueries.h"
#include "RecordStore.h"
#include "ResultGenerator.h"
#include "SyncQueries.h"
#include "ZvScreeningSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

namespace {

// One stream serves the whole run, so its lines keep their order. Its buffer is written out when
// the static is destroyed at normal exit; ending the process without static destructors would lose
// buffered text.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// Exit status 2 stands for unusable arguments, an unreadable JSON file included, while 1 is left
// for work that was tried and failed. The temporary stream flushes as its statement ends, and
// stderr keeps the text out of captured results.
int usage()
{
    QTextStream(stderr) << "usage: db-tool init <patients folder>\n"
                           "       db-tool import-legacy <patients folder>\n"
                           "       db-tool store <patients folder> <packet.json> <serial> <reset>\n"
                           "       db-tool frames <patients folder> <chunk.json> <serial> <reset> --offset N "
                           "[--results-id R]\n"
                           "       db-tool pending <patients folder> <serial> <reset>\n"
                           "       db-tool log <patients folder> [--patients] [--search t] [--sn s] [--from d] "
                           "[--to d]\n"
                           "       db-tool export-csv <patients folder> [--notation n] [--screening]\n"
                           "       db-tool generate <patients folder> --results N [--patients P]\n"
                           "       db-tool summary <patients folder>\n";
    return 2;
}

// Reads the finished database back over its own connection, so what it prints is what init left on
// disk. A database that does not open prints nothing and leaves init's exit status alone.
void printSchema(const QString &basePath)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("dbTool"));
    if (!conn.open())
        return;
    // The query is declared after the connection and so destroyed before it, the order Qt SQL
    // needs for a clean close.
    QSqlQuery q(conn.db());
    q.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name"));
    while (q.next())
        out() << q.value(0).toString() << ": " << q.value(1).toString() << '\n';
    // Releases the first statement before the same query object is used again.
    q.finish();
    if (q.exec(QStringLiteral("SELECT last_migration FROM __migrations LIMIT 1")) && q.next())
        out() << "version: " << q.value(0).toString() << '\n';
}

// An empty outcome status means success. The path, encryption and backup lines are printed only
// then, followed by the schema.
int init(const QString &basePath)
{
    // SQLite creates a missing database file but not its folder, so the folder has to exist before
    // the initializer runs. An existing folder is no error for mkpath.
    QDir().mkpath(basePath + QStringLiteral("/Databases"));
    const DatabaseInitializer::Outcome outcome = DatabaseInitializer::run(basePath);
    out() << "database: " << DbConnection::patientDatabaseFile(basePath) << '\n';
    if (!outcome.status.isEmpty()) {
        out() << "error: " << outcome.status << '\n';
        return 1;
    }
    out() << "path: " << DatabaseInitializer::pathName(outcome) << '\n';
    if (outcome.encrypted)
        out() << "field encryption: applied\n";
    if (!outcome.backupPath.isEmpty())
        out() << "backup: " << outcome.backupPath << '\n';
    printSchema(basePath);
    return 0;
}

// Having nothing to import counts as success, so a script can run this on a folder whether or not
// it holds legacy data.
int importLegacy(const QString &basePath)
{
    switch (LegacyImport::run(basePath, true)) {
    case LegacyImport::Outcome::NothingToImport:
        out() << "nothing to import\n";
        return 0;
    case LegacyImport::Outcome::Imported:
        out() << "imported\n";
        return 0;
    case LegacyImport::Outcome::Failed:
        out() << "import failed\n";
        return 1;
    }
    // Reached only if the outcome is none of the values above; it also gives the function a return
    // on every path.
    return 1;
}

// Fills the object only on success and otherwise leaves it as it was. The reason goes to stderr
// here, so callers need only the boolean.
bool readJson(const QString &path, QJsonObject *object)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << path << '\n';
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    // A parse error gives a null document, which is not an object, so this one test covers broken
    // JSON as well as a valid array. For such an array the error text says that no error occurred.
    if (!doc.isObject()) {
        QTextStream(stderr) << path << ": not a JSON object (" << error.errorString() << ")\n";
        return false;
    }
    *object = doc.object();
    return true;
}

// RecordStore and FrameStore report by text, empty for success. The quotes keep an empty status
// visible as "" in the output.
int printStatus(const QString &status)
{
    out() << "status: \"" << status << "\"\n";
    return status.isEmpty() ? 0 : 1;
}

// The arguments count from the program name: 2 is the folder, 3 the packet file, 4 the serial and
// 5 the reset index, hence at least six. The size test comes first, so that at(3) is never read
// beyond the list.
int store(const QStringList &args)
{
    QJsonObject packet;
    if (args.size() < 6 || !readJson(args.at(3), &packet))
        return usage();
    return printStatus(RecordStore::save(QDir(args.at(2)).absolutePath(), packet, args.at(4), args.at(5).toInt()));
}

int frames(const QStringList &args)
{
    QJsonObject chunk;
    if (args.size() < 6 || !readJson(args.at(3), &chunk))
        return usage();
    int offset = 0;
    int resultsId = -1;
    // Options come as name and value pairs after the six fixed arguments. With "--offset 80" at
    // places 6 and 7, i is 6 and the offset becomes 80. The order of the pairs is free, a repeated
    // option takes its last value, and an unknown name ends in the usage text.
    for (int i = 6; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--offset"))
            offset = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--results-id"))
            resultsId = args.at(i + 1).toInt();
        else
            return usage();
    }
    return printStatus(
        FrameStore::save(QDir(args.at(2)).absolutePath(), chunk, args.at(4), args.at(5).toInt(), offset, resultsId));
}

// No JSON file is involved here, so the serial and reset index sit one place earlier than in store
// and frames, and five arguments are enough.
int pending(const QStringList &args)
{
    if (args.size() < 5)
        return usage();
    const QList<PendingFrameEntry> entries =
        SyncQueries::pendingFrameEntries(QDir(args.at(2)).absolutePath(), args.at(3), args.at(4).toInt());
    out() << "pending: " << entries.size() << '\n';
    for (const PendingFrameEntry &e : entries)
        out() << "resultsId=" << e.resultsId << " patientId=" << e.patientId << " eye=" << e.eye
              << " measurementNumber=" << e.measurementNumber << " expectedAbe=" << e.expectedAbe
              << " expectedKer=" << e.expectedKer << " storedAbe=" << e.storedAbe << " storedKer=" << e.storedKer
              << '\n';
    return 0;
}

// The value after an option, "" when absent.
QString option(const QStringList &args, const char *name)
{
    // Takes the next word whatever it is, even another option's name. A missing option gives an
    // empty string, which toInt() turns into 0, so callers that need another default test for
    // emptiness first.
    const qsizetype at = args.indexOf(QLatin1String(name));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

// Absent filters are passed on as empty strings. Each record becomes one tab-separated line, where
// a key the record lacks prints as an empty text or 0, so the columns keep their places.
int log(const QStringList &args, const QString &basePath)
{
    const bool patientsTab = args.contains(QLatin1String("--patients"));
    const QJsonArray records =
        PatientLogQueries::getFilteredRecords(basePath, patientsTab, option(args, "--search"), QString(), 0,
                                              option(args, "--sn"), option(args, "--from"), option(args, "--to"));
    out() << (patientsTab ? "patients: " : "results: ") << records.size() << '\n';
    for (const QJsonValue &v : records) {
        const QJsonObject o = v.toObject();
        out() << o.value(QLatin1String("studyID")).toString() << '\t'
              << o.value(QLatin1String("patientName")).toString() << '\t' << o.value(QLatin1String("date")).toString()
              << '\t' << o.value(QLatin1String("serialNumber")).toString() << '\t'
              << o.value(QLatin1String("patientId")).toInt() << '\t' << o.value(QLatin1String("resetIndex")).toInt()
              << '\n';
    }
    return 0;
}

int exportCsv(const QStringList &args, const QString &basePath)
{
    // Screening mode is read from the settings beside the patients folder, as the application does.
    if (args.contains(QLatin1String("--screening"))) {
        // The settings folder is a sibling of the patients folder: for /data/Patients it is
        // /data/settings. The INI object lives only in this block, and its destruction writes the
        // file before the export below starts. The key stays set in the file after the run.
        const QString settings = QFileInfo(basePath).absolutePath() + QStringLiteral("/settings");
        QDir().mkpath(settings);
        QSettings ini(settings + QStringLiteral("/settings.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SCREENING/SCREENING_MODE"), true);
    }
    // The application's default display options (1/4 D, 5-degree axes, index 1.3375).
    CsvExportOptions options;
    options.diopterPrecision = 0;
    options.axisPrecision = 1;
    options.keratometryIndex = 3;
    // Without --notation this is 0, as toInt() gives for an empty text.
    options.cylinderNotation = option(args, "--notation").toInt();
    ZvScreeningSource screening;
    const bool ok = CsvExport::exportToCSV(basePath, options, QJsonArray(), &screening);
    out() << (ok ? "written: " : "failed: ") << CsvExport::csvFile(basePath) << '\n';
    return ok ? 0 : 1;
}

int generate(const QStringList &args, const QString &basePath)
{
    const int results = option(args, "--results").toInt();
    // The generator works in series of both eyes, so fewer than two results make no series. A
    // missing or non-numeric --results reads as 0 and ends here too.
    if (results < 2)
        return usage();
    const QString patients = option(args, "--patients");
    // The value -1 leaves the number of patients to the generator, which then takes one for every
    // four results.
    const bool ok = ResultGenerator::generate(basePath, results, patients.isEmpty() ? -1 : patients.toInt());
    out() << (ok ? "generated: " : "failed: ") << results << " results\n";
    return ok ? 0 : 1;
}

// Per serial number: results, stored frames of both kinds, and results whose stored frames fall
// short of what their record announced.
int summary(const QString &basePath)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("dbToolSummary"));
    // Opening a missing SQLite file would normally create an empty one, so existence is tested
    // first and a mistyped folder leaves no stray database behind.
    if (!QFileInfo::exists(DbConnection::patientDatabaseFile(basePath)) || !conn.open()) {
        QTextStream(stderr) << "no patient database in " << basePath << '\n';
        return 1;
    }
    QSqlQuery q(conn.db());
    // Frames are counted in subqueries, not joins: joining both frame tables would pair every row,
    // turning 80 and 170 frames into 13600. A missing expected count reads as 0, so such a result
    // is never short. A result that announced 80 aberrometry frames and holds 75 adds one to the
    // last column.
    if (!q.exec(QStringLiteral(
            "SELECT device_serial_number, COUNT(*), SUM(abe), SUM(ker), "
            "SUM(CASE WHEN abe < COALESCE(expected_abe_count, 0) OR ker < COALESCE(expected_ker_count, 0) "
            "THEN 1 ELSE 0 END) FROM (SELECT r.device_serial_number, r.expected_abe_count, r.expected_ker_count, "
            "(SELECT COUNT(*) FROM aberrometry_db a WHERE a.results_id = r.id) AS abe, "
            "(SELECT COUNT(*) FROM keratometry_db k WHERE k.results_id = r.id) AS ker FROM results r) "
            "GROUP BY device_serial_number ORDER BY device_serial_number"))) {
        QTextStream(stderr) << "query failed\n";
        return 1;
    }
    int serials = 0;
    while (q.next()) {
        ++serials;
        out() << "serial " << q.value(0).toString() << ": " << q.value(1).toInt() << " results, "
              << q.value(2).toLongLong() << " aberrometry frames, " << q.value(3).toLongLong()
              << " keratometry frames, " << q.value(4).toInt() << " results missing frames\n";
    }
    if (serials == 0)
        out() << "no results\n";
    return 0;
}

} // namespace

// Returns the command's own status to the shell. The folder is made absolute here for commands
// that take basePath; store, frames and pending get the raw arguments and resolve it the same way
// themselves.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return usage();
    const QString command = args.at(1);
    const QString basePath = QDir(args.at(2)).absolutePath();
    if (command == QLatin1String("init"))
        return init(basePath);
    if (command == QLatin1String("import-legacy"))
        return importLegacy(basePath);
    if (command == QLatin1String("store"))
        return store(args);
    if (command == QLatin1String("frames"))
        return frames(args);
    if (command == QLatin1String("pending"))
        return pending(args);
    if (command == QLatin1String("log"))
        return log(args, basePath);
    if (command == QLatin1String("export-csv"))
        return exportCsv(args, basePath);
    if (command == QLatin1String("generate"))
        return generate(args, basePath);
    if (command == QLatin1String("summary"))
        return summary(basePath);
    return usage();
}
