/*
 * Repeats a database write that met a lock, with an interruptible pause between attempts. The
 * attempt reports through failure(), whose busy flag decides whether run() tries again. An empty
 * status means success throughout.
 */
#include "BusyRetry.h"

#include "DiskFull.h"
#include "Timing.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {
constexpr int SliceMs = 10;
const QString BusyPrefix = QStringLiteral("database busy: ");
} // namespace

bool BusyRetry::isBusyError(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (ok) {
        // The low byte holds SQLite's primary code: the extended code 261 is 256 + 5 and so counts
        // as busy.
        const int primary = code & 0xff;
        return primary == 5 || primary == 6; // SQLITE_BUSY, SQLITE_LOCKED
    }
    return error.text().contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}

BusyRetry::Attempt BusyRetry::failure(const QSqlError &error, const QString &status)
{
    const bool busy = isBusyError(error);
    // A busy failure ends as "database busy: " + the driver's own text; a write that ran out of
    // room keeps that cause beside the caller's text.
    if (!busy && !status.isEmpty() && DiskFull::isDiskFull(error.text()))
        return {status + QStringLiteral(" (") + DiskFull::reason() + QLatin1Char(')'), false};
    return {busy || status.isEmpty() ? error.text() : status, busy};
}

bool BusyRetry::pause(int ms)
{
    QThread *self = QThread::currentThread();
    QDeadlineTimer deadline(Timing::scaled(ms));
    while (!deadline.hasExpired()) {
        if (self->isInterruptionRequested())
            return false;
        // Short slices let an interruption be noticed within about 10 ms; the minimum of 1 avoids
        // spinning on a zero sleep.
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(SliceMs, qMax<qint64>(1, deadline.remainingTime()))));
    }
    return !self->isInterruptionRequested();
}

QString BusyRetry::run(const std::function<Attempt()> &attempt)
{
    // One attempt plus three retries makes at most four calls, so an attempt must be repeatable
    // from the start.
    Attempt result = attempt();
    for (int retry = 0; retry < Retries && result.busy; ++retry) {
        if (!pause(PauseMs))
            break;
        result = attempt();
    }
    if (result.busy)
        return BusyPrefix + result.status;
    return result.status;
}
