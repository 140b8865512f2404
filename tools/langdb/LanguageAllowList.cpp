/*
 * Turns the allow-list text into a set of joined keys that parse fills and allows queries. Both go
 * through key(), so the two sides agree on the format.
 */
#include "LanguageAllowList.h"

#include "LanguageVocabulary.h"

#include <QList>

// parse splits lines on tabs, so no stored part contains one and two different entries can't join
// to the same key.
static QString key(const QString &table, const QString &textId, const QString &column)
{
    return table + QLatin1Char('\t') + textId + QLatin1Char('\t') + column;
}

bool LanguageAllowList::parse(const QByteArray &data, QString *error)
{
    // Entries read before a bad line stay in the set when parse returns false.
    m_entries.clear();
    const QList<QByteArray> lines = data.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i)).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Skipping empty parts lets several tabs align the columns. The reason must be present but
        // isn't stored.
        const QStringList parts = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (parts.size() < 4 || parts.at(3).trimmed().isEmpty()) {
            *error = QStringLiteral("allow-list line %1: needs table, TextID, column and a reason").arg(i + 1);
            return false;
        }
        const QString column = parts.at(2).trimmed();
        if (column != QLatin1String("*") && !LanguageVocabulary::columns().contains(column)) {
            *error = QStringLiteral("allow-list line %1: unknown column %2").arg(i + 1).arg(column);
            return false;
        }
        m_entries.insert(key(parts.at(0).trimmed(), parts.at(1).trimmed(), column));
    }
    return true;
}

bool LanguageAllowList::allows(const QString &table, const QString &textId, const QString &column) const
{
    return m_entries.contains(key(table, textId, column)) ||
           m_entries.contains(key(table, textId, QStringLiteral("*")));
}
