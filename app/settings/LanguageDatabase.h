#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The translation database (the interface's local-storage database "Language") in the
// patients folder's "Databases" folder: its installation at start and the installation of a
// downloaded file. A downloaded file replaces the installed one only after it proved to be a
// sound translation database, and only by a rename, so a failed download never leaves a
// broken or half-written file behind.
class LanguageDatabase
{
public:
    enum class Install {
        Installed, // the new file is in place
        Deferred,  // the platform refused the rename; kept as ".new" for the next start
        Refused    // not written, not a translation database, or unwritable folder
    };

    struct Resources
    {
        QString database;
        QString ini;
    };

    // The lower-case MD5 hex digest of "Language": the local storage's file name.
    static QString baseName();
    static QString databaseFile(const QString &databasesDir);
    static QString iniFile(const QString &databasesDir);
    // The shipped files (":/assets/languages/<name>.sqlite" and ".ini").
    static Resources shippedResources();

    // Bounds of a sound file: the shipped one is about 0.6 MB, its longest text 1.2 kB, its
    // largest table 135 rows.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
    static constexpr int MaxTextBytes = 8 * 1024; // any cell, in UTF-8
    static constexpr int MaxRows = 1000;          // per table
    static constexpr int MaxColumns = 64;         // per table
    static constexpr int CheckMs = 5000;          // the whole check, whatever the file holds

    // The 13 tables a translation database holds, each with TextID and the 17 language columns.
    static QStringList requiredTables();
    // Looks at the size and the schema pages, opens, runs the integrity check, refuses views,
    // triggers, virtual tables and generated columns, looks for every table and column and holds
    // rows and texts to the bounds above, all within CheckMs; reason on failure.
    static bool isSound(const QString &file, QString *reason = nullptr);

    static Install install(const QString &databasesDir, const QByteArray &data);

    // At start: installs a deferred download, or the shipped file when the installed one is
    // missing or not sound (isSound); copies a missing ".ini". False when no translation
    // database is in place afterwards (the folder or the copy could not be written).
    // *shippedInstalled tells whether the shipped file was put in place: the texts downloaded
    // before are gone, and their version with them.
    static bool startupCheck(const QString &databasesDir, const Resources &resources = shippedResources(),
                             bool *shippedInstalled = nullptr);
};
