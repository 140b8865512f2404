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

} // namespace

TurnReadConnection::TurnReadConnection(const QString &filePath, const QString &operationName)
{
    if (!onGuiThread()) {
        m_own = std::make_unique<DbConnection>(filePath, operationName);
        m_conn = m_own.get();
        return;
    }
    Shared &s = shared();
    if (s.connection && s.users == 0 && (s.filePath != filePath || !s.connection->isOpen() || fileMoved(*s.connection)))
        s.connection.reset();
    if (s.connection && s.filePath != filePath) {
        // Another file while the shared one is in use (a nested read): a connection of its own.
        m_own = std::make_unique<DbConnection>(filePath, operationName);
        m_conn = m_own.get();
        return;
    }
    if (!s.connection) {
        s.connection = std::make_unique<DbConnection>(filePath, QStringLiteral("patientDB_turnReads"));
        s.filePath = filePath;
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
    if (s.users == 0 && s.connection && !s.connection->isOpen())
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
