#include "LanguageDatabase.h"
#include "LogCategories.h"

#include "LanguageCodes.h"
#include "OwnerOnly.h"
#include "SqliteSchemaCheck.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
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

bool hasTechnicalSupport(const QString &file)
{
    bool current = false;
    const QString name = uniqueConnectionName("langDbCheck");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            current = q.exec(QStringLiteral(
                          "SELECT name FROM sqlite_master WHERE type='table' AND name='TechnicalSupport';")) &&
                      q.next();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return current;
}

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

bool LanguageDatabase::isSound(const QString &file, QString *reason)
{
    QString why;
    const QString name = uniqueConnectionName("langDbValidate");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!SqliteSchemaCheck::payloadsFitTheFile(file)) {
            why = QStringLiteral("schema damaged");
        } else if (!db.open()) {
            why = QStringLiteral("cannot be opened");
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check;")) || !q.next() ||
                q.value(0).toString() != QLatin1String("ok")) {
                why = QStringLiteral("integrity check failed");
            } else {
                QStringList needed{QStringLiteral("TextID")};
                for (const LanguageCode &l : LanguageCodes::all())
                    needed << QLatin1String(l.column);
                for (const QString &table : requiredTables()) {
                    const QSqlRecord rec = db.record(table);
                    if (rec.isEmpty()) {
                        why = QStringLiteral("table %1 missing").arg(table);
                        break;
                    }
                    for (const QString &col : needed) {
                        if (rec.indexOf(col) < 0) {
                            why = QStringLiteral("column %1 missing in %2").arg(col, table);
                            break;
                        }
                    }
                    if (!why.isEmpty())
                        break;
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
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

void LanguageDatabase::startupCheck(const QString &databasesDir, const Resources &resources)
{
    const QMutexLocker lock(&installMutex);
    if (!OwnerOnly::makeFolder(databasesDir)) {
        qCWarning(lcApp) << "[LangDbCheck] Cannot create the Databases folder";
        return;
    }
    const QString target = databaseFile(databasesDir);
    const QString old = target + QStringLiteral(".old");
    const QString pending = target + QStringLiteral(".new");

    if (QFile::exists(pending)) {
        const bool sound = isSound(pending);
        removeSidecars(pending);
        if (sound && renameOver(pending, target))
            qCDebug(lcApp) << "[LangDbCheck] Installed the translation database downloaded earlier";
        QFile::remove(pending);
    }

    const bool exists = QFile::exists(target);
    if (!exists || !hasTechnicalSupport(target)) {
        if (exists) {
            QFile::remove(old);
            QFile::rename(target, old);
        }
        if (QFile::copy(resources.database, target)) {
            QFile::setPermissions(target, kInstalled);
            qCDebug(lcApp) << "[LangDbCheck] Installed the shipped translation database";
        } else {
            // Without a shipped file the old one is still better than none.
            QFile::remove(target);
            if (exists)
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
}
