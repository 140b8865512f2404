/*
 * Holds the fixed tables, their expected counts and the language columns that the checker and the
 * asset writer both work from. The lists are built on first use and returned by reference; the
 * totals are summed from the table list at each call.
 */
#include "LanguageVocabulary.h"

#include "LanguageCodes.h"

const QList<LanguageTable> &LanguageVocabulary::tables()
{
    // The order here is also the order in which LanguageAssetWriter creates the tables and writes
    // the structure script.
    static const QList<LanguageTable> list{
        {"Languages", 17, 17},         {"Device", 8, 8},
        {"PatientLog", 23, 23},        {"PatientRecord", 94, 94},
        {"PatientReportMenu", 27, 29}, {"QuickStart", 8, 8},
        {"Settings", 55, 55},          {"Support", 8, 8},
        {"Messages", 81, 81},          {"DetailedResults", 60, 110},
        {"TechnicalSupport", 48, 48},  {"Login", 29, 29},
        {"Screening", 39, 39},
    };
    return list;
}

const QStringList &LanguageVocabulary::columns()
{
    static const QStringList list = LanguageCodes::columns();
    return list;
}

int LanguageVocabulary::totalRows()
{
    int n = 0;
    for (const LanguageTable &t : tables())
        n += t.rows;
    return n;
}

int LanguageVocabulary::totalStructureIds()
{
    int n = 0;
    for (const LanguageTable &t : tables())
        n += t.structureIds;
    return n;
}
