#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// The previews wait for the scene graph and the controller without a test framework: the event
// loop runs until `done` holds or `ms` have passed.
inline bool settleUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (done())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

inline void settle(int ms)
{
    settleUntil([] { return false; }, ms);
}
