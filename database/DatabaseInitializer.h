#pragma once

#include "MigrationList.h"

#include <QString>
#include <QStringList>

// Brings the patient database file to the current schema, the last version of the migration
// list: a fresh file from the full script and the scripts above its version; an older one,
// backed up first, through every script above its version in one transaction (after 001, the
// one-time field encryption), so a failure leaves the file as it was and the next start retries.
// An existing file is first checked (DatabaseFileCheck); one that fails, and any file the run
// could not bring to the current schema, is written by no connection of this session.
class DatabaseInitializer
{
public:
    static constexpr const char *NotEncryptedFlag = "FLAG USED TO ENCRYPT DB IN CASE IS NOT";
    static constexpr const char *EncryptedMarker = "ENCRYPTED DB";

    enum class Path { None, Fresh, Current, Migrated };
    // Why the file is not in use; every problem but None comes with a status text.
    enum class Problem { None, NotOpened, NotADatabase, InUse, Damaged, Newer, ReadOnly, NotMigrated, Linked };

    struct Outcome
    {
        QString status; // "" on success, else the error text of finished()
        Path path = Path::None;
        // Migrated: the file's version before the run (0: no patients table yet, 1: patients
        // without the register) and the versions of the scripts applied, "001", "002".
        int fromVersion = 0;
        QStringList applied;
        QString backupPath;     // set when a backup was taken or found before a migration
        bool encrypted = false; // the one-time field encryption ran
        Problem problem = Problem::None;
        QString file; // the database file kept as it was; "" when there was none
    };

    static Outcome run(const QString &basePath, bool verbose = false,
                       const MigrationList &list = MigrationList::shipped());
    // "fresh schema", "already current", "migrated 001, 002".
    static QString pathName(const Outcome &outcome);
    // "notOpened", "notADatabase", "inUse", "damaged", "newer", "readOnly", "notMigrated", "linked";
    // "" for None.
    static QString problemName(Problem problem);

private:
    static Outcome runSteps(const QString &basePath, bool verbose, const MigrationList &list);
};
