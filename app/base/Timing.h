#pragma once

#include <QDate>
#include <QObject>
#include <QTimer>

#include <functional>

// Every protocol, synchronisation and inactivity delay goes through here. The scale is 1 in
// production; tests (or ZV_TIME_SCALE in the environment) shrink it so that end-to-end runs
// exercise the real timer logic in a fraction of the time.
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

    // Wall-clock milliseconds since the epoch (UTC) as the application sees it; tests move it
    // forward instead of waiting.
    static qint64 nowMs();
    static void advanceClock(qint64 ms);

    // Single-shot call of `fn` after the scaled delay, in the thread of `context`.
    static void singleShot(int ms, QObject *context, std::function<void()> fn);

    // "Today" for ages and report dates: the local date, unless a test has fixed it.
    static QDate today();
    // An invalid date releases the clock again.
    static void setToday(const QDate &date);
};
