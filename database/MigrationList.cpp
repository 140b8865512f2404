/*
 * Keeps the migration scripts ordered by version and answers which of them a database at a given
 * version still needs.
 */
#include "MigrationList.h"

#include <algorithm>

MigrationList::MigrationList(QString freshScript, int freshVersion, QVector<Script> scripts)
    : m_freshScript(std::move(freshScript))
    , m_freshVersion(freshVersion)
    , m_scripts(std::move(scripts))
{
    // currentVersion() takes the last entry as the highest and after() returns scripts in running
    // order, so both rely on this sort.
    std::sort(m_scripts.begin(), m_scripts.end(),
              [](const Script &a, const Script &b) { return a.version < b.version; });
}

const MigrationList &MigrationList::shipped()
{
    static const MigrationList list(QStringLiteral(":/migrations/initialize/load_db.sql"), 2,
                                    {
                                        {1, QStringLiteral(":/migrations/001_first_modification.sql")},
                                        {2, QStringLiteral(":/migrations/002_create_migrations_table.sql")},
                                    });
    return list;
}

int MigrationList::currentVersion() const
{
    // The fresh script may be ahead of the last migration; the shipped list gives max(2, 2) = 2.
    return m_scripts.isEmpty() ? m_freshVersion : std::max(m_freshVersion, m_scripts.constLast().version);
}

QVector<MigrationList::Script> MigrationList::after(int version) const
{
    QVector<Script> out;
    for (const Script &s : m_scripts) {
        // Strictly greater: after(1) on the shipped list yields script 2 only.
        if (s.version > version)
            out << s;
    }
    return out;
}

QString MigrationList::versionName(int version)
{
    // Pads to three digits, so 7 becomes "007"; longer numbers are not cut.
    return QStringLiteral("%1").arg(version, 3, 10, QLatin1Char('0'));
}
