#pragma once

#include <QByteArray>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <map>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// One connection of one database operation: registered under a name that no other call can
// share (the operation's name, the thread and a process-wide counter), opened with a busy
// timeout and secure delete on, and removed from Qt's registry when the scope ends, also after a failure.
// Queries on it must be destroyed before the scope.
class DbConnection
{
public:
    enum Option {
        NoOptions = 0,
        BulkPragmas = 1, // applyConnectionPragmas: WAL journal, synchronous NORMAL
        ForeignKeys = 2, // the deleting operations rely on the cascades
        ReadOnly = 4,    // never create the file (legacy imports)
        SharedRead = 8,  // the GUI thread's shared read connection (TurnReadConnection)
    };

    DbConnection(const QString &filePath, const QString &operationName, int options = NoOptions);
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    // The patient database file below a patients folder.
    static QString patientDatabaseFile(const QString &basePath);
    static QString patientDatabaseFileName();

    // "PRAGMA busy_timeout", "journal_mode = WAL", "synchronous = NORMAL"; results not examined.
    static void applyConnectionPragmas(QSqlDatabase db);
    // The busy timeout every connection gets, in milliseconds (scaled in tests).
    static int busyTimeoutMs();
    // Files the loader found unfit to be written (damaged, of a newer version, read-only, in use
    // or not brought to the current schema): for the rest of the session every connection to one
    // opens read-only, so no operation can write to it. The next initialisation decides again.
    static void setWritesRefused(const QString &filePath, bool refused);
    static bool writesRefused(const QString &filePath);
    // Counts the connections to `filePath` (as given) opened or closed, in any thread, other than
    // shared read ones: a shared read connection is not used across a change of it, so that no
    // read can follow a write it did not open after.
    static quint64 connectionGeneration(const QString &filePath);

    bool open();
    bool isOpen() const { return m_open; }
    // Opened (or to be opened) read-only: asked for, or the file's writes were refused.
    bool readOnly() const { return m_readOnly; }
    QSqlDatabase db() const { return m_db; }
    QString connectionName() const { return m_name; }
    QString lastError() const { return m_error; }
    QSqlError lastSqlError() const { return m_sqlError; }

    // A write transaction that takes the write lock at once, so the busy timeout covers it.
    bool begin();
    bool commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Runs one statement without bound values; records the driver's text on failure.
    bool exec(const QString &statement);

    // A SQLite statement of this connection prepared at its first use and kept until the
    // connection closes (reset, bindings cleared); null with *rc set for another driver or a
    // statement that does not compile. For statements run for every chunk of a long copy,
    // whose compilation costs as much as the rows they store.
    sqlite3_stmt *cachedStatement(const QByteArray &sql, int *rc);
    // The same for a Qt query, which binds as every other query of the driver does: prepared at
    // its first use (null when that fails, *error set), kept until the connection closes.
    QSqlQuery *cachedQuery(const QString &sql, QSqlError *error);

private:
    QString m_name;
    QString m_filePath;
    int m_options;
    QSqlDatabase m_db;
    bool m_open = false;
    bool m_readOnly = false;
    bool m_inTransaction = false;
    QString m_error;
    QSqlError m_sqlError;
    QHash<QByteArray, sqlite3_stmt *> m_statements;
    sqlite3 *m_statementsHandle = nullptr;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_queries;
};
