#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

// Keeps the process on the first core it may use: page benches time GUI-thread work, which must
// fit on one core.
inline void pinToOneCore()
{
#ifdef Q_OS_LINUX
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof(one), &one);
            return;
        }
    }
#endif
}
