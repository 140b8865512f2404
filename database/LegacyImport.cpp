#include "LegacyImport.h"

#include "DbColumns.h"
#include "DbConnection.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {
QString sqliteNameFor(const QString &iniName)
{
    QString name = iniName;
    name.chop(4);
    return name + QStringLiteral(".sqlite");
}
} // namespace

bool LegacyImport::describesLegacyDatabase(const QString &iniText)
{
    static const QRegularExpression pattern(QStringLiteral("Name=(Patients_client_v1\\.1|Patients_client)"));
    return pattern.match(iniText).hasMatch();
}

LegacyImport::Outcome LegacyImport::run(const QString &basePath, bool verbose)
{
    const QString folder = basePath + QStringLiteral("/Databases/");
    const QDir dir(folder);
    QString legacyIni;
    for (const QString &ini : dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Unsorted)) {
        // "Name=Patients_client" also matches the current database's own description: never
        // import the current file into itself (and then delete it).
        if (sqliteNameFor(ini) == DbConnection::patientDatabaseFileName())
            continue;
        QFile f(dir.filePath(ini));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        if (describesLegacyDatabase(QString::fromUtf8(f.readAll())))
            legacyIni = ini;
    }
    if (legacyIni.isEmpty())
        return Outcome::NothingToImport;
    const QString legacyFile = dir.filePath(sqliteNameFor(legacyIni));

    {
        DbConnection old(legacyFile, QStringLiteral("old_connection"), DbConnection::ReadOnly);
        if (!old.open()) {
            qWarning() << "[DbController - updateOldDB] cannot open the legacy database:" << old.lastError();
            return Outcome::Failed;
        }
        DbConnection current(DbConnection::patientDatabaseFile(basePath), QStringLiteral("new_connection"));
        if (!current.open() || !current.begin()) {
            qWarning() << "[DbController - updateOldDB] cannot open the patient database:" << current.lastError();
            return Outcome::Failed;
        }

        QSqlQuery rows(old.db());
        rows.setForwardOnly(true);
        if (rows.exec(QStringLiteral("SELECT * FROM results"))) {
            const QStringList known = DbColumns::resultsColumns();
            const QSqlRecord rec = rows.record();
            QStringList columns;
            QList<int> positions;
            for (int i = 0; i < rec.count(); ++i) {
                const QString name = rec.fieldName(i);
                // The legacy id is the old local key; it would collide with the current ids.
                if (name == QLatin1String("id"))
                    continue;
                if (!known.contains(name)) {
                    qWarning() << "[DbController - updateOldDB] legacy results column unknown, import stopped";
                    return Outcome::Failed;
                }
                columns << QLatin1Char('"') + name + QLatin1Char('"');
                positions << i;
            }
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            const QString statement =
                columns.isEmpty() ? QStringLiteral("INSERT INTO results DEFAULT VALUES")
                                  : QStringLiteral("INSERT INTO results (%1) VALUES (%2)")
                                        .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            QSqlQuery insert(current.db());
            if (!insert.prepare(statement)) {
                qWarning() << "[DbController - updateOldDB] import failed:" << insert.lastError().text();
                return Outcome::Failed;
            }
            int copied = 0;
            while (rows.next()) {
                for (int i = 0; i < positions.size(); ++i)
                    insert.bindValue(i, rows.value(positions.at(i)));
                if (!insert.exec()) {
                    qWarning() << "[DbController - updateOldDB] import failed:" << insert.lastError().text();
                    return Outcome::Failed;
                }
                ++copied;
            }
            if (verbose)
                qDebug() << "[DbController - updateOldDB] copied" << copied << "result(s)";
        } else if (verbose) {
            qDebug() << "[DbController - updateOldDB] legacy database has no readable results table";
        }
        rows.finish();
        if (!current.commit()) {
            qWarning() << "[DbController - updateOldDB] import failed:" << current.lastError();
            return Outcome::Failed;
        }
    }

    QFile::remove(legacyFile);
    QFile::remove(dir.filePath(legacyIni));
    return Outcome::Imported;
}
