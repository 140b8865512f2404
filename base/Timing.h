#pragma once

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Every protocol, synchronisation and inactivity delay goes through here. The scale is 1 in
// production; tests (or ZV_TIME_SCALE in the environment) shrink it so that end-to-end runs
// exercise the real timer logic in a fraction of the time. The application's clock lives here
// too, so tests can fix or move time instead of waiting.
class Timing
{
public:
    // The interval to use for a nominal delay of `ms` milliseconds. A positive delay never
    // scales to zero, so "later" stays later than "now".
    static int scaled(int ms);

    static double scale();
    static void setScale(double factor);

    // (Re)starts `timer` with the scaled interval.
    static void start(QTimer *timer, int ms);

    // Single-shot call of `fn` after the scaled delay, in the thread of `context`.
    static void singleShot(int ms, QObject *context, std::function<void()> fn);
    // The same for a delay that began at `since` (a started timer): only what is left of it is
    // waited, none when it has passed. The observer sees the nominal delay.
    static void singleShotSince(const QElapsedTimer &since, int ms, QObject *context, std::function<void()> fn);
    // Tells the observer of a nominal delay kept by other means (a timer started earlier).
    static void noteDelay(int ms, QObject *context);
    // Tests: sees every nominal delay asked of singleShot, with its context (nullptr: none).
    using DelayObserver = std::function<void(int ms, QObject *context)>;
    static void setDelayObserver(DelayObserver observer);

    // Wall-clock milliseconds since the epoch (UTC) as the application sees it.
    static qint64 nowMs();
    // The local date-time and date of the same clock (report dates, ages).
    static QDateTime now();
    static QDate today();

    // Tests: move the clock forward, or fix it (an invalid value returns to the system clock;
    // a fixed date is taken at noon).
    static void advanceClock(qint64 ms);
    static void setFixedNow(const QDateTime &when);
    static void setToday(const QDate &date);
};
