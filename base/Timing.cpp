/*
 * Scales delays before they reach a QTimer and supplies the application's clock. The scale, the
 * clock offset and the fixed time are process-wide atomics, created on first use; the observer is
 * a std::function and so has a mutex instead. Observers get the delay before scaling, so what they
 * see does not depend on the scale. now and today both derive from nowMs, which keeps them in step
 * with a moved or fixed clock.
 */
#include "Timing.h"

#include <QMutex>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

double initialScale()
{
    bool ok = false;
    const double fromEnv = qEnvironmentVariable("ZV_TIME_SCALE").toDouble(&ok);
    // Unset, unreadable, zero or negative text gives the normal speed.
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

// Milliseconds since the epoch of a fixed clock; 0 = follow the system clock.
std::atomic<qint64> &fixedNowMs()
{
    static std::atomic<qint64> value{0};
    return value;
}

QMutex &observerLock()
{
    static QMutex lock;
    return lock;
}

Timing::DelayObserver &delayObserver()
{
    static Timing::DelayObserver observer;
    return observer;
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
    // 100 ms at a scale of 0.001 rounds to 0 and becomes 1. The upper bound keeps a large scale
    // from overflowing the int.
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
    {
        // The observer runs with this lock held and the mutex is not recursive, so an observer
        // must not call singleShot, noteDelay or setDelayObserver itself.
        QMutexLocker guard(&observerLock());
        if (delayObserver())
            delayObserver()(ms, context);
    }
    QTimer::singleShot(scaled(ms), context, std::move(fn));
}

void Timing::noteDelay(int ms, QObject *context)
{
    QMutexLocker guard(&observerLock());
    if (delayObserver())
        delayObserver()(ms, context);
}

void Timing::singleShotSince(const QElapsedTimer &since, int ms, QObject *context, std::function<void()> fn)
{
    noteDelay(ms, context);
    // elapsed() rounds down, so the whole delay has passed when the call comes.
    const qint64 left = since.isValid() ? scaled(ms) - since.elapsed() : scaled(ms);
    // With 500 ms scaled and 480 elapsed, 20 are left; with 700 elapsed, -200 becomes 0 and the
    // call still comes from the event loop, not from here.
    QTimer::singleShot(int(std::max<qint64>(left, 0)), context, std::move(fn));
}

void Timing::setDelayObserver(DelayObserver observer)
{
    QMutexLocker guard(&observerLock());
    delayObserver() = std::move(observer);
}

qint64 Timing::nowMs()
{
    const qint64 fixed = fixedNowMs().load();
    // The offset is added to a fixed time as well: fixed at 12:00 and advanced by 3600000, the
    // clock shows 13:00.
    return (fixed != 0 ? fixed : QDateTime::currentMSecsSinceEpoch()) + clockOffset().load();
}

QDateTime Timing::now()
{
    return QDateTime::fromMSecsSinceEpoch(nowMs());
}

QDate Timing::today()
{
    return now().date();
}

void Timing::advanceClock(qint64 ms)
{
    clockOffset().fetch_add(ms);
}

void Timing::setFixedNow(const QDateTime &when)
{
    // Drops earlier advances, which would otherwise shift the new time.
    clockOffset().store(0);
    fixedNowMs().store(when.isValid() ? when.toMSecsSinceEpoch() : 0);
}

void Timing::setToday(const QDate &date)
{
    setFixedNow(date.isValid() ? QDateTime(date, QTime(12, 0)) : QDateTime());
}
