#pragma once

#include <QStringList>

// Column and record-key names shared by the result rows, the record store, the exports and
// the controller. Each call builds its own list, so no copy is shared between threads.
class DbColumns
{
public:
    // The 125 names in their fixed order (last_datetime stands twice, k2_mm before k1_mm).
    static QStringList names();

    // The columns of the current results table (69, in the order of a fresh file).
    static QStringList resultsColumns();

    // The columns of the current patients table (58).
    static QStringList patientsColumns();
};
