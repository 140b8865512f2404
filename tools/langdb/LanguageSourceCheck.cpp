/*
 * Checks parsed translation rows and collects readable findings instead of stopping at the first.
 * Both entry points, check and checkAdditions, run checkRows, which tests each row's table and
 * TextID and then its cells: expected decides what a cell must hold, formDifference compares it
 * with the English text, and the script rules apply last. checkRows also fills tallies that the
 * caller owns; check compares them with the vocabulary's counts, while checkAdditions seeds one of
 * them with the shipped rows. An empty result means no finding.
 */
#include "LanguageSourceCheck.h"

#include "LanguageVocabulary.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString where(const LanguageRow &row, const QString &column = QString())
{
    QString s = QStringLiteral("line %1 (%2/%3)").arg(row.line).arg(row.table, row.textId);
    if (!column.isEmpty())
        s += QStringLiteral(", column ") + column;
    return s;
}

// A line made only of blanks is returned whole, here and by trailingBlanks, so such a line is
// compared in full.
QString leadingBlanks(const QString &s)
{
    int i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return s.left(i);
}

QString trailingBlanks(const QString &s)
{
    int i = s.size();
    while (i > 0 && s.at(i - 1).isSpace())
        --i;
    return s.mid(i);
}

// Sorting makes the comparison ignore word order, which differs between languages, while repeats
// stay in the list and so must match in number.
QStringList sortedMatches(const QString &text, const QRegularExpression &re)
{
    QStringList found;
    auto it = re.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(0);
    std::sort(found.begin(), found.end());
    return found;
}

// Makes characters readable that would otherwise break up the message or look like a plain space.
QString visible(QString s)
{
    return s.replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QChar(0x202F), QLatin1String("\\u202f"));
}

} // namespace

// In Languages, row DK holds text only under Danish, and any other row holds text under every
// column but Danish. Elsewhere a text is required, except that Login/DataProtectionContent must be
// an empty string outside English.
LanguageSourceCheck::Expect LanguageSourceCheck::expected(const QString &table, const QString &textId,
                                                          const QString &column)
{
    const bool danish = column == QLatin1String("Danish");
    if (table == QLatin1String("Languages")) {
        // The Danish column names only Danish, and Danish is named only there.
        if (textId == QLatin1String("DK"))
            return danish ? Expect::Text : Expect::NoValue;
        return danish ? Expect::NoValue : Expect::Text;
    }
    if (table == QLatin1String("Login") && textId == QLatin1String("DataProtectionContent") &&
        column != QLatin1String("English"))
        return Expect::Empty;
    return Expect::Text;
}

