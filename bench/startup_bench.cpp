// startup_bench [runs] [other build's application ...]: wall time from starting the application
// (offscreen) to its first frame, which it logs under the developer setting DEV_FIRST_FRAME_EXIT,
// beside a minimal Qt Quick window built in the tree (startup_min_window), interleaved runs after
// one warm-up of each. Prints the medians and their ratio (target <= 2.0: a window with two texts
// and a picture alone is already 1.3-1.4), and the part after main the application logs. Further
// programs (copies of an earlier build's application) are timed in the same interleave, so a
// before/after comparison sees the same load.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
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

struct Start
{
    double wallMs = -1.0;      // from starting the process to its "[startup] first frame" line
    double afterMainMs = -1.0; // the time after main the line gives
};

Start firstFrame(const QString &program, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    p.start(program, {});
    QByteArray output;
    Start start;
    while (start.wallMs < 0 && p.waitForReadyRead(30000)) {
        output += p.readAll();
        const int at = output.indexOf("[startup] first frame");
        if (at >= 0) {
            start.wallMs = timer.nsecsElapsed() / 1e6;
            // "[startup] first frame <n> ms after main"
            start.afterMainMs = output.mid(at + 22).split(' ').value(0).toDouble();
        }
    }
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
    }
    if (start.wallMs < 0)
        std::fprintf(stderr, "%s: no first frame\n%s\n", qPrintable(program), output.constData());
    return start;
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
    QStringList programs{QStringLiteral(ZV_MIN_WINDOW_PATH), QStringLiteral(ZV_APP_PATH)};
    for (int i = 2; i < argc; ++i)
        programs << QString::fromLocal8Bit(argv[i]);
    // The first start of each installs its files and fills the QML cache: not timed.
    for (const QString &program : programs)
        if (firstFrame(program, env).wallMs < 0)
            return 1;
    std::vector<std::vector<double>> wall(programs.size()), afterMain(programs.size());
    for (int run = 0; run < runs; ++run) {
        for (int i = 0; i < programs.size(); ++i) {
            const Start s = firstFrame(programs.at(i), env);
            if (s.wallMs < 0)
                return 1;
            wall[i].push_back(s.wallMs);
            afterMain[i].push_back(s.afterMainMs);
        }
    }
    const double b = median(wall[0]);
    const auto ratio = [b](double a) {
        return b > 0 ? a / b : 0.0;
    };
    const double a = median(wall[1]);
    std::printf("start to first frame (offscreen), median of %d runs: application %.0f ms, minimal Qt Quick "
                "window %.0f ms, ratio %.2f (target <= 2.0) %s\n",
                runs, a, b, ratio(a), ratio(a) <= 2.0 ? "ok" : "OVER TARGET");
    std::printf("  after main: application %.0f ms, minimal window %.0f ms\n", median(afterMain[1]),
                median(afterMain[0]));
    for (int i = 2; i < programs.size(); ++i)
        std::printf("  %s: %.0f ms (after main %.0f ms), ratio %.2f\n", qPrintable(programs.at(i)), median(wall[i]),
                    median(afterMain[i]), ratio(median(wall[i])));
    return 0;
}
