/*
 * Reads a birthday text into a date and counts whole months from it to a given day. years() and
 * screeningMonths() build on months(), which builds on birthDate(), so the rules for unreadable
 * and future birthdays stand in that one place.
 */
#include "PatientAge.h"

#include <QStringList>

namespace {

// "d/M/yyyy" of one or two digit days and months, as the patient form writes it, read without
// the copies and splits of the general path: no ISO date has this form. A batch screening reads
// one birthday per record.
bool formDate(const QString &text, QDate *date)
{
    // "1/2/2020" has 8 characters, "01/02/2020" has 10.
    if (text.size() < 8 || text.size() > 10)
        return false;
    int values[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'/') {
            if (++part > 2)
                return false;
        } else if (u >= u'0' && u <= u'9') {
            values[part] = values[part] * 10 + (u - u'0');
            ++digits[part];
        } else {
            return false;
        }
    }
    if (part != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 || digits[2] != 4)
        return false;
    *date = QDate(values[2], values[1], values[0]);
    // True means the form fits, not that the day exists: 31/02/2020 yields an invalid date, which
    // birthDate() turns into no birthday.
    return true;
}

} // namespace

QDate PatientAge::birthDate(const QString &birthday, const QDate &today)
{
    if (!today.isValid())
        return QDate();
    QDate born;
    if (formDate(birthday, &born))
        return born.isValid() && born <= today ? born : QDate();
    const QString text = birthday.trimmed();
    if (text.isEmpty())
        return QDate();
    born = QDate::fromString(text, Qt::ISODate);
    // Takes what formDate() leaves, such as spaces around the parts.
    if (!born.isValid()) {
        const QStringList parts = text.split(QLatin1Char('/'));
        if (parts.size() == 3) {
            bool okDay = false, okMonth = false, okYear = false;
            const int day = parts.at(0).trimmed().toInt(&okDay, 10);
            const int month = parts.at(1).trimmed().toInt(&okMonth, 10);
            const int year = parts.at(2).trimmed().toInt(&okYear, 10);
            if (okDay && okMonth && okYear)
                born = QDate(year, month, day);
        }
    }
    if (!born.isValid() || born > today)
        return QDate();
    return born;
}

std::optional<int> PatientAge::months(const QString &birthday, const QDate &today)
{
    const QDate born = birthDate(birthday, today);
    if (!born.isValid())
        return std::nullopt;
    // Born 15/03/2020, on 14/05/2021: 12 + 5 - 3 = 14, less one as the 15th isn't reached, so 13.
    // birthDate() has ruled out later births, so the result is never negative.
    int months = (today.year() - born.year()) * 12 + today.month() - born.month();
    if (today.day() < born.day())
        --months;
    return months;
}

std::optional<int> PatientAge::years(const QString &birthday, const QDate &today)
{
    const std::optional<int> m = months(birthday, today);
    if (!m)
        return std::nullopt;
    return *m / 12;
}

int PatientAge::screeningMonths(const QString &birthday, const QDate &today)
{
    const std::optional<int> m = months(birthday, today);
    // 0 months and an unknown age both give 60; 1 month stays 1.
    return m && *m >= 1 ? *m : UnknownMonths;
}
