#pragma once

#include <QThread>
#include <QtGlobal>

// An object's operations and slots run on the object's own thread. Checked in debug builds and
// where ZV_THREAD_CHECKS is set (the sanitizer build): Q_ASSERT alone is compiled out in every
// build with QT_NO_DEBUG, the sanitizer build included.
#if defined(ZV_THREAD_CHECKS) || !defined(QT_NO_DEBUG)
#define ZV_ASSERT_OWN_THREAD()                                                                                         \
    do {                                                                                                               \
        if (QThread::currentThread() != thread())                                                                      \
            qFatal("%s: called from a thread other than the object's", Q_FUNC_INFO);                                   \
    } while (false)
#else
#define ZV_ASSERT_OWN_THREAD()                                                                                         \
    do {                                                                                                               \
    } while (false)
#endif
