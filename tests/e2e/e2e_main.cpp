#include "E2ESetup.h"

#include <QApplication>
#include <QtQuickTest>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::atomic<int> g_qmlWarnings{0};
QtMessageHandler g_previous = nullptr;

// A warning of a document or script (a binding, a type error, a missing property) is a fault of
// the road the test walks, even when every check passes: the run fails on it.
void countQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray file(context.file ? context.file : "");
    const bool fromDocument = file.startsWith("qrc:") || file.startsWith("file:") || file.endsWith(".qml") ||
                              file.endsWith(".js") || qstrcmp(context.category, "qml") == 0 ||
                              qstrcmp(context.category, "js") == 0;
    if (type == QtWarningMsg && fromDocument)
        ++g_qmlWarnings;
    g_previous(type, context, message);
}

} // namespace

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
    g_previous = qInstallMessageHandler(countQmlWarnings);
    const int failed = quick_test_main_with_setup(restCount, rest.data(), "zv_e2e", nullptr, &setup);
    if (const int warnings = g_qmlWarnings.load()) {
        std::fprintf(stderr, "FAIL: %d QML warning(s) on this road (above)\n", warnings);
        return failed ? failed : 1;
    }
    return failed;
}
