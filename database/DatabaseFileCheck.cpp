/*
 * Looks at an SQLite database file through an open connection and sorts its state into one verdict
 * with a detail text. Each look runs from reading to locking: header, integrity, version, write
 * permission, then a brief write lock; the first check that fails decides the verdict. A file in
 * use by another program is looked at again through BusyRetry. The path helpers work without a
 * connection and examine the file together with its -wal, -shm and -journal companions.
 */
#include "DatabaseFileCheck.h"

#include "BusyRetry.h"
#include "DbConnection.h"
#include "NativeStatement.h"
#include "Timing.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

namespace {

// How long one look waits for another program's lock; the look is repeated a few times.
constexpr int LockWaitMs = 1000;

using Verdict = DatabaseFileCheck::Verdict;
using Result = DatabaseFileCheck::Result;

// Lock errors are sorted out first, because InUse is the one verdict that check() marks for
// another attempt.
Result fromError(const QSqlError &error)
{
    bool ok = false;
    // SQLite's extended codes keep the primary code in their low byte: 1032 & 0xff is 8,
    // SQLITE_READONLY, so the switch needs only primary codes.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    const QString text = error.text();
    if (BusyRetry::isBusyError(error))
        return {Verdict::InUse, text};
    if (!ok)
        return {Verdict::CannotOpen, text};
    switch (code) {
    case SQLITE_NOTADB:
        return {Verdict::NotADatabase, text};
    case SQLITE_CORRUPT:
        return {Verdict::Damaged, text};
    case SQLITE_READONLY:
        return {Verdict::ReadOnly, text};
    default:
        return {Verdict::CannotOpen, text};
    }
}

// All rows of the first column; false with *error set when the statement fails.
bool column(QSqlDatabase db, const QString &statement, QStringList *values, QSqlError *error)
{
    QSqlQuery q(db);
    if (!q.exec(statement)) {
        *error = q.lastError();
        return false;
    }
    while (q.next())
        values->append(q.value(0).toString());
    return true;
}

Result checkOnce(QSqlDatabase db, const QString &file, int currentVersion)
{
    QSqlError error;
    // The first read of the file: its header, or another program's lock.
    QStringList userVersion;
    if (!column(db, QStringLiteral("PRAGMA user_version"), &userVersion, &error))
        return fromError(error);

    QStringList problems;
    if (!column(db, QStringLiteral("PRAGMA quick_check"), &problems, &error))
        return fromError(error);
    // A sound file yields the single row "ok". Any other list, even an empty one, counts as
    // damage, and at most the first three messages go into the detail.
    if (problems != QStringList{QStringLiteral("ok")})
        return {Verdict::Damaged, problems.mid(0, 3).join(QStringLiteral("; "))};

    // This build never sets the header's version; a newer one may.
    if (!userVersion.isEmpty() && userVersion.first().toLongLong() > 0)
        return {Verdict::Newer, QStringLiteral("user_version ") + userVersion.first()};
    QStringList tables;
    if (!column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='__migrations'"),
                &tables, &error))
        return fromError(error);
    // A database without this table skips the version check and can still pass.
    if (!tables.isEmpty()) {
        QStringList versions;
        if (!column(db, QStringLiteral("SELECT last_migration FROM __migrations"), &versions, &error))
            return fromError(error);
        // Each row has to be a known version; a single unknown one is enough for Newer.
        for (const QString &version : std::as_const(versions)) {
            if (!DatabaseFileCheck::isKnownVersion(version, currentVersion))
                return {Verdict::Newer, QStringLiteral("version ") + version};
        }
    }

    sqlite3 *handle = NativeStatement::handleOf(db);
    // Two separate questions: whether the connection itself was opened read-only, where 1 means
    // yes, and whether the file system permits writing. Without a native handle only the second is
    // asked.
    if ((handle && sqlite3_db_readonly(handle, "main") == 1) || !DatabaseFileCheck::writable(file))
        return {Verdict::ReadOnly, QStringLiteral("not writable")};

    // Takes the write lock and lets it go at once, writing nothing: a program that holds the
    // file (BEGIN EXCLUSIVE elsewhere) would otherwise show only at the first write.
    QSqlQuery q(db);
    // A lock held elsewhere makes this fail, and fromError() then turns the busy error into InUse.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fromError(q.lastError());
    q.exec(QStringLiteral("ROLLBACK"));
    return {};
}

} // namespace

// With currentVersion 12, "12" and " 7 " are known, while "13", "-1", an empty string and "abc"
// are not. Text that is no number thus ends as Newer in checkOnce().
bool DatabaseFileCheck::isKnownVersion(const QString &lastMigration, int currentVersion)
{
    bool ok = false;
    const int version = lastMigration.trimmed().toInt(&ok);
    return ok && version >= 0 && version <= currentVersion;
}

bool DatabaseFileCheck::writable(const QString &file)
{
    const QFileInfo info(file);
    // The folder must be writable too, because SQLite creates its journal files beside the
    // database.
    if (!QFileInfo(info.absolutePath()).isWritable())
        return false;
    for (const QString &path :
         {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), file + QStringLiteral("-journal")}) {
        const QFileInfo f(path);
        // Companion files exist only at times, so a missing one is no obstacle; the same goes for
        // the database file itself.
        if (f.exists() && !f.isWritable())
            return false;
    }
    return true;
}

// Returns the first symbolic link found among the containing folder, the file and its companions,
// in that order, or an empty string when none of them is a link.
QString DatabaseFileCheck::linkedPath(const QString &file)
{
    for (const QString &path : {QFileInfo(file).absolutePath(), file, file + QStringLiteral("-wal"),
                                file + QStringLiteral("-shm"), file + QStringLiteral("-journal")}) {
        if (QFileInfo(path).isSymLink())
            return path;
    }
    return QString();
}

DatabaseFileCheck::Result DatabaseFileCheck::check(QSqlDatabase db, const QString &file, int currentVersion)
{
    // The timeout belongs to the connection, which copies of a QSqlDatabase share, so it also
    // applies inside checkOnce() and has to be put back afterwards.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(Timing::scaled(LockWaitMs)));
    Result result;
    BusyRetry::run([&]() -> BusyRetry::Attempt {
        // Each attempt overwrites result, so the verdict returned is that of the last look.
        result = checkOnce(db, file, currentVersion);
        return {result.detail, result.verdict == Verdict::InUse};
    });
    // Without this the connection would keep the short wait of the check for all its later
    // statements.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(DbConnection::busyTimeoutMs()));
    return result;
}
