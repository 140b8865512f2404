/*
 * Looks through the Databases folder for descriptions of legacy databases, copies the results rows
 * of one of them into the current database and deletes its files. run() makes two passes: it first
 * collects candidates from the ".ini" files, then compares them with the marker table to separate
 * finished imports from pending ones. The copied rows and the marker row share one transaction,
 * and files of a new import are deleted only after its commit. An interruption therefore leaves
 * either nothing imported or an import that the next run recognises.
 */
#include "LegacyImport.h"
#include "LogCategories.h"

#include "DbColumns.h"
#include "DbConnection.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

bool LegacyImport::describesLegacyDatabase(const QString &iniText)
{
    // The pattern is not anchored at its end, so the shorter alternative accepts any name that
    // begins with Patients_client. run() has to exclude the current database by file name for that
    // reason.
    static const QRegularExpression pattern(QStringLiteral("Name=(Patients_client_v1\\.1|Patients_client)"));
    return pattern.match(iniText).hasMatch();
}

namespace {

// Expects a name with a four-character ending, which the "*.ini" filter in run() provides:
// "abc.ini" becomes "abc.sqlite".
QString sqliteNameFor(const QString &iniName)
{
    QString name = iniName;
    name.chop(4);
    return name + QStringLiteral(".sqlite");
}

// One row per imported legacy database, written in the transaction of its rows: an import whose
// files could not be deleted afterwards is not repeated. Created by the first import, so a
// database that never had a legacy one keeps its tables as they were.
constexpr char MarkerTable[] = "legacy_imports";

// Two results are needed: false with *ok true means that no import was ever recorded, false with
// *ok false that the query failed.
bool markerTableExists(QSqlDatabase db, bool *ok)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(QLatin1String(MarkerTable));
    *ok = q.exec() && q.next();
    return *ok && q.value(0).toInt() > 0;
}

// The file names of the legacy databases already imported; false when they cannot be read.
bool importedNames(QSqlDatabase db, QStringList *names)
{
    bool ok = false;
    // Without the table this returns true and leaves the list empty, which is the normal state
    // before the first import.
    if (!markerTableExists(db, &ok))
        return ok;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT name FROM %1").arg(QLatin1String(MarkerTable))))
        return false;
    while (q.next())
        *names << q.value(0).toString();
    return true;
}

// Must run inside the import's transaction. SQLite also rolls back CREATE TABLE, so a failed
// import leaves no empty marker table behind.
bool recordImport(QSqlDatabase db, const QString &name, QString *error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name TEXT PRIMARY KEY NOT NULL, "
                               "imported_at TEXT NOT NULL DEFAULT (datetime('now')))")
                    .arg(QLatin1String(MarkerTable)))) {
        *error = q.lastError().text();
        return false;
    }
    // Prepared only now because SQLite resolves the table name while preparing, so the table has
    // to exist. The primary key rejects a second record of the same name.
    q.prepare(QStringLiteral("INSERT INTO %1 (name) VALUES (?)").arg(QLatin1String(MarkerTable)));
    q.addBindValue(name);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

struct LegacyFiles
{
    QString ini;
    QString sqlite; // the legacy database's file name, its name in the marker table
};

// A failed deletion is only logged, since the import is committed by then and the marker prevents
// a repeat. The description goes last: if the process stops between the two, the next run still
// finds the pair through it.
void removeLegacyFiles(const QDir &dir, const LegacyFiles &legacy)
{
    for (const QString &file : {legacy.sqlite, legacy.ini}) {
        const QString path = dir.filePath(file);
        if (QFile::exists(path) && !QFile::remove(path))
            qCWarning(lcDb) << "[DbController - updateOldDB] imported legacy file cannot be deleted:" << path;
    }
}

} // namespace

