#pragma once

#include <QString>

// Copies the results of a local-storage database of an earlier version (Patients_client or
// Patients_client_v1.1, found through its ".ini" description) into the current results table
// in one transaction, then deletes the legacy files. A failed import leaves both as they were.
class LegacyImport
{
public:
    enum class Outcome { NothingToImport, Imported, Failed };

    static Outcome run(const QString &basePath, bool verbose = false);

    // True when a local-storage description names one of the legacy patient databases.
    static bool describesLegacyDatabase(const QString &iniText);
};
