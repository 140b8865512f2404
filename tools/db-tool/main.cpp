// Developer tool for the patient database:
//   db-tool init <patients folder>           create or migrate; print tables, version, backup
//   db-tool import-legacy <patients folder>  import a legacy local-storage results database
#include "DatabaseInitializer.h"
#include "DbConnection.h"
#include "LegacyImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

int usage()
{
    QTextStream(stderr) << "usage: db-tool init <patients folder>\n"
                           "       db-tool import-legacy <patients folder>\n";
    return 2;
}

void printSchema(const QString &basePath)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("dbTool"));
    if (!conn.open())
        return;
    QSqlQuery q(conn.db());
    q.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name"));
    while (q.next())
        out() << q.value(0).toString() << ": " << q.value(1).toString() << '\n';
    q.finish();
    if (q.exec(QStringLiteral("SELECT last_migration FROM __migrations LIMIT 1")) && q.next())
        out() << "version: " << q.value(0).toString() << '\n';
}

int init(const QString &basePath)
{
    QDir().mkpath(basePath + QStringLiteral("/Databases"));
    const DatabaseInitializer::Outcome outcome = DatabaseInitializer::run(basePath);
    out() << "database: " << DbConnection::patientDatabaseFile(basePath) << '\n';
    if (!outcome.status.isEmpty()) {
        out() << "error: " << outcome.status << '\n';
        return 1;
    }
    out() << "path: " << DatabaseInitializer::pathName(outcome.path) << '\n';
    if (outcome.encrypted)
        out() << "field encryption: applied\n";
    if (!outcome.backupPath.isEmpty())
        out() << "backup: " << outcome.backupPath << '\n';
    printSchema(basePath);
    return 0;
}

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
    return 1;
}

} // namespace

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
    return usage();
}
