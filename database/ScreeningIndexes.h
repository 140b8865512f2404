#pragma once

#include <QSqlDatabase>
#include <QStringList>

// Indexes behind the batch's per-row queries on results (which otherwise has only its primary
// key). "IF NOT EXISTS": safe on every initialisation path; no table, column or version change.
class ScreeningIndexes
{
public:
    static QStringList statements();
    // Runs the statements on an open database; false when one fails.
    static bool ensure(QSqlDatabase &db);
};
