#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// One row of the translation source: a TextID of a table, whether the interface's
// structure holds it, and its text per language column (no value distinct from "").
struct LanguageRow
{
    int line = 0; // 1-based line of the source file
    QString table;
    QString textId;
    bool structure = false;
    QHash<QString, std::optional<QString>> texts;
};

// Reads the source, JSON Lines in stored order: one object a line with "table", "id",
// "structure" and "texts" (column name -> string or null). Blank lines are skipped.
class LanguageSource
{
public:
    static bool parse(const QByteArray &data, QList<LanguageRow> *rows, QString *error);
};
