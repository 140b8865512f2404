#pragma once

#include <QMap>
#include <QString>

// The report's window on the translation database: one table of one language as a map from
// TextID to text. Reads the SQLite file at the path it is given, nothing else.
class ReportTextTable
{
public:
    using Texts = QMap<QString, QString>;

    // The database column of a language code; "English" for a code outside the 17.
    static QString columnForCode(const QString &languageCode);
    // True for the tables the report reads ("DetailedResults", "Screening", "PatientRecord").
    static bool isReportTable(const QString &table);

    // Loads `table` for `languageCode` through a connection of the given name, removed again
    // before returning. An unreadable file, table or column gives an empty map.
    static Texts load(const QString &databasePath, const QString &languageCode, const QString &table,
                      const QString &connectionName);

    // The text under exactly `textId`, or `fallback`.
    static QString lookup(const Texts &texts, const QString &textId, const QString &fallback = QString());

    // The translation database of the local data folder, or the one set below.
    static QString defaultDatabasePath();
    // Points every report created afterwards at another translation database (a tool's test
    // texts) without touching the installed one; "" restores the local data folder's.
    static void setDefaultDatabasePath(const QString &path);
};
