/*
 * Brings the patient database file to the current schema and reports in an Outcome how that went.
 * run() wraps runSteps(): it lifts the refusal of writes, lets the steps work, and on a non-empty
 * status names the problem, looks for a backup and refuses writes to the file again. runSteps()
 * looks for links, opens and checks the file, then takes one of three ways: build a new file, only
 * add indexes to a current one, or copy and migrate an older one. Helpers that change the database
 * return an error text, where an empty string means success, so the first failure travels up into
 * status.
 */
#include "DatabaseInitializer.h"
#include "LogCategories.h"

#include "ScreeningIndexes.h"

#include "DatabaseFileCheck.h"
#include "DbConnection.h"
#include "FieldCipher.h"
#include "MigrationRunner.h"

#include "LogCategories.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

#include <algorithm>

namespace {

// The texts that end in a colon and a space get a detail appended, such as an SQL error or a path;
// the others are complete as they stand.
const QString CannotCreate = QStringLiteral("initializeDatabase: cannot create DB");
const QString CannotOpen = QStringLiteral("initializeDatabase: cannot open DB");
const QString MigrationFailed = QStringLiteral("initializeDatabase: migration failed: ");
const QString BackupFailed = QStringLiteral("initializeDatabase: backup failed: ");
const QString InUse = QStringLiteral("initializeDatabase: DB in use by another program");
const QString Damaged = QStringLiteral("initializeDatabase: damaged DB: ");
const QString Newer = QStringLiteral("initializeDatabase: DB of a newer version: ");
const QString ReadOnly = QStringLiteral("initializeDatabase: read-only DB");
const QString ReadOnlyFolder = QStringLiteral("initializeDatabase: read-only folder");
const QString Linked = QStringLiteral("initializeDatabase: DB or its folder is a link: ");

// -1 when the query fails.
qint64 scalar(QSqlDatabase db, const QString &statement)
{
    // Also -1 when the statement yields no row. A COUNT(*) is 0 or more, so for the row counts -1
    // cannot be mistaken for a real result.
    QSqlQuery q(db);
    if (!q.exec(statement) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// A false result has two meanings, told apart by ok: with ok true the table is absent, with ok
// false the master table could not be read. ok is written unconditionally, so it must not be null.
bool tableExists(QSqlDatabase db, const QString &table, bool *ok)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?"));
    q.addBindValue(table);
    *ok = q.exec() && q.next();
    return *ok && q.value(0).toInt() > 0;
}

bool columnExists(QSqlDatabase db, const QString &table, const QString &column)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return false;
    while (q.next()) {
        // In table_info's rows field 0 is the column's position and field 1 its name.
        if (q.value(1).toString() == column)
            return true;
    }
    return false;
}

// Returns 0 when the register is absent, unreadable or empty, or holds text that is not a number.
// runSteps() raises that 0 to 1 when the patients table exists.
int schemaVersion(QSqlDatabase db)
{
    bool ok = false;
    if (!tableExists(db, QStringLiteral("__migrations"), &ok))
        return 0;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT last_migration FROM __migrations LIMIT 1")) || !q.next())
        return 0;
    // The register holds names such as "002"; toInt() reads them in base 10, so the leading zeros
    // drop out and "002" gives 2.
    return q.value(0).toString().trimmed().toInt();
}

// Enciphers what the writers before the cipher left plain. Only reached for a file that had no
// patients table, so patients is empty and the study IDs sit in info; 'cc' (no patient) stays
// for 002 to recognise, and an info.study_ID that 001 has just added holds the enciphered default.
QString encryptLegacyFields(QSqlDatabase db, bool infoHadStudyId, const QString &encEncrypted,
                            const QString &passphrase, bool verbose)
{
    if (verbose)
        qCDebug(lcDb) << "[DbController - initializeDatabase] Running one-time encryption migration";
    // This one list fixes the order of the SELECT, of Row::values and of the UPDATE's SET clause,
    // so value i belongs to field i throughout.
    const QStringList fields = FieldCipher::encryptedPatientFields();

    struct Row
    {
        qint64 rowid;
        QVariantList values;
    };
    // The rows are gathered first and the SELECT's query goes out of scope before the first
    // UPDATE, so no table is changed while it is still being read.
    QVector<Row> rows;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT rowid, %1 FROM patients").arg(fields.join(QStringLiteral(", ")))))
            return q.lastError().text();
        while (q.next()) {
            Row row{q.value(0).toLongLong(), {}};
            bool any = false;
            for (int i = 0; i < fields.size(); ++i) {
                // Column 0 is the rowid, hence the shift by one: fields[0] is read from column 1.
                const QVariant v = q.value(i + 1);
                const QString text = v.toString();
                // NULL and empty values go back as they were, so an unset field does not turn into
                // ciphertext. A row with nothing but such values is not updated at all.
                if (v.isNull() || text.isEmpty()) {
                    row.values << v;
                } else {
                    row.values << FieldCipher::encryptField(text, passphrase);
                    any = true;
                }
            }
            if (any)
                rows << row;
        }
    }
    QStringList sets;
    for (const QString &f : fields)
        sets << f + QStringLiteral(" = ?");
    for (const Row &row : rows) {
        QSqlQuery u(db);
        u.prepare(QStringLiteral("UPDATE patients SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", "))));
        for (const QVariant &v : row.values)
            u.addBindValue(v);
        // Bound last because the WHERE placeholder follows those of the SET clause; with two
        // fields the order is value 0, value 1, rowid.
        u.addBindValue(row.rowid);
        if (!u.exec())
            return u.lastError().text();
    }

    // The flag must describe info as it was before 001. A column that 001 added holds ciphertext
    // already, and enciphering it here would wrap it a second time.
    if (infoHadStudyId) {
        QVector<QPair<qint64, QString>> ids;
        {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT rowid, study_ID FROM info")))
                return q.lastError().text();
            while (q.next()) {
                const QString id = q.value(1).toString();
                if (!id.isEmpty() && id != QLatin1String("cc"))
                    ids.append({q.value(0).toLongLong(), id});
            }
        }
        for (const auto &id : ids) {
            QSqlQuery u(db);
            u.prepare(QStringLiteral("UPDATE info SET study_ID = ? WHERE rowid = ?"));
            u.addBindValue(FieldCipher::encryptField(id.second, passphrase));
            u.addBindValue(id.first);
            if (!u.exec())
                return u.lastError().text();
        }
    }

    // Marks the file as enciphered. needsEncryption() then decrypts a text other than the
    // not-encrypted flag and answers false. The marker is written in the same transaction as the
    // fields, so neither can be kept without the other.
    QSqlQuery u(db);
    u.prepare(QStringLiteral("UPDATE quickstart SET cache = ?"));
    u.addBindValue(encEncrypted);
    if (!u.exec())
        return u.lastError().text();
    if (verbose)
        qCDebug(lcDb) << "[DbController - initializeDatabase] Encryption migration complete";
    return QString();
}

// The cipher's writers mark the state in quickstart.cache; a NULL or empty cache comes from a
// writer that predates the cipher.
bool needsEncryption(QSqlDatabase db, const QString &passphrase)
{
    // Without a readable quickstart row the answer is false and the fields are left alone; only a
    // row that is there can ask for the encryption.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT cache FROM quickstart LIMIT 1")) || !q.next())
        return false;
    const QVariant cache = q.value(0);
    if (cache.isNull() || cache.toString().isEmpty())
        return true;
    // The flag is stored enciphered, so it has to be decrypted before the comparison.
    return FieldCipher::decryptField(cache.toString(), passphrase).trimmed() ==
           QLatin1String(DatabaseInitializer::NotEncryptedFlag);
}

// The record and frame look-ups of the synchronisation would otherwise scan whole tables.
QString createLookupIndexes(DbConnection &conn)
{
    // Runs on every successful way through runSteps(), a current file included, so IF NOT EXISTS
    // lets these three statements pass when the indexes are already there. For a new or migrated
    // file the call lies inside the open transaction; for a current one no transaction has been
    // begun here.
    for (const char *statement :
         {"CREATE INDEX IF NOT EXISTS idx_results_device_record ON results (device_serial_number, reset_index, "
          "device_result_id)",
          "CREATE INDEX IF NOT EXISTS idx_aberrometry_results_nframe ON aberrometry_db (results_id, nframe)",
          "CREATE INDEX IF NOT EXISTS idx_keratometry_results_nframe ON keratometry_db (results_id, nframe)"}) {
        if (!conn.exec(QLatin1String(statement)))
            return conn.lastError();
    }
    // The batch screening's per-row queries.
    for (const QString &statement : ScreeningIndexes::statements()) {
        if (!conn.exec(statement))
            return conn.lastError();
    }
    return QString();
}

// A script keeps every patient and result of the tables that were there before it.
struct Counts
{
    qint64 patients = -1; // -1: no such table (or it could not be counted)
    qint64 results = -1;
    bool keptIn(const Counts &after) const
    {
        // Only a table counted beforehand is held to its number. Before {-1, -1}, as in a file
        // without either table, accepts whatever follows; before {12, 30} rejects {12, 29}, and
        // also {-1, 30}, where the patients table has gone.
        return (patients < 0 || patients == after.patients) && (results < 0 || results == after.results);
    }
};

Counts rowCounts(QSqlDatabase db)
{
    return {scalar(db, QStringLiteral("SELECT COUNT(*) FROM patients")),
            scalar(db, QStringLiteral("SELECT COUNT(*) FROM results"))};
}

// The register exists from 002 on: each script applied after it is marked there.
QString markVersion(QSqlDatabase db, int version)
{
    // A register that does not exist yet is no error, since 001 is applied before there is one. A
    // failed look-up is an error: taking it for a missing register would leave the script
    // unmarked.
    bool queried = false;
    if (!tableExists(db, QStringLiteral("__migrations"), &queried))
        return queried ? QString() : QStringLiteral("cannot read __migrations");
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE __migrations SET last_migration = ?"));
    q.addBindValue(MigrationList::versionName(version));
    return q.exec() ? QString() : q.lastError().text();
}

} // namespace

QString DatabaseInitializer::pathName(const Outcome &outcome)
{
    // There is no default label, so a compiler can warn when a new enumerator lacks its case. The
    // return after the switch serves only a value outside the enumeration.
    switch (outcome.path) {
    case Path::None:
        return QStringLiteral("none");
    case Path::Fresh:
        return QStringLiteral("fresh schema");
    case Path::Current:
        return QStringLiteral("already current");
    case Path::Migrated:
        return QStringLiteral("migrated ") + outcome.applied.join(QStringLiteral(", "));
    }
    return QString();
}

QString DatabaseInitializer::problemName(Problem problem)
{
    switch (problem) {
    case Problem::None:
        return QString();
    case Problem::NotOpened:
        return QStringLiteral("notOpened");
    case Problem::NotADatabase:
        return QStringLiteral("notADatabase");
    case Problem::InUse:
        return QStringLiteral("inUse");
    case Problem::Damaged:
        return QStringLiteral("damaged");
    case Problem::Newer:
        return QStringLiteral("newer");
    case Problem::ReadOnly:
        return QStringLiteral("readOnly");
    case Problem::NotMigrated:
        return QStringLiteral("notMigrated");
    case Problem::Linked:
        return QStringLiteral("linked");
    }
    return QString();
}

DatabaseInitializer::Outcome DatabaseInitializer::run(const QString &basePath, bool verbose, const MigrationList &list)
{
    const QString file = DbConnection::patientDatabaseFile(basePath);
    // Each start decides afresh; the loader's own connection must be able to migrate.
    DbConnection::setWritesRefused(file, false);
    Outcome out = runSteps(basePath, verbose, list);
    // An empty status is the sole sign of success. runSteps() has refused writes to the file in
    // the meantime, so they must be allowed again here or the rest of the session could not write.
    if (out.status.isEmpty()) {
        DbConnection::setWritesRefused(file, false);
        return out;
    }
    // Failed scripts, backups and index statements set only a status; they get their problem code
    // here.
    if (out.problem == Problem::None)
        out.problem = Problem::NotMigrated;
    // Looked up after the steps, because a new file whose schema failed has been removed by then
    // and must be reported as "".
    out.file = QFileInfo::exists(file) ? file : QString();
    // The copy of the file's last migration: the newest one there is.
    const QVector<MigrationList::Script> &scripts = list.scripts();
    // Walks the versions from the highest down and stops at the first copy found. With versions 1
    // to 3 it tries the copy named for 003, then 002, then 001. A backupPath already set by this
    // run ends the loop before it starts.
    for (auto it = scripts.crbegin(); it != scripts.crend() && out.backupPath.isEmpty(); ++it) {
        const QString backup = MigrationRunner::backupPath(file, MigrationList::versionName(it->version));
        if (QFile::exists(backup))
            out.backupPath = backup;
    }
    DbConnection::setWritesRefused(file, true);
    qCWarning(lcDb).noquote() << "patient database not in use:" << out.status
                              << "file kept:" << (out.file.isEmpty() ? QStringLiteral("none") : out.file)
                              << (out.backupPath.isEmpty() ? QString() : QStringLiteral("backup: ") + out.backupPath);
    return out;
}

// Each step relies on the ones before it: links are looked for before anything is opened, the file
// is checked before anything is written, and the copy is made before the transaction begins. A
// return with a non-empty status is a failure, which run() completes.
DatabaseInitializer::Outcome DatabaseInitializer::runSteps(const QString &basePath, bool verbose,
                                                           const MigrationList &list)
{
    Outcome out;
    const QString passphrase = FieldCipher::passphrase();
    const QString file = DbConnection::patientDatabaseFile(basePath);
    // Enciphered once and used twice: as a placeholder for the scripts and as the marker that
    // encryptLegacyFields() writes.
    const QString encEncrypted = FieldCipher::encryptField(QLatin1String(EncryptedMarker), passphrase);
    QMap<QString, QString> placeholders;
    placeholders.insert(QStringLiteral("ENC_DEFAULT_ID"), FieldCipher::encryptField(QStringLiteral("-"), passphrase));
    placeholders.insert(QStringLiteral("ENC_MARKER"), encEncrypted);
    placeholders.insert(QStringLiteral("UNENCRYPTED_FLAG"),
                        FieldCipher::encryptField(QLatin1String(NotEncryptedFlag), passphrase));

    // Never written or created through a link: the file it points to is not held to the user's
    // account as the data folder is. Said, and left as it is.
    const QString linked = DatabaseFileCheck::linkedPath(file);
    if (!linked.isEmpty()) {
        out.problem = Problem::Linked;
        out.status = Linked + linked + QStringLiteral(" -> ") + QFileInfo(linked).symLinkTarget();
        return out;
    }
    // Must be read before the connection opens, because SQLite creates a missing file on opening
    // and a new database would then pass for an existing one.
    const bool existed = QFile::exists(file);
    const QFileInfo folder(QFileInfo(file).absolutePath());
    // Covers only a file still to be created. For an existing one DatabaseFileCheck reports the
    // ReadOnly verdict, and a folder that does not exist is left for the opening to deal with.
    if (!existed && folder.exists() && !folder.isWritable()) {
        out.problem = Problem::ReadOnly;
        out.status = ReadOnlyFolder;
        return out;
    }
    DbConnection conn(file, QStringLiteral("initDB"));
    // Until the file has passed and reached the current schema, the copy and the pages write
    // nothing to it; this connection alone may.
    DbConnection::setWritesRefused(file, true);
    if (!conn.open()) {
        if (verbose)
            qCWarning(lcDb) << (existed ? "[DbController - initializeDatabase] Cannot open DB:"
                                        : "[DbController - initializeDatabase] Cannot create DB:")
                            << conn.lastError();
        out.problem = Problem::NotOpened;
        out.status = existed ? CannotOpen : CannotCreate;
        return out;
    }
    QSqlDatabase db = conn.db();

    if (existed) {
        // Nothing is written before the file has passed.
        const DatabaseFileCheck::Result check = DatabaseFileCheck::check(db, file, list.currentVersion());
        // NotADatabase and CannotOpen end in the same status text, so a caller that must tell them
        // apart has to look at problem.
        switch (check.verdict) {
        case DatabaseFileCheck::Verdict::Fit:
            break;
        case DatabaseFileCheck::Verdict::NotADatabase:
            out.problem = Problem::NotADatabase;
            out.status = CannotOpen;
            return out;
        case DatabaseFileCheck::Verdict::InUse:
            out.problem = Problem::InUse;
            out.status = InUse;
            return out;
        case DatabaseFileCheck::Verdict::Damaged:
            out.problem = Problem::Damaged;
            out.status = Damaged + check.detail;
            return out;
        case DatabaseFileCheck::Verdict::Newer:
            out.problem = Problem::Newer;
            out.status = Newer + check.detail;
            return out;
        case DatabaseFileCheck::Verdict::ReadOnly:
            out.problem = Problem::ReadOnly;
            out.status = ReadOnly;
            return out;
        case DatabaseFileCheck::Verdict::CannotOpen:
            if (verbose)
                qCWarning(lcDb) << "[DbController - initializeDatabase] Cannot open DB:" << check.detail;
            out.problem = Problem::NotOpened;
            out.status = CannotOpen;
            return out;
        }
    }

    // Each script in the run's transaction: its statements, after 001 the one-time field
    // encryption, its mark in the register, and the rows it must have kept.
    bool infoHadStudyId = false;
    // Needs an open transaction: a script whose row counts do not match has already made its
    // changes, and only the caller's rollback undoes them. Each step runs only while error is
    // empty, so the first failure is the one returned.
    auto applyScript = [&](const MigrationList::Script &script) -> QString {
        const Counts before = rowCounts(db);
        QString error = MigrationRunner::applyMigrationScript(db, script.path, placeholders, verbose);
        // Asked after 001 has run, so the answer rests on quickstart as that script leaves it.
        // Later scripts skip the question.
        if (error.isEmpty() && script.version == 1 && needsEncryption(db, passphrase)) {
            error = encryptLegacyFields(db, infoHadStudyId, encEncrypted, passphrase, verbose);
            out.encrypted = error.isEmpty();
        }
        if (error.isEmpty())
            error = markVersion(db, script.version);
        if (error.isEmpty() && !before.keptIn(rowCounts(db)))
            error = QStringLiteral("row counts changed across ") + MigrationList::versionName(script.version);
        return error;
    };

    if (!existed) {
        out.path = Path::Fresh;
        QString error;
        if (!conn.begin())
            error = conn.lastError();
        else
            error = MigrationRunner::applyMigrationScript(db, list.freshScript(), placeholders, verbose);
        // The full script already stands at freshVersion(), so only later scripts follow: with a
        // full script of version 2 and a list up to 4, these are 3 and 4. An error from begin() or
        // the full script ends the loop at its first pass.
        for (const MigrationList::Script &script : list.after(list.freshVersion())) {
            if (!error.isEmpty())
                break;
            error = applyScript(script);
        }
        if (error.isEmpty())
            error = createLookupIndexes(conn);
        if (error.isEmpty() && !conn.commit())
            error = conn.lastError();
        if (!error.isEmpty()) {
            // The order matters: roll back, close, then delete, since Windows does not remove a
            // file that is still open.
            conn.rollback();
            qCWarning(lcDb) << "[DbController - initializeDatabase] schema of a new file failed:" << error;
            out.status = MigrationFailed + error;
            out.encrypted = false;
            // The file was created by this run; without it the next start is a fresh install again.
            conn.db().close();
            QFile::remove(file);
        }
        return out;
    }

    bool queried = false;
    const bool hasPatients = tableExists(db, QStringLiteral("patients"), &queried);
    if (!queried) {
        // Unreadable after all: leave the file alone.
        out.problem = Problem::NotOpened;
        out.status = CannotOpen;
        return out;
    }
    // A file without the patients table predates 001, whatever else it holds; one with it and
    // without a register's mark is past 001.
    const int version = hasPatients ? std::max(1, schemaVersion(db)) : 0;
    // With patients but no register the version is max(1, 0) = 1, so everything from 002 on is
    // pending; without patients it is 0 and 001 comes first. A file of a newer build was turned
    // away by the check, so an empty list means the schema is current.
    const QVector<MigrationList::Script> pending = list.after(version);
    if (pending.isEmpty()) {
        if (verbose)
            qCDebug(lcDb) << "[migration] Schema current (last_migration =" << version << ") — skipping";
        out.path = Path::Current;
        // A failed index counts as a failed run even though the schema is current: the status
        // makes run() report NotMigrated and refuse writes.
        const QString error = createLookupIndexes(conn);
        if (!error.isEmpty())
            out.status = MigrationFailed + error;
        return out;
    }
    if (verbose)
        qCDebug(lcDb) << "[DbController - initializeDatabase] schema version" << version << "— applying"
                      << pending.size() << "script(s)";
    // The path tells which way the run took, not that it succeeded; it stays Migrated after a
    // rollback, so read status first.
    out.path = Path::Migrated;
    out.fromVersion = version;

    // The copy is taken of the untouched file, before its first script, named after the version
    // the run brings it to.
    const QString target = MigrationList::versionName(list.currentVersion());
    const QString backupError = MigrationRunner::backupBeforeMigration(db, target, verbose);
    if (!backupError.isEmpty()) {
        // Without the copy the migration does not start; the file stays at its older schema.
        qCWarning(lcDb) << "[DbController - initializeDatabase] backup before migration failed:" << backupError;
        out.status = BackupFailed + backupError;
        return out;
    }
    // Set only once the copy has been made. When the backup fails it stays empty, and run() looks
    // for a copy from an earlier run.
    out.backupPath = MigrationRunner::backupPath(file, target);

    // SQLite's transactions cover schema changes too, so the rollback also takes back created
    // tables and columns. applied and encrypted are reset to match, while fromVersion and
    // backupPath still hold and are kept.
    auto fail = [&](const QString &error) {
        conn.rollback();
        out.status = MigrationFailed + error;
        out.encrypted = false;
        out.applied.clear();
        qCWarning(lcDb) << "[DbController - initializeDatabase] migration rolled back:" << error;
        return out;
    };

    if (!conn.begin())
        return fail(conn.lastError());

    // Has to happen before the loop, since 001 may add info.study_ID itself. applyScript holds the
    // flag by reference and so sees the value set here.
    if (version < 1) {
        bool ok = false;
        infoHadStudyId = tableExists(db, QStringLiteral("info"), &ok) &&
                         columnExists(db, QStringLiteral("info"), QStringLiteral("study_ID"));
    }
    for (const MigrationList::Script &script : pending) {
        const QString error = applyScript(script);
        if (!error.isEmpty())
            return fail(error);
        out.applied << MigrationList::versionName(script.version);
    }
    const QString indexError = createLookupIndexes(conn);
    if (!indexError.isEmpty())
        return fail(indexError);
    // Scripts, encryption, register marks and indexes become permanent together here; a failed
    // commit takes the same way back as a failed script.
    if (!conn.commit())
        return fail(conn.lastError());
    return out;
}