LegacyImport::Outcome LegacyImport::run(const QString &basePath, bool verbose)
{
    const QString folder = basePath + QStringLiteral("/Databases/");
    const QDir dir(folder);
    QList<LegacyFiles> found;
    for (const QString &ini : dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Unsorted)) {
        // "Name=Patients_client" also matches the current database's own description: never
        // import the current file into itself (and then delete it).
        if (sqliteNameFor(ini) == DbConnection::patientDatabaseFileName())
            continue;
        QFile f(dir.filePath(ini));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        if (describesLegacyDatabase(QString::fromUtf8(f.readAll())))
            found << LegacyFiles{ini, sqliteNameFor(ini)};
    }
    if (found.isEmpty())
        return Outcome::NothingToImport;

    // Declared outside the block because the deletion at the end needs it. The block ends the
    // lifetime of both connections before that deletion, as some platforms refuse to remove a file
    // that is still open.
    LegacyFiles legacy;
    {
        DbConnection current(DbConnection::patientDatabaseFile(basePath), QStringLiteral("new_connection"));
        if (!current.open() || !current.begin()) {
            qCWarning(lcDb) << "[DbController - updateOldDB] cannot open the patient database:" << current.lastError();
            return Outcome::Failed;
        }
        // Read after begin(), so the check for earlier imports belongs to the same transaction as
        // the new one.
        QStringList imported;
        if (!importedNames(current.db(), &imported)) {
            qCWarning(lcDb) << "[DbController - updateOldDB] cannot read the imports already made";
            return Outcome::Failed;
        }
        // Files of a database imported earlier are only deleted again; the last other one in
        // listing order is imported.
        for (const LegacyFiles &f : std::as_const(found)) {
            // With A recorded and B and C not, A's files are deleted and C is imported; B stays on
            // disk for a later run.
            if (imported.contains(f.sqlite))
                removeLegacyFiles(dir, f);
            else
                legacy = f;
        }
        if (legacy.sqlite.isEmpty())
            return Outcome::NothingToImport;

        DbConnection old(dir.filePath(legacy.sqlite), QStringLiteral("old_connection"), DbConnection::ReadOnly);
        if (!old.open()) {
            qCWarning(lcDb) << "[DbController - updateOldDB] cannot open the legacy database:" << old.lastError();
            return Outcome::Failed;
        }

        QSqlQuery rows(old.db());
        // Rows are read once from front to back, so Qt need not cache those already passed.
        rows.setForwardOnly(true);
        if (rows.exec(QStringLiteral("SELECT * FROM results"))) {
            const QStringList known = DbColumns::resultsColumns();
            const QSqlRecord rec = rows.record();
            // columns and positions run in parallel. For legacy columns id, eye, patient_id they
            // hold "eye", "patient_id" and 1, 2, so placeholder 0 later takes the value at
            // position 1.
            QStringList columns;
            QList<int> positions;
            for (int i = 0; i < rec.count(); ++i) {
                const QString name = rec.fieldName(i);
                // The legacy id is the old local key; it would collide with the current ids.
                if (name == QLatin1String("id"))
                    continue;
                // Stopping keeps data from being dropped silently, and it means that only names
                // from the known list reach the SQL text below.
                if (!known.contains(name)) {
                    qCWarning(lcDb) << "[DbController - updateOldDB] legacy results column unknown, import stopped";
                    return Outcome::Failed;
                }
                columns << QLatin1Char('"') + name + QLatin1Char('"');
                positions << i;
            }
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            // A legacy table with nothing but id leaves no columns, and SQLite rejects an empty
            // column list; DEFAULT VALUES still adds one row for each legacy row.
            const QString statement =
                columns.isEmpty() ? QStringLiteral("INSERT INTO results DEFAULT VALUES")
                                  : QStringLiteral("INSERT INTO results (%1) VALUES (%2)")
                                        .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            QSqlQuery insert(current.db());
            if (!insert.prepare(statement)) {
                qCWarning(lcDb) << "[DbController - updateOldDB] import failed:" << insert.lastError().text();
                return Outcome::Failed;
            }
            int copied = 0;
            while (rows.next()) {
                for (int i = 0; i < positions.size(); ++i)
                    insert.bindValue(i, rows.value(positions.at(i)));
                // One rejected row abandons the whole import: returning before the commit discards
                // the rows already inserted.
                if (!insert.exec()) {
                    qCWarning(lcDb) << "[DbController - updateOldDB] import failed:" << insert.lastError().text();
                    return Outcome::Failed;
                }
                ++copied;
            }
            if (verbose)
                qCDebug(lcDb) << "[DbController - updateOldDB] copied" << copied << "result(s)";
        } else if (verbose) {
            qCDebug(lcDb) << "[DbController - updateOldDB] legacy database has no readable results table";
        }
        // Ends the read on the legacy database before its connection goes away.
        rows.finish();
        QString error;
        // Has to come before the commit, or a stop in between would leave copied rows without a
        // marker and the next run would copy them again.
        if (!recordImport(current.db(), legacy.sqlite, &error)) {
            qCWarning(lcDb) << "[DbController - updateOldDB] import failed:" << error;
            return Outcome::Failed;
        }
        if (!current.commit()) {
            qCWarning(lcDb) << "[DbController - updateOldDB] import failed:" << current.lastError();
            return Outcome::Failed;
        }
    }

    removeLegacyFiles(dir, legacy);
    return Outcome::Imported;
}
