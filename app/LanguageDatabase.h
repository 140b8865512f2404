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

    // The 13 tables a translation database holds, each with TextID and the 17 language columns.
    static QStringList requiredTables();
    // Looks at the schema pages, opens, runs the integrity check and looks for every table and
    // column; reason on failure.
    static bool isSound(const QString &file, QString *reason = nullptr);

    static Install install(const QString &databasesDir, const QByteArray &data);

    // At start: installs a deferred download, or the shipped file when the installed one is
    // missing, unreadable or lacks the "TechnicalSupport" table; copies a missing ".ini".
    static void startupCheck(const QString &databasesDir, const Resources &resources = shippedResources());
};
