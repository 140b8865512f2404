#pragma once

// Named places where a write is half done (a commit, a file about to replace another). The
// application installs no hook, so reaching one does nothing; the crash tests install one that
// ends the process there, to prove that an abrupt end at that moment loses nothing.
namespace KillPoint {
using Hook = void (*)(const char *name);

void setHook(Hook hook);
void reach(const char *name);
} // namespace KillPoint
