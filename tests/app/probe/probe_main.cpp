// Runs the application's start-up with the probe's own main document, then reports the
// environment the start-up left behind.
#include "AppStartup.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

int main(int argc, char **argv)
{
    const int rc = AppStartup::run(argc, argv);
    for (const char *name :
         {"QT_BLUETOOTH_BACKEND", "QT_LOGGING_RULES", "QSG_RHI_BACKEND", "QTWEBENGINE_CHROMIUM_FLAGS"}) {
        const char *v = std::getenv(name);
        std::printf("ENV %s=%s\n", name, v ? v : "");
    }
    std::fflush(stdout);
    return rc;
}
