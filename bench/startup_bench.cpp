// startup_bench [runs]: wall time from starting the application (offscreen) to its first frame,
// which it logs under the developer setting DEV_FIRST_FRAME_EXIT, beside a minimal Qt Quick window
// built in the tree (startup_min_window), interleaved runs after one warm-up of each. Prints the
// medians and their ratio (target <= 1.3).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Milliseconds from the start of the process to its "[startup] first frame" line, -1 without one.
double firstFrameMs(const QString &program, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    p.start(program, {});
    QByteArray output;
    double ms = -1.0;
    while (ms < 0 && p.waitForReadyRead(30000)) {
        output += p.readAll();
        if (output.contains("[startup] first frame"))
            ms = timer.nsecsElapsed() / 1e6;
    }
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
    }
    if (ms < 0)
        std::fprintf(stderr, "%s: no first frame\n%s\n", qPrintable(program), output.constData());
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("ZV_DEV_FIRST_FRAME_EXIT"), QStringLiteral("1"));
    const QString application = QStringLiteral(ZV_APP_PATH);
    const QString baseline = QStringLiteral(ZV_MIN_WINDOW_PATH);
    // The first start of each installs its files and fills the QML cache: not timed.
    if (firstFrameMs(application, env) < 0 || firstFrameMs(baseline, env) < 0)
        return 1;
    std::vector<double> appMs, baseMs;
    for (int run = 0; run < runs; ++run) {
        const double b = firstFrameMs(baseline, env);
        const double a = firstFrameMs(application, env);
        if (a < 0 || b < 0)
            return 1;
        baseMs.push_back(b);
        appMs.push_back(a);
    }
    const double a = median(appMs), b = median(baseMs);
    const double ratio = b > 0 ? a / b : 0.0;
    std::printf("start to first frame (offscreen), median of %d runs: application %.0f ms, minimal Qt Quick "
                "window %.0f ms, ratio %.2f (target <= 1.3) %s\n",
                runs, a, b, ratio, ratio <= 1.3 ? "ok" : "OVER TARGET");
    return 0;
}
