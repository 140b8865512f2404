#pragma once

#include <QString>

// Brings the patient database file to the current schema (version 002): a fresh file from the
// full script; an older one, backed up first, through 001, the one-time field encryption and
// 002 in one transaction, so a failure leaves the file as it was and the next start retries.
class DatabaseInitializer
{
public:
    static constexpr const char *NotEncryptedFlag = "FLAG USED TO ENCRYPT DB IN CASE IS NOT";
    static constexpr const char *EncryptedMarker = "ENCRYPTED DB";

    enum class Path { None, Fresh, Current, FromIntermediate, FromLegacy };

    struct Outcome
    {
        QString status; // "" on success, else the error text of finished()
        Path path = Path::None;
        QString backupPath;     // set when a backup was taken or found before a migration
        bool encrypted = false; // the one-time field encryption ran
    };

    static Outcome run(const QString &basePath, bool verbose = false);
    static QString pathName(Path path);
};
