#pragma once

#include <QThread>

// Debug and sanitizer builds: an object's operations and slots run on the object's own thread.
#define ZV_ASSERT_OWN_THREAD()                                                                                         \
    Q_ASSERT_X(QThread::currentThread() == thread(), Q_FUNC_INFO, "called from a thread other than the object's")