// Reports only the first difference found: line count, then blanks line by line, then the kept
// tokens in the order of the rules.
QString LanguageSourceCheck::formDifference(const QString &english, const QString &text)
{
    const QStringList enLines = english.split(QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Equal line counts are needed before the loop below, which indexes both lists with the same
    // i. The message subtracts one because "a\\nb" splits into two lines but has one break.
    if (enLines.size() != lines.size())
        return QStringLiteral("%1 line breaks, English has %2").arg(lines.size() - 1).arg(enLines.size() - 1);
    for (int i = 0; i < lines.size(); ++i) {
        if (leadingBlanks(lines.at(i)) != leadingBlanks(enLines.at(i)))
            return QStringLiteral("leading blanks of line %1 are \"%2\", English has \"%3\"")
                .arg(i + 1)
                .arg(visible(leadingBlanks(lines.at(i))), visible(leadingBlanks(enLines.at(i))));
        // A carriage return counts as a blank, so a text with CRLF breaks differs here from an
        // English text with LF.
        if (trailingBlanks(lines.at(i)) != trailingBlanks(enLines.at(i)))
            return QStringLiteral("trailing blanks of line %1 are \"%2\", English has \"%3\"")
                .arg(i + 1)
                .arg(visible(trailingBlanks(lines.at(i))), visible(trailingBlanks(enLines.at(i))));
    }

    // Tokens a translation must carry over unchanged; static, so the patterns are built once.
    // Numbers match runs of digits, so "1.5" and "1,5" both give 1 and 5 and a decimal comma
    // passes. For units, "10 mm" matches, but the mm of "yyyy-mm-dd" doesn't because of the
    // hyphens beside it, and D counts only after a digit and a space, as in "2 D".
    static const QList<QPair<QString, QRegularExpression>> kept{
        {QStringLiteral("names"), QRegularExpression(QStringLiteral("Zenvara One|One Pro|Halvorin"))},
        // Short bracketed labels name views of the interface; a bracketed note (with a colon) is prose.
        {QStringLiteral("labels"), QRegularExpression(QStringLiteral("\\[[^\\]:\\x{FF1A}\\n]{1,24}\\]"))},
        {QStringLiteral("numbers"), QRegularExpression(QStringLiteral("[0-9]+"))},
        // The month of a date pattern ("yyyy-mm-dd") is written in each language's letters.
        {QStringLiteral("units"),
         QRegularExpression(QStringLiteral("(?<![A-Za-z-])(mm|GB)(?![A-Za-z-])|(?<=[0-9] )D(?![A-Za-z])"))},
        {QStringLiteral("symbols"), QRegularExpression(QStringLiteral("[%\\x{00BA}\\x{202F}]"))},
    };
    for (const auto &rule : kept) {
        const QStringList enFound = sortedMatches(english, rule.second);
        const QStringList found = sortedMatches(text, rule.second);
        if (enFound != found)
            return QStringLiteral("%1 [%2] differ from English [%3]")
                .arg(rule.first, visible(found.join(QLatin1Char(' '))), visible(enFound.join(QLatin1Char(' '))));
    }
    return QString();
}

// An empty result switches off the script test in checkRows. Both Chinese columns ask for Han, so
// this rule can't tell simplified from traditional characters.
QString LanguageSourceCheck::requiredScript(const QString &column)
{
    if (column == QLatin1String("Chinese") || column == QLatin1String("TraditionalChinese"))
        return QStringLiteral("Han");
    if (column == QLatin1String("Japanese"))
        return QStringLiteral("Japanese");
    if (column == QLatin1String("Arabic"))
        return QStringLiteral("Arabic");
    if (column == QLatin1String("Greek"))
        return QStringLiteral("Greek");
    return QString();
}

// One matching character is enough, so a text may mix in Latin names or units. An unknown script
// name gives false.
bool LanguageSourceCheck::hasScript(const QString &text, const QString &script)
{
    // UCS-4 joins surrogate pairs, so Han characters beyond the 16-bit range are recognised too.
    const QList<uint> ucs = text.toUcs4();
    for (uint c : ucs) {
        const QChar::Script s = QChar::script(c);
        if (script == QLatin1String("Han") && s == QChar::Script_Han)
            return true;
        // Han alone satisfies Japanese, since a short label may be written without any kana.
        if (script == QLatin1String("Japanese") &&
            (s == QChar::Script_Han || s == QChar::Script_Hiragana || s == QChar::Script_Katakana))
            return true;
        if (script == QLatin1String("Arabic") && s == QChar::Script_Arabic)
            return true;
        if (script == QLatin1String("Greek") && s == QChar::Script_Greek)
            return true;
    }
    return false;
}

namespace {

// The rules of each row and its cells; counts the rows per table, their structure rows and
// every table/TextID pair into the given tallies.
void checkRows(const QList<LanguageRow> &rows, const LanguageAllowList &allowList, QStringList &errors,
               QHash<QString, int> &rowCount, QHash<QString, int> &structureCount, QHash<QString, int> &seen)
{
    const QStringList &columns = LanguageVocabulary::columns();
    for (const LanguageRow &row : rows) {
        bool known = false;
        for (const LanguageTable &t : LanguageVocabulary::tables())
            known = known || row.table == QLatin1String(t.name);
        if (!known) {
            errors << where(row) + QStringLiteral(": unknown table");
            // A row of an unknown table is left out of the tallies and its cells aren't checked,
            // so it yields this one finding.
            continue;
        }
        // LanguageAssetWriter puts the TextID between quotes in the generated script without
        // escaping, so a quote or backslash there would break it.
        static const QRegularExpression idPattern(QStringLiteral("^[A-Za-z0-9_]+$"));
        if (!idPattern.match(row.textId).hasMatch())
            errors << where(row) + QStringLiteral(": a TextID is letters, digits and underscores");
        ++rowCount[row.table];
        if (row.structure)
            ++structureCount[row.table];

        const QString pair = row.table + QLatin1Char('/') + row.textId;
        // The count includes this row and any the caller seeded. DetailedResults/PatientName may
        // therefore appear twice, with a finding from the third on; any other pair gets one from
        // the second.
        const int occurrences = ++seen[pair];
        const bool repeatable = pair == QLatin1String("DetailedResults/PatientName");
        if (occurrences > (repeatable ? 2 : 1))
            errors << where(row) + QStringLiteral(": repeats a TextID of its table");
        if (repeatable && occurrences == 2 && row.structure)
            errors << where(row) + QStringLiteral(": the repeated PatientName row is not part of the structure");

        // This loop finds columns the vocabulary doesn't know; the loop over columns below finds
        // those the row lacks. Both are needed to make the sets equal.
        for (auto it = row.texts.cbegin(); it != row.texts.cend(); ++it) {
            if (!columns.contains(it.key()))
                errors << where(row, it.key()) + QStringLiteral(": unknown column");
        }
        const std::optional<QString> english = row.texts.value(QStringLiteral("English"));
        for (const QString &column : columns) {
            // value() returns no value for an absent key as well as for a stored null, so only
            // contains() can tell a missing column from a deliberate null.
            if (!row.texts.contains(column)) {
                errors << where(row, column) + QStringLiteral(": missing");
                continue;
            }
            const std::optional<QString> cell = row.texts.value(column);
            // Each continue in the switch moves on to the next column, so only a non-blank cell
            // that should hold text reaches the comparisons below.
            switch (LanguageSourceCheck::expected(row.table, row.textId, column)) {
            case LanguageSourceCheck::Expect::NoValue:
                if (cell)
                    errors << where(row, column) + QStringLiteral(": must hold no value");
                continue;
            case LanguageSourceCheck::Expect::Empty:
                if (!cell || !cell->isEmpty())
                    errors << where(row, column) + QStringLiteral(": must hold an empty text");
                continue;
            case LanguageSourceCheck::Expect::Text:
                if (!cell || cell->trimmed().isEmpty()) {
                    errors << where(row, column) + QStringLiteral(": empty");
                    continue;
                }
                break;
            }
            // English is the reference and isn't compared with itself. Without an English text
            // there is nothing to compare with, and that gap gets its own finding under the
            // English column.
            if (column == QLatin1String("English") || !english || english->isEmpty())
                continue;
            const QString difference = LanguageSourceCheck::formDifference(*english, *cell);
            if (!difference.isEmpty())
                errors << where(row, column) + QStringLiteral(": ") + difference;
            // Placed after the form comparison, so an allow-list entry excuses a cell from the
            // script and sameness tests but not from differing line breaks, numbers or labels.
            if (allowList.allows(row.table, row.textId, column))
                continue;
            const QString script = LanguageSourceCheck::requiredScript(column);
            // A text without letters, such as "100 %", can't show a script and is let through.
            const bool hasLetters = std::any_of(cell->cbegin(), cell->cend(), [](QChar c) { return c.isLetter(); });
            if (!script.isEmpty() && hasLetters && !LanguageSourceCheck::hasScript(*cell, script))
                errors << where(row, column) + QStringLiteral(": no %1 script").arg(script);
            // Independent of the script test: a Greek cell that repeats an English word gets both
            // findings.
            if (*cell == *english)
                errors << where(row, column) + QStringLiteral(": same as English");
        }
    }
}

} // namespace

QStringList LanguageSourceCheck::check(const QList<LanguageRow> &rows, const LanguageAllowList &allowList)
{
    QStringList errors;
    QHash<QString, int> rowCount;
    QHash<QString, int> structureCount;
    QHash<QString, int> seen;
    checkRows(rows, allowList, errors, rowCount, structureCount, seen);

    // Going through the vocabulary rather than the tallies catches a table with no rows at all,
    // for which value() gives 0.
    for (const LanguageTable &t : LanguageVocabulary::tables()) {
        const QString name = QLatin1String(t.name);
        if (rowCount.value(name) != t.rows)
            errors << QStringLiteral("table %1: %2 rows, expected %3").arg(name).arg(rowCount.value(name)).arg(t.rows);
        if (structureCount.value(name) != t.structureIds)
            errors << QStringLiteral("table %1: %2 structure TextIDs, expected %3")
                          .arg(name)
                          .arg(structureCount.value(name))
                          .arg(t.structureIds);
    }
    return errors;
}

// The row tallies are required by checkRows but not compared here, because the vocabulary's counts
// describe the shipped rows alone.
QStringList LanguageSourceCheck::checkAdditions(const QList<LanguageRow> &shipped, const QList<LanguageRow> &additions,
                                                const LanguageAllowList &allowList)
{
    QStringList errors;
    QHash<QString, int> rowCount;
    QHash<QString, int> structureCount;
    QHash<QString, int> seen;
    // The shipped pairs first, so an addition that reuses one of them is a repeat.
    for (const LanguageRow &row : shipped)
        ++seen[row.table + QLatin1Char('/') + row.textId];
    // With both shipped PatientName rows already seeded, an added one would be the third and is
    // reported.
    checkRows(additions, allowList, errors, rowCount, structureCount, seen);
    for (const LanguageRow &row : additions) {
        // Only the interface reads the project's rows; the report reads the shipped tables.
        if (!row.structure)
            errors << where(row) + QStringLiteral(": an added row is part of the structure");
    }
    return errors;
}
