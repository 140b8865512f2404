#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// Cells excused from the script and "same as English" checks: codes, units and
// abbreviations that read the same in every language. One entry a line, tab-separated:
// table, TextID, column (or "*" for every column) and the reason; "#" starts a comment.
class LanguageAllowList
{
public:
    bool parse(const QByteArray &data, QString *error);
    bool allows(const QString &table, const QString &textId, const QString &column) const;

private:
    QSet<QString> m_entries;
};
