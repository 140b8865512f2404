#pragma once

#include <QString>
#include <QVector>

// The schema scripts in the order they apply, each with the version it brings a file to, and the
// full script a new file starts from (the schema at its own version). A file at version v gets
// every script above v; a new file gets the full script and every script above its version. A
// new script is its file under migrations/ and its line in shipped().
class MigrationList
{
public:
    struct Script
    {
        int version = 0;
        QString path; // a resource (":/migrations/...") or a file
    };

    MigrationList(QString freshScript, int freshVersion, QVector<Script> scripts);

    // The scripts this build ships.
    static const MigrationList &shipped();

    const QString &freshScript() const { return m_freshScript; }
    int freshVersion() const { return m_freshVersion; }
    const QVector<Script> &scripts() const { return m_scripts; }
    // What every file is brought to: the last script's version.
    int currentVersion() const;
    // The scripts above `version`, in their order.
    QVector<Script> after(int version) const;

    // A version as __migrations and the backups' names write it: "002".
    static QString versionName(int version);

private:
    QString m_freshScript;
    int m_freshVersion = 0;
    QVector<Script> m_scripts;
};
