#include "E2ESetup.h"

#include <QApplication>
#include <QtQuickTest>

#include <cstring>
#include <vector>

// Quick Test runner of the end-to-end tests. Its own options, taken out before Quick Test
// reads the rest: "--sim-arg A" (repeated) the simulator's arguments, "--time-scale S" the
// scale of the back end's timers.
int main(int argc, char **argv)
{
    QStringList simArgs;
    double timeScale = 0.1;
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        if (i + 1 < argc && std::strcmp(argv[i], "--sim-arg") == 0)
            simArgs << QString::fromLocal8Bit(argv[++i]);
        else if (i + 1 < argc && std::strcmp(argv[i], "--time-scale") == 0)
            timeScale = QByteArray(argv[++i]).toDouble();
        else
            rest.push_back(argv[i]);
    }
    rest.push_back(nullptr);
    // A QApplication, as in the application: the Zernike chart's ChartView needs the widgets.
    int restCount = int(rest.size()) - 1;
    QApplication app(restCount, rest.data());
    E2ESetup setup(simArgs, timeScale);
    return quick_test_main_with_setup(restCount, rest.data(), "zv_e2e", nullptr, &setup);
}
