/*
 * Turns a schema script into single statements and runs them on a connection the caller supplies,
 * and writes the copy taken before a migration. applyMigrationScript() reads the whole file, fills
 * the placeholders and only then splits the text, so filled-in values are split along with the
 * rest. No state is kept between calls; a failure travels back as a non-empty string. The backup
 * has to be taken before the caller opens its transaction, because SQLite refuses VACUUM inside
 * one.
 */
#include "MigrationRunner.h"
#include "LogCategories.h"

#include "OwnerOnly.h"

#include <QDebug>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

QString MigrationRunner::fillPlaceholders(QString text, const QMap<QString, QString> &placeholders)
{
    // Each pass works on the text the earlier ones left, so a value holding a later key's marker
    // is filled too: with a = "{{b}}" and b = "x", "{{a}}" ends as "x".
    for (auto it = placeholders.cbegin(); it != placeholders.cend(); ++it)
        text.replace(QStringLiteral("{{") + it.key() + QStringLiteral("}}"), it.value(), Qt::CaseSensitive);
    return text;
}

QStringList MigrationRunner::splitStatements(const QString &text)
{
    QStringList statements;
    QString buffer;
    int depth = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")) || trimmed.startsWith(QLatin1String("//")))
            continue;
        // Only a line with nothing but the keyword counts. Inside a trigger body the depth is 1
        // and a ";" cuts nothing; "END;" brings it back to 0 before the test below, so that same
        // line closes the whole trigger.
        if (trimmed.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0)
            ++depth;
        else if (trimmed.compare(QLatin1String("END;"), Qt::CaseInsensitive) == 0 ||
                 trimmed.compare(QLatin1String("END"), Qt::CaseInsensitive) == 0)
            --depth;
        buffer += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';')) && depth == 0) {
            QString statement = buffer.trimmed();
            // The closing ";" goes; a line of ";" alone leaves nothing and is dropped.
            statement.chop(1);
            statement = statement.trimmed();
            if (!statement.isEmpty())
                statements << statement;
            buffer.clear();
        }
    }
    // A last statement without its ";" is still returned.
    const QString rest = buffer.trimmed();
    if (!rest.isEmpty())
        statements << rest;
    return statements;
}

QString MigrationRunner::applyMigrationScript(QSqlDatabase db, const QString &resourcePath,
                                              const QMap<QString, QString> &placeholders, bool verbose)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (verbose)
            qCWarning(lcDb) << "[migration] Cannot open resource:" << resourcePath;
        return QStringLiteral("cannot open resource ") + resourcePath;
    }
    if (verbose)
        qCDebug(lcDb) << "[migration] Applying" << resourcePath;
    const QString text = fillPlaceholders(QString::fromUtf8(file.readAll()), placeholders);

    int executed = 0;
    // Statements ahead of a failing one have already run; undoing them takes the caller's
    // rollback.
    for (const QString &statement : splitStatements(text)) {
        QSqlQuery q(db);
        if (q.exec(statement)) {
            ++executed;
            continue;
        }
        const QString error = q.lastError().text();
        if (error.toLower().contains(QLatin1String("duplicate column name")))
            continue;
        if (verbose)
            qCWarning(lcDb) << "[migration]" << resourcePath << "error:" << error << "\nStatement:" << statement;
        return error;
    }
    if (verbose)
        qCDebug(lcDb) << "[migration] Done —" << executed << "statement(s) executed";
    return QString();
}

QString MigrationRunner::backupPath(const QString &databaseFile, const QString &version)
{
    return databaseFile + QStringLiteral(".pre_") + version + QStringLiteral(".bak");
}

QString MigrationRunner::backupBeforeMigration(QSqlDatabase db, const QString &version, bool verbose)
{
    const QString target = backupPath(db.databaseName(), version);
    if (QFile::exists(target)) {
        if (verbose)
            qCDebug(lcDb) << "[migration] Backup already exists, skipping:" << target;
        return QString();
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("VACUUM INTO ?"));
    q.addBindValue(target);
    if (!q.exec()) {
        const QString error = q.lastError().text();
        // A partial copy must not pass for a backup at the next start.
        q.finish();
        QFile::remove(target);
        if (verbose)
            qCWarning(lcDb) << "[migration] WARNING: pre-" + version + " backup failed:" << error;
        // An empty return means success, so an error without text gets a wording of its own.
        return error.isEmpty() ? QStringLiteral("backup failed") : error;
    }
    // A copy of every patient's data: as private as the database itself.
    OwnerOnly::restrictFile(target);
    if (verbose)
        qCDebug(lcDb) << "[migration] Pre-" + version + " backup created:" << target;
    return QString();
}
