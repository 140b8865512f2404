/*
 * Keeps one process-wide hook in an atomic and calls it with the point's name.
 */
#include "KillPoint.h"

#include <atomic>

namespace {
std::atomic<KillPoint::Hook> g_hook{nullptr};
}

void KillPoint::setHook(Hook hook)
{
    g_hook.store(hook);
}

void KillPoint::reach(const char *name)
{
    if (const Hook hook = g_hook.load(std::memory_order_relaxed))
        hook(name);
}
