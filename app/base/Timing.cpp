/*
 * Scales timer delays and supplies a clock and a date that tests can shift. The scale, clock
 * offset and fixed day are process-wide atomics, created on first use, so a change reaches later
 * calls from any thread but not timers already started.
 */
#include "Timing.h"

#include <QDateTime>
#include <QtGlobal>

#include <atomic>
#include <cmath>

namespace {

double initialScale()
{
    bool ok = false;
    // Unset, non-numeric, zero and negative values all give the normal scale of 1.
    const double fromEnv = qEnvironmentVariable("ZV_TIME_SCALE").toDouble(&ok);
    return ok && fromEnv > 0.0 ? fromEnv : 1.0;
}

std::atomic<double> &scaleValue()
{
    static std::atomic<double> value{initialScale()};
    return value;
}

std::atomic<qint64> &clockOffset()
{
    static std::atomic<qint64> value{0};
    return value;
}

} // namespace

int Timing::scaled(int ms)
{
    if (ms <= 0)
        return ms;
    const double s = scaleValue().load();
    if (s == 1.0)
        return ms;
    const double v = std::round(ms * s);
    // At scale 0.001, 100 ms rounds to 0 and is raised to 1; a product beyond the int range is
    // capped before the cast.
    return v < 1.0 ? 1 : static_cast<int>(std::min(v, 2147483647.0));
}

double Timing::scale()
{
    return scaleValue().load();
}

void Timing::setScale(double factor)
{
    scaleValue().store(factor > 0.0 ? factor : 1.0);
}

void Timing::start(QTimer *timer, int ms)
{
    if (timer)
        timer->start(scaled(ms));
}

void Timing::singleShot(int ms, QObject *context, std::function<void()> fn)
{
    QTimer::singleShot(scaled(ms), context, std::move(fn));
}

qint64 Timing::nowMs()
{
    return QDateTime::currentMSecsSinceEpoch() + clockOffset().load();
}

void Timing::advanceClock(qint64 ms)
{
    clockOffset().fetch_add(ms);
}

namespace {
// Julian day of the fixed date; 0 = follow the system clock.
std::atomic<qint64> &fixedToday()
{
    static std::atomic<qint64> day{0};
    return day;
}
} // namespace

QDate Timing::today()
{
    const qint64 jd = fixedToday().load();
    // A fixed day takes precedence over advanceClock(), which moves the date only while the day is
    // 0.
    return jd != 0 ? QDate::fromJulianDay(jd) : QDateTime::fromMSecsSinceEpoch(nowMs()).date();
}

void Timing::setToday(const QDate &date)
{
    fixedToday().store(date.isValid() ? date.toJulianDay() : 0);
}
