#pragma once

#include <QDeadlineTimer>
#include <QSqlDatabase>

struct sqlite3;

// Ends every statement of an SQLite connection that is still running when the deadline passes
// (the statement fails with "interrupted"), for the life of the object. A file from elsewhere
// can hold a query that never ends (a view over an endless recursive query) or one that reads
// for minutes; reads of such files are bounded with this. The object goes before the connection
// is closed (the handler is taken off the connection's handle).
class SqliteDeadline
{
public:
    SqliteDeadline(const QSqlDatabase &db, int milliseconds);
    ~SqliteDeadline();
    SqliteDeadline(const SqliteDeadline &) = delete;
    SqliteDeadline &operator=(const SqliteDeadline &) = delete;

    // False for a connection that is no open SQLite one (nothing is bounded then).
    bool isActive() const { return m_handle != nullptr; }
    bool hasExpired() const { return m_deadline.hasExpired(); }

private:
    static int progress(void *self);
    sqlite3 *m_handle = nullptr;
    QDeadlineTimer m_deadline;
};
