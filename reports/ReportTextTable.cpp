/*
 * Loads one language column of one table into a map through a short-lived read-only SQLite
 * connection, and looks texts up in that map. load() first narrows table and column to fixed
 * names, then opens, reads and removes the connection before it returns. The default database path
 * is separate, process-wide state guarded by a mutex; load() does not consult it, so callers pass
 * the path themselves.
 */
#include "ReportTextTable.h"

#include "LanguageCodes.h"

#include <QFileInfo>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

QString ReportTextTable::columnForCode(const QString &languageCode)
{
    const int index = LanguageCodes::indexOf(languageCode);
    return index < 0 ? QStringLiteral("English") : QString::fromLatin1(LanguageCodes::all()[index].column);
}

bool ReportTextTable::isReportTable(const QString &table)
{
    return table == QLatin1String("DetailedResults") || table == QLatin1String("Screening") ||
           table == QLatin1String("PatientRecord");
}

ReportTextTable::Texts ReportTextTable::load(const QString &databasePath, const QString &languageCode,
                                             const QString &table, const QString &connectionName)
{
    Texts texts;
    // The table and column names go into the statement text, so only fixed names pass.
    if (!isReportTable(table) || !QFileInfo(databasePath).isFile())
        return texts;
    const QString column = columnForCode(languageCode);
    {
        // The inner scope destroys db and its query before removeDatabase() below, since Qt
        // requires that no connection object or query be alive when the connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(databasePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT TextID, %1 FROM %2").arg(column, table))) {
                // insert() replaces, so if a TextID occurs twice the row read last wins.
                while (query.next())
                    texts.insert(query.value(0).toString(), query.value(1).toString());
            }
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return texts;
}

QString ReportTextTable::lookup(const Texts &texts, const QString &textId, const QString &fallback)
{
    const auto it = texts.constFind(textId);
    // The fallback covers only an absent key; an entry whose stored text is empty is returned as
    // empty.
    return it == texts.constEnd() ? fallback : it.value();
}

namespace {
QMutex overrideMutex;
QString overridePath;
} // namespace

QString ReportTextTable::defaultDatabasePath()
{
    {
        // The path is copied out while the lock is held, so a concurrent setDefaultDatabasePath()
        // cannot change it halfway through the read.
        QMutexLocker lock(&overrideMutex);
        if (!overridePath.isEmpty())
            return overridePath;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/patients/Databases/4994a8ffeba4ac3140beb89e8d41f174.sqlite");
}

void ReportTextTable::setDefaultDatabasePath(const QString &path)
{
    QMutexLocker lock(&overrideMutex);
    overridePath = path;
}
