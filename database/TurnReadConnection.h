#pragma once

#include "DbConnection.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

// The connection of one read of the patient database. On the GUI thread the reads of one
// event-loop turn share one open connection (a page's load makes a hundred of them: opening a
// connection and reading the schema each time cost more than the queries); it closes when the
// thread returns to its event loop, or sooner when its file was replaced or removed meanwhile,
// so no connection outlives the turn that opened it. It is given up as well after a call that
// left a statement or a transaction open on it, and when another connection to the file was
// opened or closed since (DbConnection::connectionGeneration): no read of the turn starts
// within a snapshot older than a commit made since. On other threads each read opens its own.
class TurnReadConnection
{
public:
    TurnReadConnection(const QString &filePath, const QString &operationName);
    ~TurnReadConnection();
    TurnReadConnection(const TurnReadConnection &) = delete;
    TurnReadConnection &operator=(const TurnReadConnection &) = delete;

    bool open();
    QSqlDatabase db() const;

    // Closes the shared connection now (also done when the turn ends).
    static void closeShared();

private:
    std::unique_ptr<DbConnection> m_own;
    DbConnection *m_conn = nullptr;
};
