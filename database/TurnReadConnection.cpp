#include "TurnReadConnection.h"

#include "NativeStatement.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

namespace {

struct Shared
{
    QString filePath;
    std::unique_ptr<DbConnection> connection;
    quint64 generation = 0; // DbConnection::connectionGeneration when it was opened
    int users = 0;
    bool closeQueued = false;
    bool postRoutineAdded = false;
};

Shared &shared()
{
    static Shared s; // touched on the GUI thread only
    return s;
}

bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// True when the file the connection has open is no longer the one under its path.
bool fileMoved(const DbConnection &conn)
{
    sqlite3 *handle = NativeStatement::handleOf(conn.db());
    if (!handle)
        return true;
    int moved = 0;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return true;
    return moved != 0;
}

// True when nothing of a read is left on the connection: no statement stepped and not reset,
// no transaction. An open read transaction would keep its snapshot, so that a later read of
// the same turn missed what another connection committed meanwhile.
bool idle(const DbConnection &conn)
{
    sqlite3 *handle = NativeStatement::handleOf(conn.db());
    if (!handle)
        return false;
    for (sqlite3_stmt *stmt = sqlite3_next_stmt(handle, nullptr); stmt; stmt = sqlite3_next_stmt(handle, stmt)) {
        if (sqlite3_stmt_busy(stmt))
            return false;
    }
    return sqlite3_txn_state(handle, nullptr) == SQLITE_TXN_NONE;
}

} // namespace

TurnReadConnection::TurnReadConnection(const QString &filePath, const QString &operationName)
{
    if (!onGuiThread()) {
        m_own = std::make_unique<DbConnection>(filePath, operationName);
        m_conn = m_own.get();
        return;
    }
    Shared &s = shared();
    // Not shared across another connection to the file (a write, or a read of another thread):
    // each read after it starts on a connection of its own.
    if (s.connection && s.users == 0 &&
        (s.filePath != filePath || !s.connection->isOpen() || fileMoved(*s.connection) ||
         s.generation != DbConnection::connectionGeneration(filePath)))
        s.connection.reset();
    if (s.connection && (s.filePath != filePath || (s.users > 0 && !idle(*s.connection)))) {
        // A nested read of another file, or while the one in use has a read open (whose snapshot
        // this read must not join): a connection of its own.
        m_own = std::make_unique<DbConnection>(filePath, operationName);
        m_conn = m_own.get();
        return;
    }
    if (!s.connection) {
        s.connection =
            std::make_unique<DbConnection>(filePath, QStringLiteral("patientDB_turnReads"), DbConnection::SharedRead);
        s.filePath = filePath;
        s.generation = DbConnection::connectionGeneration(filePath);
    }
    ++s.users;
    m_conn = s.connection.get();
    if (!s.postRoutineAdded) {
        // Closed before the application's own end, whose registry of connections goes with it.
        qAddPostRoutine(&TurnReadConnection::closeShared);
        s.postRoutineAdded = true;
    }
    if (!s.closeQueued) {
        s.closeQueued = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            shared().closeQueued = false;
            if (shared().users == 0)
                closeShared();
        });
    }
}

TurnReadConnection::~TurnReadConnection()
{
    if (m_own)
        return;
    Shared &s = shared();
    --s.users;
    // A failed open is not kept: the next read tries again, as it did with its own connection.
    // Nor is one a read left busy (a query kept beyond the call): its snapshot would outlive it.
    if (s.users == 0 && s.connection && (!s.connection->isOpen() || !idle(*s.connection)))
        s.connection.reset();
}

bool TurnReadConnection::open()
{
    return m_conn->open();
}

QSqlDatabase TurnReadConnection::db() const
{
    return m_conn->db();
}

void TurnReadConnection::closeShared()
{
    Shared &s = shared();
    if (s.users == 0)
        s.connection.reset();
}
