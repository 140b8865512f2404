#include "StoredDateTime.h"

QString StoredDateTime::chronologicalKey(const QString &text)
{
    return text.mid(6, 4) + text.mid(3, 2) + text.mid(0, 2) + text.mid(10);
}

QString StoredDateTime::sqlKey(const QString &column)
{
    return QStringLiteral("(substr(%1, 7, 4) || substr(%1, 4, 2) || substr(%1, 1, 2) || substr(%1, 11))").arg(column);
}

bool StoredDateTime::isLater(const QString &a, const QString &b)
{
    return chronologicalKey(a) > chronologicalKey(b);
}

namespace {

// The number of `count` ASCII digits at `at`, -1 when one is not a digit.
int digits(const QString &text, qsizetype at, int count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool hasAt(const QString &text, qsizetype at, char16_t c)
{
    return text.at(at).unicode() == c;
}

// The moment of a text in one of the exact shapes the device writes, read without the format
// parser (a copy reads every record's); invalid when the text has another shape or its fields
// name no moment, so that the parser then judges it.
QDateTime readExact(const QString &text)
{
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = 0;
    if ((text.size() == 16 || text.size() == 19) && hasAt(text, 2, u'/') && hasAt(text, 5, u'/') &&
        hasAt(text, 10, u' ') && hasAt(text, 13, u':') && (text.size() == 16 || hasAt(text, 16, u':'))) {
        day = digits(text, 0, 2);
        month = digits(text, 3, 2);
        year = digits(text, 6, 4);
        hour = digits(text, 11, 2);
        minute = digits(text, 14, 2);
        if (text.size() == 19)
            second = digits(text, 17, 2);
    } else if (text.size() == 19 && hasAt(text, 4, u'-') && hasAt(text, 7, u'-') && hasAt(text, 10, u' ') &&
               hasAt(text, 13, u':') && hasAt(text, 16, u':')) {
        year = digits(text, 0, 4);
        month = digits(text, 5, 2);
        day = digits(text, 8, 2);
        hour = digits(text, 11, 2);
        minute = digits(text, 14, 2);
        second = digits(text, 17, 2);
    } else {
        return QDateTime();
    }
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || !QDate::isValid(year, month, day) ||
        !QTime::isValid(hour, minute, second))
        return QDateTime();
    // Local time, as the parser gives it: a time the clock skips is no moment.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

} // namespace

QDateTime StoredDateTime::read(const QString &text)
{
    const QDateTime exact = readExact(text);
    if (exact.isValid())
        return exact;
    for (const char *format : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "yyyy-MM-dd HH:mm:ss"}) {
        const QDateTime when = QDateTime::fromString(text, QLatin1String(format));
        if (when.isValid())
            return when;
    }
    return QDateTime();
}
