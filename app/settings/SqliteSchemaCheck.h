#pragma once

#include <QString>

// A look at an SQLite file's schema table before SQLite reads it. SQLite 3.40 sizes the buffer of
// a schema column from the record's own claim, so a damaged file of a few kilobytes can make it
// allocate tens of megabytes while it reads the schema, before its integrity check can refuse
// the file. This walks the schema table's pages and refuses a cell that claims more payload
// than the whole file holds. Anything else it leaves for SQLite to judge.
class SqliteSchemaCheck
{
public:
    // False when a schema cell claims a payload larger than the file; true otherwise, also for a
    // file that is no SQLite database (SQLite refuses that itself without such allocations).
    static bool payloadsFitTheFile(const QString &file);
};
