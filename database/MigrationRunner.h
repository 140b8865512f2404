#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Runs one schema script (MigrationList names them) and takes the copy before a migration.
class MigrationRunner
{
public:
    // Replaces every "{{key}}" by its value, in key order; unnamed placeholders stay.
    static QString fillPlaceholders(QString text, const QMap<QString, QString> &placeholders);

    // Statements of a script: "--" and "//" lines skipped, one level of BEGIN ... END per
    // trigger body, a ";" at the end of a line outside a body ends a statement.
    static QStringList splitStatements(const QString &text);

    // Runs one script on an open connection, statement by statement. "duplicate column name"
    // is expected (columns re-added on purpose) and ignored; any other failure stops the script.
    // Returns "" or the driver's text of the failing statement. The caller owns the transaction.
    static QString applyMigrationScript(QSqlDatabase db, const QString &resourcePath,
                                        const QMap<QString, QString> &placeholders, bool verbose);

    // The database file's path + ".pre_" + version + ".bak".
    static QString backupPath(const QString &databaseFile, const QString &version);

    // VACUUM INTO the backup path (bound); an existing backup is never overwritten. Returns ""
    // when a backup exists afterwards, else the driver's text.
    static QString backupBeforeMigration(QSqlDatabase db, const QString &version, bool verbose = false);
};
