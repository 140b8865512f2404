#include "DbConnection.h"

#include "DiskFull.h"
#include "KillPoint.h"
#include "NativeStatement.h"
#include "OwnerOnly.h"
#include "Timing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <sqlite3.h>

#include <atomic>

namespace {
constexpr int BusyTimeoutMs = 5000;

QString uniqueName(const QString &operationName)
{
    static std::atomic<quint64> counter{0};
    return operationName + QLatin1Char('_') + QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId())) +
           QLatin1Char('_') + QString::number(++counter);
}
struct Generations
{
    QMutex mutex;
    QHash<QString, quint64> byFile;
};

Generations &generations()
{
    static Generations g;
    return g;
}

struct Refusals
{
    QMutex mutex;
    QSet<QString> files;
};

Refusals &refusals()
{
    static Refusals r;
    return r;
}

void bumpGeneration(const QString &filePath)
{
    Generations &g = generations();
    const QMutexLocker lock(&g.mutex);
    ++g.byFile[filePath];
}
} // namespace

void DbConnection::setWritesRefused(const QString &filePath, bool refused)
{
    Refusals &r = refusals();
    const QMutexLocker lock(&r.mutex);
    if (refused)
        r.files.insert(QDir::cleanPath(filePath));
    else
        r.files.remove(QDir::cleanPath(filePath));
}

bool DbConnection::writesRefused(const QString &filePath)
{
    Refusals &r = refusals();
    const QMutexLocker lock(&r.mutex);
    return !r.files.isEmpty() && r.files.contains(QDir::cleanPath(filePath));
}

quint64 DbConnection::connectionGeneration(const QString &filePath)
{
    Generations &g = generations();
    const QMutexLocker lock(&g.mutex);
    return g.byFile.value(filePath);
}

DbConnection::DbConnection(const QString &filePath, const QString &operationName, int options)
    : m_name(uniqueName(operationName))
    , m_filePath(filePath)
    , m_options(options)
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(m_filePath);
    m_readOnly = (m_options & ReadOnly) || writesRefused(m_filePath);
    if (m_readOnly)
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
}

DbConnection::~DbConnection()
{
    if (m_inTransaction)
        rollback();
    // Statements end before the connection does, else SQLite refuses to close it.
    m_queries.clear();
    for (sqlite3_stmt *stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    m_statements.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    if (m_open && !(m_options & SharedRead))
        bumpGeneration(m_filePath);
}

QString DbConnection::patientDatabaseFileName()
{
    // MD5 of "Patients_client_v2.0": the local-storage name the QML engine gives the same file.
    return QStringLiteral("1fc772e13bdba3fa5e142a8e26d9c21c.sqlite");
}

QString DbConnection::patientDatabaseFile(const QString &basePath)
{
    return basePath + QStringLiteral("/Databases/") + patientDatabaseFileName();
}

int DbConnection::busyTimeoutMs()
{
    return Timing::scaled(BusyTimeoutMs);
}

void DbConnection::applyConnectionPragmas(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMs()));
    q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
}

bool DbConnection::open()
{
    if (m_open)
        return true;
    const bool creates = !m_readOnly && !QFileInfo::exists(m_filePath);
    if (creates) {
        // Made 0600 before SQLite sees it (an empty file is a new database to SQLite), so no
        // other thread ever finds it readable by other accounts; another connection that made it
        // first wins and this one opens it.
        QFile file(m_filePath);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly::FilePermissions))
            file.close();
    }
    if (!m_db.open()) {
        m_sqlError = m_db.lastError();
        m_error = m_sqlError.text();
        return false;
    }
    m_open = true;
    // SQLite makes the file as the umask says, and its journals take the file's mode: made 0600
    // before the first statement, the journals are private too.
    if (creates)
        OwnerOnly::restrictFile(m_filePath);
    if (!(m_options & SharedRead))
        bumpGeneration(m_filePath);
    {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMs()));
        // Deleted patients leave no enciphered bytes in free pages, whatever SQLite's build default.
        q.exec(QStringLiteral("PRAGMA secure_delete = ON"));
    }
    if (m_options & BulkPragmas)
        applyConnectionPragmas(m_db);
    if (m_options & ForeignKeys)
        exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    return true;
}

bool DbConnection::exec(const QString &statement)
{
    QSqlQuery q(m_db);
    if (!q.exec(statement)) {
        m_sqlError = q.lastError();
        // A write stopped by a quota or the file size limit reads as a plain I/O error; the
        // system's error number tells that the room ran out, as a full disk's SQLITE_FULL does.
        sqlite3 *handle = NativeStatement::handleOf(m_db);
        const bool ioError = (m_sqlError.nativeErrorCode().toInt() & 0xff) == SQLITE_IOERR;
        if (ioError && handle && DiskFull::isErrorNumber(sqlite3_system_errno(handle)) &&
            !DiskFull::isDiskFull(m_sqlError.text()))
            m_sqlError =
                QSqlError(m_sqlError.driverText(),
                          m_sqlError.databaseText() + QStringLiteral(" (") + DiskFull::reason() + QLatin1Char(')'),
                          m_sqlError.type(), m_sqlError.nativeErrorCode());
        m_error = m_sqlError.text();
        return false;
    }
    return true;
}

bool DbConnection::begin()
{
    if (!m_open || m_inTransaction)
        return false;
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    m_inTransaction = true;
    return true;
}

bool DbConnection::commit()
{
    if (!m_inTransaction)
        return false;
    KillPoint::reach("db-commit");
    if (!exec(QStringLiteral("COMMIT"))) {
        rollback();
        return false;
    }
    m_inTransaction = false;
    KillPoint::reach("db-committed");
    return true;
}

void DbConnection::rollback()
{
    if (!m_inTransaction)
        return;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK"));
    m_inTransaction = false;
}

sqlite3_stmt *DbConnection::cachedStatement(const QByteArray &sql, int *rc)
{
    sqlite3 *handle = NativeStatement::handleOf(m_db);
    if (handle != m_statementsHandle) {
        // Reopened under the cache (never expected): the old statements belong to a gone handle.
        m_statements.clear();
        m_statementsHandle = handle;
    }
    if (sqlite3_stmt *stmt = m_statements.value(sql)) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        *rc = SQLITE_OK;
        return stmt;
    }
    if (!handle) {
        *rc = SQLITE_MISUSE;
        return nullptr;
    }
    sqlite3_stmt *stmt = nullptr;
    *rc = sqlite3_prepare_v3(handle, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (*rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    m_statements.insert(sql, stmt);
    return stmt;
}

QSqlQuery *DbConnection::cachedQuery(const QString &sql, QSqlError *error)
{
    auto it = m_queries.find(sql);
    if (it != m_queries.end())
        return it->second.get();
    auto query = std::make_unique<QSqlQuery>(m_db);
    if (!query->prepare(sql)) {
        *error = query->lastError();
        return nullptr;
    }
    return m_queries.emplace(sql, std::move(query)).first->second.get();
}
