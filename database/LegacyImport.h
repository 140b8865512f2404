#pragma once

#include <QString>

// Copies the results of a local-storage database of an earlier version (Patients_client or
// Patients_client_v1.1, found through its ".ini" description) into the current results table
// and records the import (table legacy_imports) in one transaction, then deletes the legacy
// files. A database recorded there is never imported again, also when its files could not be
// deleted. A failed import leaves both as they were. Callers serialise the runs.
class LegacyImport
{
public:
    enum class Outcome { NothingToImport, Imported, Failed };

    static Outcome run(const QString &basePath, bool verbose = false);

    // True when a local-storage description names one of the legacy patient databases.
    static bool describesLegacyDatabase(const QString &iniText);
};
