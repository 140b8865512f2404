/*
 * Builds tiny SQLite translation files whose rows carry a marker text, by which a test can
 * recognise the file a text came from. bytes() goes through write() and returns the finished
 * file's content.
 */
#pragma once

#include "LanguageCodes.h"
#include "settings/LanguageDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// Small translation databases for the tests: every table of a real one with TextID and the
// 17 language columns and one row, minus the tables named in `without`.
namespace langfixture {

inline bool write(const QString &path, const QString &marker, const QStringList &without = {})
{
    // A file left from an earlier call would already have the tables, and CREATE TABLE would fail.
    QFile::remove(path);
    const QString name = QStringLiteral("fixture-") + path;
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        QStringList cols{QStringLiteral("TextID TEXT")};
        for (const LanguageCode &l : LanguageCodes::all())
            cols << QLatin1String(l.column) + QStringLiteral(" TEXT");
        for (const QString &t : LanguageDatabase::requiredTables()) {
            // After the first failure the remaining tables are skipped, so ok stays false.
            if (!ok || without.contains(t))
                continue;
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(t, cols.join(QStringLiteral(", ")))) &&
                 q.exec(QStringLiteral("INSERT INTO %1 (TextID, English) VALUES ('marker', '%2')").arg(t, marker));
        }
        db.close();
    }
    // Must stay outside the block: Qt requires that no QSqlDatabase or QSqlQuery still uses a
    // connection when it is removed.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Marker "a" gives dir/fixture-a.sqlite, so the same marker replaces its earlier file. Empty on
// failure.
inline QByteArray bytes(const QString &dir, const QString &marker, const QStringList &without = {})
{
    const QString path = dir + QStringLiteral("/fixture-") + marker + QStringLiteral(".sqlite");
    if (!write(path, marker, without))
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

} // namespace langfixture
