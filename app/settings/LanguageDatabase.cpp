#include "settings/LanguageDatabase.h"
#include "LogCategories.h"

#include "LanguageCodes.h"
#include "OwnerOnly.h"
#include "SqliteDeadline.h"
#include "settings/SqliteSchemaCheck.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <filesystem>
#include <system_error>

namespace {

// The start's check runs beside the window's set-up; an installation waits for it.
QMutex installMutex;

QString uniqueConnectionName(const char *what)
{
    static QAtomicInt counter;
    return QStringLiteral("%1-%2-%3")
        .arg(QLatin1String(what))
        .arg(reinterpret_cast<quintptr>(QThread::currentThreadId()))
        .arg(counter.fetchAndAddRelaxed(1));
}

// Replaces target by source; POSIX renames over an existing file atomically, other platforms
// may refuse while the file is open.
bool renameOver(const QString &source, const QString &target)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(source.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    return !ec;
}

// A database in WAL mode gets "-wal" and "-shm" files beside it even when opened read-only; a
// stale one would be read with the next file of that name.
void removeSidecars(const QString &file)
{
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

// Readable by all, written by the owner only: any account that could write it could change the
// warnings the interface shows.
constexpr QFileDevice::Permissions kInstalled = OwnerOnly::SharedReadPermissions;

} // namespace

QString LanguageDatabase::baseName()
{
    return QString::fromLatin1(QCryptographicHash::hash("Language", QCryptographicHash::Md5).toHex());
}

QString LanguageDatabase::databaseFile(const QString &databasesDir)
{
    return QDir(databasesDir).filePath(baseName() + QStringLiteral(".sqlite"));
}

QString LanguageDatabase::iniFile(const QString &databasesDir)
{
    return QDir(databasesDir).filePath(baseName() + QStringLiteral(".ini"));
}

LanguageDatabase::Resources LanguageDatabase::shippedResources()
{
    const QString stem = QStringLiteral(":/assets/languages/") + baseName();
    return {stem + QStringLiteral(".sqlite"), stem + QStringLiteral(".ini")};
}

QStringList LanguageDatabase::requiredTables()
{
    return {QStringLiteral("Languages"),         QStringLiteral("Device"),
            QStringLiteral("PatientLog"),        QStringLiteral("PatientRecord"),
            QStringLiteral("PatientReportMenu"), QStringLiteral("QuickStart"),
            QStringLiteral("Settings"),          QStringLiteral("Support"),
            QStringLiteral("Messages"),          QStringLiteral("DetailedResults"),
            QStringLiteral("TechnicalSupport"),  QStringLiteral("Login"),
            QStringLiteral("Screening")};
}

namespace {

QString quotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// What a sound file holds beside the rows: the schema of its tables, nothing that runs a query
// when a table is read. Empty when it passes.
QString schemaProblem(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master;")))
        return QStringLiteral("schema unreadable: ") + q.lastError().text();
    QHash<QString, QString> tables; // name -> its CREATE statement
    while (q.next()) {
        const QString type = q.value(0).toString();
        const QString name = q.value(1).toString();
        // A view or trigger runs a query of the file's choosing whenever a table is read.
        if (type == QLatin1String("view") || type == QLatin1String("trigger"))
            return QStringLiteral("holds a %1 (%2)").arg(type, name);
        if (type == QLatin1String("table"))
            tables.insert(name, q.value(2).toString());
    }
    if (q.lastError().isValid())
        return QStringLiteral("schema unreadable: ") + q.lastError().text();
    QStringList needed{QStringLiteral("TextID")};
    for (const LanguageCode &l : LanguageCodes::all())
        needed << QLatin1String(l.column);
    for (const QString &table : LanguageDatabase::requiredTables()) {
        const auto found = tables.constFind(table);
        if (found == tables.cend())
            return QStringLiteral("table %1 missing").arg(table);
        if (found->trimmed().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            return QStringLiteral("%1 is a virtual table").arg(table);
        QSqlQuery columns(db);
        if (!columns.exec(QStringLiteral("SELECT name, hidden FROM pragma_table_xinfo('%1');").arg(table)))
            return QStringLiteral("columns of %1 unreadable: ").arg(table) + columns.lastError().text();
        QStringList names;
        while (columns.next()) {
            // Generated columns compute a value of the file's choosing on every read.
            if (columns.value(1).toInt() != 0)
                return QStringLiteral("generated column %1 in %2").arg(columns.value(0).toString(), table);
            names << columns.value(0).toString();
        }
        if (names.size() > LanguageDatabase::MaxColumns)
            return QStringLiteral("%1 columns in %2").arg(names.size()).arg(table);
        for (const QString &col : needed) {
            if (!names.contains(col))
                return QStringLiteral("column %1 missing in %2").arg(col, table);
        }
        // Every column is read (the start reads one language, a language change all of them):
        // rows and texts the interface can lay out.
        QStringList lengths{QStringLiteral("count(*)")};
        for (QString name : names)
            lengths << QStringLiteral("max(length(CAST(`%1` AS BLOB)))")
                           .arg(name.replace(QLatin1Char('`'), QStringLiteral("``")));
        QSqlQuery bounds(db);
        if (!bounds.exec(
                QStringLiteral("SELECT %1 FROM %2;").arg(lengths.join(QStringLiteral(", ")), quotedName(table))) ||
            !bounds.next())
            return QStringLiteral("rows of %1 unreadable: ").arg(table) + bounds.lastError().text();
        if (bounds.value(0).toLongLong() > LanguageDatabase::MaxRows)
            return QStringLiteral("%1 rows in %2").arg(bounds.value(0).toLongLong()).arg(table);
        for (int c = 0; c < names.size(); ++c) {
            const qint64 bytes = bounds.value(c + 1).toLongLong();
            if (bytes > LanguageDatabase::MaxTextBytes)
                return QStringLiteral("a text of %1 bytes in %2.%3").arg(bytes).arg(table, names.at(c));
        }
    }
    return {};
}

} // namespace

bool LanguageDatabase::isSound(const QString &file, QString *reason)
{
    QString why;
    const QString name = uniqueConnectionName("langDbValidate");
    const qint64 size = QFileInfo(file).size();
    if (size > MaxFileBytes) {
        why = QStringLiteral("a file of %1 bytes").arg(size);
    } else if (!SqliteSchemaCheck::payloadsFitTheFile(file)) {
        why = QStringLiteral("schema damaged");
    } else {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!db.open()) {
                why = QStringLiteral("cannot be opened");
            } else {
                const SqliteDeadline deadline(db, CheckMs);
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("PRAGMA integrity_check;")) || !q.next() ||
                    q.value(0).toString() != QLatin1String("ok"))
                    why = QStringLiteral("integrity check failed");
                else
                    why = schemaProblem(db);
                q.finish();
                if (!why.isEmpty() && deadline.hasExpired())
                    why = QStringLiteral("its check took over %1 ms (%2)").arg(CheckMs).arg(why);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (reason)
        *reason = why;
    return why.isEmpty();
}

LanguageDatabase::Install LanguageDatabase::install(const QString &databasesDir, const QByteArray &data)
{
    const QMutexLocker lock(&installMutex);
    if (!OwnerOnly::makeFolder(databasesDir)) {
        qCWarning(lcApp) << "[LangDb] Cannot create the Databases folder";
        return Install::Refused;
    }
    if (data.size() > MaxFileBytes) {
        qCWarning(lcApp).noquote() << "[LangDb] Downloaded translation database refused: a file of" << data.size()
                                   << "bytes";
        return Install::Refused;
    }
    const QString target = databaseFile(databasesDir);
    const QString temp = target + QStringLiteral(".download");
    QFile::remove(temp);
    removeSidecars(temp);
    {
        QFile out(temp);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || !out.setPermissions(OwnerOnly::FilePermissions)) {
            qCWarning(lcApp) << "[LangDb] Cannot write the downloaded translation database";
            return Install::Refused;
        }
        const bool complete = out.write(data) == data.size() && out.flush();
        out.close();
        if (!complete) {
            QFile::remove(temp);
            qCWarning(lcApp) << "[LangDb] Short write of the downloaded translation database";
            return Install::Refused;
        }
    }
    QString reason;
    const bool sound = isSound(temp, &reason);
    removeSidecars(temp);
    if (!sound) {
        QFile::remove(temp);
        qCWarning(lcApp) << "[LangDb] Downloaded translation database refused:" << reason;
        return Install::Refused;
    }
    QFile::setPermissions(temp, kInstalled);
    if (renameOver(temp, target))
        return Install::Installed;
    const QString pending = target + QStringLiteral(".new");
    QFile::remove(pending);
    if (QFile::rename(temp, pending)) {
        qCWarning(lcApp) << "[LangDb] Translation database in use; installed at the next start";
        return Install::Deferred;
    }
    QFile::remove(temp);
    return Install::Refused;
}

