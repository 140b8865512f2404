#include "Timing.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

#include <atomic>
#include <cmath>

namespace {

double initialScale()
{
    bool ok = false;
    const double fromEnv = qEnvironmentVariable("ZV_TIME_SCALE").toDouble(&ok);
    return ok && fromEnv > 0.0 ? fromEnv : 1.0;
}

std::atomic<double> &scaleValue()
{
    static std::atomic<double> value{initialScale()};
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

namespace {
QMutex &clockMutex()
{
    static QMutex mutex;
    return mutex;
}
QDateTime &fixedNow()
{
    static QDateTime value;
    return value;
}
} // namespace

QDateTime Timing::now()
{
    QMutexLocker lock(&clockMutex());
    return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime();
}

QDate Timing::today()
{
    return now().date();
}

void Timing::setFixedNow(const QDateTime &when)
{
    QMutexLocker lock(&clockMutex());
    fixedNow() = when;
}
