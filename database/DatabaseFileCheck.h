#pragma once

#include <QSqlDatabase>
#include <QString>

// What an existing patient database file must pass before the loader writes anything to it:
// SQLite reads it as a database, another program holds no lock on it, its pages pass SQLite's
// quick check, no newer build has marked it, and the file and its folder can be written.
// Nothing here writes to the file.
class DatabaseFileCheck
{
public:
    enum class Verdict { Fit, NotADatabase, InUse, Damaged, Newer, ReadOnly, CannotOpen };

    struct Result
    {
        Verdict verdict = Verdict::Fit;
        QString detail; // what SQLite or the file said, for the log
    };

    // The schema versions up to currentVersion (the migration list's); any other marks a file of
    // a newer build.
    static bool isKnownVersion(const QString &lastMigration, int currentVersion);

    // Checks on the open connection db to `file`. A lock held by another program is waited for a
    // few times (each wait the connection's busy timeout) before the file counts as in use.
    static Result check(QSqlDatabase db, const QString &file, int currentVersion);

    // The file and its folder (and a write-ahead log or index beside it) can be written.
    static bool writable(const QString &file);

    // The first of the file's folder, the file and SQLite's files beside it that is a symbolic
    // link, "" when none is: SQLite would follow it and keep patient data wherever it points,
    // under modes that are not the application's to hold.
    static QString linkedPath(const QString &file);
};
