#include "LanguageAssetWriter.h"

#include "LanguageVocabulary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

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

bool LanguageAssetWriter::writeStructure(const QList<LanguageRow> &rows, const QString &path, QString *error,
                                         const QList<LanguageRow> &additions)
{
    const auto english = [](const LanguageRow &row) {
        const std::optional<QString> cell = row.texts.value(QStringLiteral("English"));
        return cell ? *cell : QString();
    };
    // One object literal of tables; `texts` gives a row's text, `take` picks the rows.
    const auto tablesLiteral = [&](const std::function<QString(const LanguageRow &)> &text,
                                   const std::function<bool(const LanguageRow &)> &take) {
        QByteArray js = "    return {\n";
        const QList<LanguageTable> &tables = LanguageVocabulary::tables();
        for (int t = 0; t < tables.size(); ++t) {
            const QString table = QLatin1String(tables.at(t).name);
            js += "        \"" + table.toUtf8() + "\": {";
            bool first = true;
            for (const QList<LanguageRow> *list : {&rows, &additions}) {
                for (const LanguageRow &row : *list) {
                    if (row.table != table || !row.structure || !take(row))
                        continue;
                    js += first ? "\n" : ",\n";
                    // A JSON string is a JavaScript string literal.
                    const QByteArray value = QJsonDocument(QJsonArray{text(row)}).toJson(QJsonDocument::Compact);
                    js += "            \"" + row.textId.toUtf8() + "\": " + value.mid(1, value.size() - 2);
                    first = false;
                }
            }
            js += "\n        }";
            js += t + 1 < tables.size() ? ",\n" : "\n";
        }
        js += "    };\n";
        return js;
    };
    const auto isAddition = [&additions](const LanguageRow &row) {
        return std::any_of(additions.cbegin(), additions.cend(),
                           [&row](const LanguageRow &a) { return a.table == row.table && a.textId == row.textId; });
    };

    QByteArray js = "// Generated from the translation source; do not edit.\n"
                    ".pragma library\n\n"
                    "// Every table and TextID that HvLanguage publishes: the shipped texts empty, the\n"
                    "// project's own rows in English.\n"
                    "function emptyTexts() {\n";
    js += tablesLiteral([&](const LanguageRow &row) { return isAddition(row) ? english(row) : QString(); },
                        [](const LanguageRow &) { return true; });
    js += "}\n\n"
          "// The project's own rows in English, for a database that lacks them.\n"
          "function fallbackTexts() {\n";
    js += tablesLiteral(english, isAddition);
    js += "}\n";
    return writeFile(path, js, error);
}
