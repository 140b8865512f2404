#pragma once

#include <QSqlError>
#include <QString>

#include <functional>

// The worker's stores meet the GUI thread's and the loader's writes on the same file. A write
// lock held past the busy timeout costs one attempt, not the packet: the store rolls back and
// tries again after a short pause, a few times, before it gives up.
class BusyRetry
{
public:
    static constexpr int Retries = 3;
    static constexpr int PauseMs = 200;

    struct Attempt
    {
        QString status;    // "" = stored
        bool busy = false; // the failure was SQLITE_BUSY or SQLITE_LOCKED
    };

    // Runs attempt until it succeeds, fails otherwise than busy, or the retries are used up
    // ("database busy: " + the driver's text then). The pauses end at once when the current
    // thread's interruption is requested.
    static QString run(const std::function<Attempt()> &attempt);

    static bool isBusyError(const QSqlError &error);
    static Attempt failure(const QSqlError &error, const QString &status);

    // Sleeps the scaled delay in short steps; false when interrupted.
    static bool pause(int ms);
};
