#include "PatientAge.h"

#include <QStringList>

QDate PatientAge::birthDate(const QString &birthday, const QDate &today)
{
    const QString text = birthday.trimmed();
    if (text.isEmpty() || !today.isValid())
        return QDate();
    QDate born = QDate::fromString(text, Qt::ISODate);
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
    return m && *m >= 1 ? *m : UnknownMonths;
}
