/*
 * Turns database values and column names into the text of a CSV line. A cell passes through two
 * steps in a fixed order: a leading formula character is disarmed with an apostrophe, then the
 * result is quoted if it holds a separator, quote or line break. The two appendField overloads
 * give the same text as field(), but write straight into the caller's line. Nothing here keeps
 * state between calls.
 */
#include "CsvFormat.h"

#include <QLocale>

namespace {

// [+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)? over all of [begin, end), \d being 0-9.
bool plainNumber(const QChar *p, const QChar *end)
{
    // Captures p by reference, so each call moves the scan past the digits it counts; a count of 0
    // leaves p where it was.
    auto digits = [&p, end] {
        const QChar *start = p;
        while (p < end && *p >= QLatin1Char('0') && *p <= QLatin1Char('9'))
            ++p;
        return p - start;
    };
    if (p < end && (*p == QLatin1Char('+') || *p == QLatin1Char('-')))
        ++p;
    // Digits before the point make those after it optional, so "5." passes; without them at least
    // one must follow, so ".5" passes and "." fails.
    if (digits() > 0) {
        if (p < end && *p == QLatin1Char('.')) {
            ++p;
            digits();
        }
    } else {
        if (p >= end || *p != QLatin1Char('.'))
            return false;
        ++p;
        if (digits() == 0)
            return false;
    }
    if (p < end && (*p == QLatin1Char('e') || *p == QLatin1Char('E'))) {
        ++p;
        if (p < end && (*p == QLatin1Char('+') || *p == QLatin1Char('-')))
            ++p;
        if (digits() == 0)
            return false;
    }
    // Anything left over rejects the field: "1e5" ends here exactly, while "1-2" stops at the
    // minus sign and is no number.
    return p == end;
}

bool needsQuotes(const QString &field, QChar separator)
{
    for (const QChar c : field) {
        if (c == separator || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    }
    return false;
}

} // namespace

QString CsvFormat::quoteCsvField(const QString &field, QChar separator)
{
    if (!needsQuotes(field, separator))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool CsvFormat::isPlainNumber(const QString &field)
{
    // The end of the number may also stand before a final line feed ("$" of a regular expression).
    const QChar *begin = field.constData();
    const QChar *end = begin + field.size();
    if (plainNumber(begin, end))
        return true;
    // The emptiness test must come first, since back() needs at least one character. "-5\n" passes
    // here and so gets no apostrophe.
    return !field.isEmpty() && field.back() == QLatin1Char('\n') && plainNumber(begin, end - 1);
}

// "=A1" becomes "'=A1" and "-5+3" becomes "'-5+3", while "-5" and "+1.5e3" stay as they are, so
// negative measurements remain numbers in a spreadsheet.
QString CsvFormat::neutralizeFormula(const QString &field)
{
    if (field.isEmpty() || field == QLatin1String("-"))
        return field;
    const QChar first = field.at(0);
    const bool risky = first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
                       first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
    if (!risky || isPlainNumber(field))
        return field;
    return QLatin1Char('\'') + field;
}

QString CsvFormat::field(const QString &text)
{
    // Neutralizing has to come first: once quoted, a field begins with a double quote and its
    // formula character would no longer be found at position 0.
    return quoteCsvField(neutralizeFormula(text));
}

void CsvFormat::appendField(QString &line, const QString &text)
{
    const QString f = neutralizeFormula(text);
    if (!needsQuotes(f, QLatin1Char(','))) {
        line += f;
        return;
    }
    // The runs between double quotes go in whole, each double quote doubled: a character at a
    // time cost more than the rest of the line.
    line += QLatin1Char('"');
    const QChar *run = f.constData();
    const QChar *const end = run + f.size();
    for (const QChar *p = run; p < end; ++p) {
        if (*p == QLatin1Char('"')) {
            // The run is appended with its double quote, then a second one is added, and the next
            // run starts after it: a"b goes in as a"" and then b.
            line.append(run, p + 1 - run);
            line += QLatin1Char('"');
            run = p + 1;
        }
    }
    line.append(run, end - run);
    line += QLatin1Char('"');
}

namespace {

// The same set of characters as in neutralizeFormula(); the two must stay equal, or the
// std::u16string overload would let through fields that the QString one changes.
bool risky(QChar first)
{
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
           first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
}

void appendQuoted(std::u16string &line, QStringView f)
{
    const char16_t *p = f.utf16();
    const char16_t *const end = p + f.size();
    bool quote = false;
    // Tests the same four characters as needsQuotes() with a comma as separator, stopping at the
    // first hit.
    for (const char16_t *c = p; c < end && !quote; ++c)
        quote = *c == u',' || *c == u'"' || *c == u'\n' || *c == u'\r';
    if (!quote) {
        line.append(p, end);
        return;
    }
    line.push_back(u'"');
    const char16_t *run = p;
    for (const char16_t *c = p; c < end; ++c) {
        if (*c == u'"') {
            line.append(run, c + 1);
            line.push_back(u'"');
            run = c + 1;
        }
    }
    line.append(run, end);
    line.push_back(u'"');
}

} // namespace

void CsvFormat::appendField(std::u16string &line, const QString &text)
{
    // Only a field whose first character a spreadsheet reads as a formula may change.
    if (!text.isEmpty() && risky(text.front()))
        appendQuoted(line, neutralizeFormula(text));
    else
        appendQuoted(line, text);
}

QString CsvFormat::general6(double value)
{
    // 0.1234567 gives "0.123457"; large values turn to exponents, so 1234567 gives "1.23457e+06".
    return QString::number(value, 'g', 6);
}

QString CsvFormat::valueText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString();
}

QString CsvFormat::headerName(const QString &resultColumn)
{
    if (resultColumn.startsWith(QLatin1String("zk"))) {
        bool ok = false;
        const int n = resultColumn.mid(2).toInt(&ok, 10);
        // The stored names count from 1 and the written ones from 0: "zk1" becomes "zk0" and
        // "zk21" becomes "zk20", while "zk0", "zk22" and "zkx" are returned unchanged.
        if (ok && n >= 1 && n <= 21)
            return QStringLiteral("zk%1").arg(n - 1);
    }
    return resultColumn;
}

QString CsvFormat::patientHeaderName(const QString &patientColumn)
{
    if (patientColumn.contains(QLatin1String("_va_")) || patientColumn.startsWith(QLatin1String("uncorrected_va")))
        return patientColumn + QStringLiteral("_logMAR");
    return patientColumn;
}
