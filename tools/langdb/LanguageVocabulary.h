#pragma once

#include <QString>
#include <QStringList>

// The fixed shape of the translation database: its tables with the number of TextIDs the
// interface reads from each and the number of rows the shipped file holds, and the 17
// language columns in the order of the language list.
struct LanguageTable
{
    const char *name;
    int structureIds;
    int rows;
};

class LanguageVocabulary
{
public:
    static const QList<LanguageTable> &tables();
    static const QStringList &columns();
    static int totalRows();
    static int totalStructureIds();
};
