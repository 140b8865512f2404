#pragma once

#include "LanguageSource.h"

#include <QList>
#include <QString>

// Writes what the application ships from a checked source: the SQLite file of the QML
// local storage named "Language", its ".ini", and the text structure of HvLanguage.
class LanguageAssetWriter
{
public:
    static bool writeDatabase(const QList<LanguageRow> &rows, const QString &path, QString *error);
    static bool writeIni(const QString &path, QString *error);
    // The shipped rows' texts start empty; the project's own rows (`additions`) start with their
    // English text, which also stands in when a loaded database lacks them.
    static bool writeStructure(const QList<LanguageRow> &rows, const QString &path, QString *error,
                               const QList<LanguageRow> &additions = {});
};