bool LanguageDatabase::startupCheck(const QString &databasesDir, const Resources &resources, bool *shippedInstalled)
{
    const QMutexLocker lock(&installMutex);
    if (shippedInstalled)
        *shippedInstalled = false;
    if (!OwnerOnly::makeFolder(databasesDir)) {
        qCWarning(lcApp) << "[LangDbCheck] Cannot create the Databases folder";
        return false;
    }
    const QString target = databaseFile(databasesDir);
    const QString old = target + QStringLiteral(".old");
    const QString pending = target + QStringLiteral(".new");

    if (QFile::exists(pending)) {
        QString reason;
        const bool sound = isSound(pending, &reason);
        removeSidecars(pending);
        if (!sound)
            qCWarning(lcApp).noquote() << "[LangDbCheck] Translation database downloaded earlier refused:" << reason;
        if (sound && renameOver(pending, target))
            qCDebug(lcApp) << "[LangDbCheck] Installed the translation database downloaded earlier";
        QFile::remove(pending);
    }

    // The installed file is checked as a download is: anyone who can write the folder can have
    // put a file there, and an older build installed files without some of these checks.
    const bool exists = QFile::exists(target);
    QString reason;
    if (!exists || !isSound(target, &reason)) {
        if (exists) {
            qCWarning(lcApp).noquote() << "[LangDbCheck] Installed translation database refused:" << reason;
            removeSidecars(target);
            QFile::remove(old);
            QFile::rename(target, old);
        }
        if (QFile::copy(resources.database, target)) {
            QFile::setPermissions(target, kInstalled);
            if (shippedInstalled)
                *shippedInstalled = true;
            qCDebug(lcApp) << "[LangDbCheck] Installed the shipped translation database";
        } else {
            // Without a shipped file the old one is still better than none. A copy that could not
            // be written (a full disk) leaves none: a file refused here is never read.
            QFile::remove(target);
            if (exists && !QFile::exists(resources.database))
                QFile::rename(old, target);
            qCWarning(lcApp) << "[LangDbCheck] Cannot install the shipped translation database";
        }
    }
    if (!QFile::exists(iniFile(databasesDir)))
        QFile::copy(resources.ini, iniFile(databasesDir));
    // Exactly 0644: copies of the resources come read-only, and an earlier version installed them
    // writable by every account.
    for (const QString &installed : {target, iniFile(databasesDir)}) {
        if (QFileInfo::exists(installed) && !QFileInfo(installed).isSymLink())
            QFile::setPermissions(installed, kInstalled);
    }
    QFile::remove(old);
    return QFileInfo::exists(target);
}
