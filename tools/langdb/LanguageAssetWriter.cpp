#include "LanguageAssetWriter.h"

#include "LanguageVocabulary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

bool writeFile(const QString &path, const QByteArray &data, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool fillDatabase(QSqlDatabase &db, const QList<LanguageRow> &rows, QString *error)
{
    const QStringList &columns = LanguageVocabulary::columns();
    QSqlQuery query(db);
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    for (const LanguageTable &t : LanguageVocabulary::tables()) {
        // Table and column names come from the fixed vocabulary, never from the source.
        const QString table = QLatin1String(t.name);
        if (!query.exec(QStringLiteral("CREATE TABLE %1 (TextID TEXT, %2 TEXT)")
                            .arg(table, columns.join(QStringLiteral(" TEXT, "))))) {
            *error = query.lastError().text();
            return false;
        }
        QStringList marks;
        for (int i = 0; i <= columns.size(); ++i)
            marks << QStringLiteral("?");
        if (!query.prepare(QStringLiteral("INSERT INTO %1 (TextID, %2) VALUES (%3)")
                               .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))))) {
            *error = query.lastError().text();
            return false;
        }
        for (const LanguageRow &row : rows) {
            if (row.table != table)
                continue;
            query.addBindValue(row.textId);
            for (const QString &column : columns) {
                const std::optional<QString> cell = row.texts.value(column);
                query.addBindValue(cell ? QVariant(*cell) : QVariant(QMetaType::fromType<QString>()));
            }
            if (!query.exec()) {
                *error = QStringLiteral("line %1: %2").arg(row.line).arg(query.lastError().text());
                return false;
            }
        }
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

} // namespace

bool LanguageAssetWriter::writeDatabase(const QList<LanguageRow> &rows, const QString &path, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    const QString connection = QStringLiteral("zv_langdb_writer");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(partial);
        if (!db.open())
            *error = db.lastError().text();
        else
            ok = fillDatabase(db, rows, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (ok) {
        QFile::remove(path);
        ok = QFile::rename(partial, path);
        if (!ok)
            *error = QStringLiteral("cannot move the database to %1").arg(path);
    }
    QFile::remove(partial);
    return ok;
}

bool LanguageAssetWriter::writeIni(const QString &path, QString *error)
{
    // The description file the QML local storage expects beside the database.
    const QByteArray ini = "[General]\n"
                           "Description=LanguageDatabase\n"
                           "Driver=QSQLITE\n"
                           "EstimatedSize=1000000\n"
                           "Name=Language\n"
                           "Version=1.0\n";
    return writeFile(path, ini, error);
}

bool LanguageAssetWriter::writeStructure(const QList<LanguageRow> &rows, const QString &path, QString *error)
{
    QByteArray js = "// Generated from the translation source; do not edit.\n"
                    ".pragma library\n\n"
                    "// Every table and TextID that HvLanguage publishes, each text empty.\n"
                    "function emptyTexts() {\n    return {\n";
    const QList<LanguageTable> &tables = LanguageVocabulary::tables();
    for (int t = 0; t < tables.size(); ++t) {
        const QString table = QLatin1String(tables.at(t).name);
        js += "        \"" + table.toUtf8() + "\": {";
        bool first = true;
        for (const LanguageRow &row : rows) {
            if (row.table != table || !row.structure)
                continue;
            js += first ? "\n" : ",\n";
            js += "            \"" + row.textId.toUtf8() + "\": \"\"";
            first = false;
        }
        js += "\n        }";
        js += t + 1 < tables.size() ? ",\n" : "\n";
    }
    js += "    };\n}\n";
    return writeFile(path, js, error);
}
