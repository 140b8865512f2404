#pragma once

#include "Timing.h"

#include <QDate>
#include <QString>

#include <optional>

// A patient's age from the stored birthday, counted to a day of the application's clock. The
// birthday is "dd/MM/yyyy" as the patient form writes it, or an ISO date. A missing, unreadable
// or future birthday is an unknown age; the screening rules take an unknown age as 60 months.
class PatientAge
{
public:
    static constexpr int UnknownMonths = 60;

    // The birthday as a date; invalid when it is missing, no date or after `today`.
    static QDate birthDate(const QString &birthday, const QDate &today = Timing::today());

    // Whole calendar months and years reached on `today`: a month counts once its day of the
    // month is reached, a year on the birthday itself. Empty when the age is unknown.
    static std::optional<int> months(const QString &birthday, const QDate &today = Timing::today());
    static std::optional<int> years(const QString &birthday, const QDate &today = Timing::today());

    // The age the screening evaluates with: the months, or 60 when the age is unknown or under
    // one month (the evaluation reads an age of 0 as no age given).
    static int screeningMonths(const QString &birthday, const QDate &today = Timing::today());
};
