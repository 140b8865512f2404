// records_page: the patient log's records page offscreen on the real controller over a generated
// database of 10,000 result series (20,000 results, db-tool's generator). Prints the median time
// of one filterRecords() to the page's first rows (and its GUI-thread time, the call itself) and
// of applying one batch screening's 10,000 reports with its end, beside the query alone
// (getFilteredRecords called directly) as the baseline.
// Then the list model the page reads (PatientLogModel) over generated logs of 1,000 and 100,000
// series (20,000 patients), beside the sqlite3 read of the first 50 series of the log query in
// the same run: the first rows after a filter change and after a keystroke, the longest gap of
// a 10 ms GUI-thread timer during a filter change, a scroll to the end and back to the top, a drag
// of the list's scroll bar from the top to the end and a
// screening run's outcomes beside the same timer in an idle second, and the resident memory of
// the loaded list.
// The scroll and the outcomes run on the page's own row (RecordsRow) in a list set as the page's;
// each of their gaps is the median of the runs, each outcome after a refill as the page's filter
// change makes one.
//   records_page [series] [runs] [log series]
#include "DbConnection.h"
#include "FakeScreeningController.h"
#include "GapWatch.h"
#include "MainController.h"
#include "ProjectEnums.h"
#include "ResultGenerator.h"
#include "ScreeningRecords.h"
#include "device/DeviceShadowKeys.h"
#include "patients/PatientLogModel.h"
#include "patients/PatientResultsController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QtQml>

#include <algorithm>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <time.h>
#include <vector>

namespace {
template <typename T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? T() : v[v.size() / 2];
}

// Collections of the JavaScript heap, counted from the engine's own statistics when they are on
// (QV4_MM_STATS=1 with qt.qml.gc.allocatorStats enabled): the statistics cost time of their own,
// so the gaps of such a run are not the figures.
int gcCollections = 0;
QtMessageHandler previousHandler = nullptr;

void countCollections(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "qt.qml.gc.allocatorStats") == 0) {
        if (message.startsWith(QLatin1String("========== GC")))
            ++gcCollections;
        return;
    }
    previousHandler(type, context, message);
}

double msSince(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// The calling thread's CPU time: what a step cost it, whatever else the machine runs.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Runs `call` and waits for `signal` unless the call itself sent it (a list in memory answers at once).
bool callAndWait(QObject *sender, const char *signal, const std::function<void()> &call)
{
    QSignalSpy spy(sender, signal);
    call();
    return spy.count() > 0 || spy.wait(60000);
}

bool waitFor(QObject *sender, const char *signal, int timeoutMs = 60000)
{
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, SLOT(quit()));
    QTimer::singleShot(timeoutMs, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 0;
}

// The plain read of the first 50 series of the log query: their rows, newest first.
double sqliteFirstRowsMs(const QString &basePath)
{
    sqlite3 *db = nullptr;
    const QByteArray file = DbConnection::patientDatabaseFile(basePath).toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, patient_id, device_serial_number, reset_index, datetime, study_ID, custom_id "
                       "FROM results ORDER BY id DESC LIMIT 100",
                       -1, &st, nullptr);
    qint64 bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 7; ++c)
            bytes += sqlite3_column_bytes(st, c);
    }
    sqlite3_finalize(st);
    const double ms = msSince(t);
    sqlite3_close(db);
    return bytes > 0 ? ms : -1;
}

qint64 residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toLongLong() * 4 : 0;
}

// Child mode: the resident memory after the list of the log at basePath is loaded and shown.
int residentAfterLoad(const QString &basePath)
{
    const qint64 before = residentKb();
    PatientLogModel model;
    model.setBasePath(basePath);
    model.query(false, QString(), QString(), QString(), QString(), QString());
    if (!waitFor(&model, SIGNAL(queryFinished())))
        return 1;
    std::printf("%lld\n", static_cast<long long>(residentKb() - before));
    return 0;
}

// The page's own list: its row, reuse, cache and transitions, and its hold while a run's
// outcomes are awaited, at the page's width.
const char *const kListScene = R"(
import QtQuick
import QtQuick.Controls
import "qrc:/components/PatientLogSection"
import "qrc:/components/UI"
ListView {
    id: list
    readonly property var bar: ScrollBar.vertical
    ScrollBar.vertical: ScrollBarDefault {}
    property bool held: false
    property real heldRowsBuffer: 0
    onHeldChanged: heldRowsBuffer = 0
    width: 800
    height: 900
    visible: !held
    clip: true
    cacheBuffer: held ? heldRowsBuffer : 0
    Timer {
        interval: 16
        repeat: true
        running: list.held && list.heldRowsBuffer < list.height
        onTriggered: list.heldRowsBuffer = Math.min(list.height, list.heldRowsBuffer + 3 * 45)
    }
    reuseItems: true
    highlightFollowsCurrentItem: false
    add: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 }
    }
    remove: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: 250 }
    }
    displaced: Transition {
        NumberAnimation { properties: "x,y"; duration: 250 }
        NumberAnimation { property: "opacity"; to: 1; duration: 250 }
    }
    delegate: RecordsRow {
        width: 800
        itemHeight: 45
        held: ListView.view.held
    }
}
)";

struct LogFigures
{
    double baseline = 0, filter = 0, keystroke = 0;
    qint64 filterGap = 0, coldGap = 0, scrollGap = 0, scrollBackGap = 0, outcomesGap = 0;
    qint64 dragGap = 0;                     // a drag of the list's scroll bar from the top to the end
    double moveCpu = 0, moveCpuLongest = 0; // GUI-thread CPU of a drag's move: mean, longest
    qint64 inputGap = 0;
    double inputCpu = 0; // ms of the GUI thread
    double rowRead = 0;  // ms of the run's thread for all its rows
    qint64 idleGap = 0;
    // GUI-thread CPU of one scroll step (its move, layout, rows, frame and what the turn
    // cleans up), over both directions of every run: mean and longest.
    double stepCpu = 0, stepCpuLongest = 0;
    int steps = 0;
    int scrollCollections = -1; // of every run's scrolls both ways; -1 uncounted
};

class Reports : public QObject
{
    Q_OBJECT
signals:
    void resultReady(int index, bool passed, int runId);
};

static bool fail(int step)
{
    std::fprintf(stderr, "log bench: step %d failed\n", step);
    return false;
}

bool measureLog(QQmlEngine &engine, const QString &basePath, int runs, LogFigures *f)
{
    PatientLogModel model;
    model.setBasePath(basePath);
    model.setSearchDelay(0);
    GapWatch gap;
    std::vector<double> base, filter, key;
    std::vector<qint64> filterGaps, coldGaps;
    for (int r = 0; r < runs; ++r) {
        // A change of the stored rows: the index is read again.
        model.invalidate();
        gap.start();
        model.query(false, QString(), QString(), QString(), QString(), QString());
        if (!waitFor(&model, SIGNAL(queryFinished())))
            return fail(1);
        coldGaps.push_back(gap.stop());

        base.push_back(sqliteFirstRowsMs(basePath));
        // Series of the first device with study IDs, a year bound that changes each run.
        const QString serial = QStringLiteral("ZV100001");
        QElapsedTimer t;
        t.start();
        gap.start();
        if (!callAndWait(&model, SIGNAL(firstRowsReady()), [&] {
                model.query(false, QString(), serial,
                            r % 2 ? QStringLiteral("2021-01-01") : QStringLiteral("2022-01-01"), QString(), QString());
            }))
            return fail(2);
        filter.push_back(msSince(t));
        if (model.count() == 0)
            return fail(3);
        if (!model.property("loading").toBool() || waitFor(&model, SIGNAL(queryFinished())))
            filterGaps.push_back(gap.stop());

        t.restart();
        model.setSearch(r % 2 ? QStringLiteral("0012") : QStringLiteral("0013"));
        if (!waitFor(&model, SIGNAL(firstRowsReady())))
            return fail(4);
        key.push_back(msSince(t));
        if (model.count() == 0)
            return fail(5);
        if (model.property("loading").toBool())
            waitFor(&model, SIGNAL(queryFinished()));
    }
    f->baseline = median(base);
    f->filter = median(filter);
    f->keystroke = median(key);
    f->filterGap = *std::max_element(filterGaps.begin(), filterGaps.end());
    f->coldGap = *std::max_element(coldGaps.begin(), coldGaps.end());

    // The whole list in a view, scrolled to its end page by page as the view asks for them.
    if (!callAndWait(&model, SIGNAL(queryFinished()),
                     [&] { model.query(false, QString(), QString(), QString(), QString(), QString()); }))
        return fail(6);
    QQuickWindow window;
    window.resize(800, 900);
    // As the application's engine, whose window drives its incubation: rows made ahead of need
    // are made a few at a time between frames.
    engine.setIncubationController(window.incubationController());
    QQmlComponent list(&engine);
    list.setData(kListScene, QUrl(QStringLiteral("qrc:/bench-list.qml")));
    std::unique_ptr<QObject> view(
        list.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)}}));
    auto *item = qobject_cast<QQuickItem *>(view.get());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(list.errorString()));
        return fail(7);
    }
    item->setParentItem(window.contentItem());
    window.show();
    // The list's first screen is made when it shows (the first rows' figure), before a scroll.
    {
        QEventLoop shown;
        QTimer::singleShot(200, &shown, &QEventLoop::quit);
        shown.exec();
    }
    // The list moved 200 rows (9,000 px) an event-loop turn, as a fast drag of its scroll bar
    // moves it: to the end, the view fetching each page as it gets there, then back to the top.
    // Each step runs in the event loop, so the rows the view lets go are kept for reuse or
    // deleted between steps (processEvents() alone would keep them all for the JS heap's
    // collector to walk).
    std::vector<double> stepCpu;
    const auto scrollTo = [&](bool toEnd) {
        QEventLoop scroll;
        QTimer step;
        step.setInterval(0);
        bool laidOut = false;
        double stepStart = -1;
        QObject::connect(&step, &QTimer::timeout, [&] {
            const double now = threadCpuMs();
            if (stepStart >= 0)
                stepCpu.push_back(now - stepStart);
            stepStart = now;
            const double top = item->property("originY").toDouble();
            const double end = top + item->property("contentHeight").toDouble() - item->height();
            const double y = item->property("contentY").toDouble();
            if (toEnd && y >= end - 0.5) {
                if (model.count() < model.total()) {
                    model.fetchMore(QModelIndex()); // what the view asks for at its end
                } else if (!laidOut) {
                    // The view takes in the rows fetched last at its next layout: until then its
                    // content ends where they begin.
                    QMetaObject::invokeMethod(item, "forceLayout");
                    laidOut = true;
                } else {
                    scroll.quit();
                }
                return;
            }
            laidOut = false;
            if (!toEnd && y <= top + 0.5) {
                scroll.quit();
                return;
            }
            item->setProperty("contentY", toEnd ? std::min(y + 9000, end) : std::max(y - 9000, top));
        });
        step.start();
        scroll.exec();
        QCoreApplication::processEvents();
    };
    std::vector<qint64> scrollGaps, backGaps, inputGaps, outcomesGaps;
    const int collectionsBefore = gcCollections;
    for (int r = 0; r < runs; ++r) {
        gap.start();
        scrollTo(true);
        scrollGaps.push_back(gap.stop());
        gap.start();
        scrollTo(false);
        backGaps.push_back(gap.stop());
    }
    if (previousHandler)
        f->scrollCollections = gcCollections - collectionsBefore;

    // The scroll bar's handle dragged from the top to the bottom in kDragMoves moves, one a 16 ms
    // frame as the pointer reports them: each move a jump of a 30th of the list. The drag counts
    // once the view has laid out the last row.
    QObject *bar = item->property("bar").value<QObject *>();
    if (!bar)
        return fail(11);
    constexpr int kDragMoves = 30;
    std::vector<qint64> dragGaps;
    std::vector<double> moveCpu; // GUI-thread CPU from one move to the next (its layout and frame)
    for (int r = 0; r < runs; ++r) {
        // From the top, the list drawn there before the drag begins.
        QMetaObject::invokeMethod(item, "positionViewAtBeginning");
        {
            QEventLoop settled;
            QTimer::singleShot(200, &settled, &QEventLoop::quit);
            settled.exec();
        }
        QEventLoop drag;
        QTimer move;
        move.setInterval(16);
        move.setTimerType(Qt::PreciseTimer);
        int moved = 0;
        bool laidOut = false;
        double moveStart = -1;
        QObject::connect(&move, &QTimer::timeout, [&] {
            const double now = threadCpuMs();
            if (moveStart >= 0 && moved <= kDragMoves)
                moveCpu.push_back(now - moveStart);
            moveStart = now;
            const double last = 1.0 - bar->property("size").toDouble();
            if (moved < kDragMoves) {
                ++moved;
                bar->setProperty("position", last * moved / kDragMoves);
                return;
            }
            if (!laidOut) {
                QMetaObject::invokeMethod(item, "forceLayout");
                laidOut = true;
                return;
            }
            drag.quit();
        });
        gap.start();
        move.start();
        drag.exec();
        dragGaps.push_back(gap.stop());
        QQuickItem *lastRow = nullptr;
        QMetaObject::invokeMethod(item, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, lastRow),
                                  Q_ARG(int, model.count() - 1));
        if (!lastRow)
            return fail(12); // the drag did not reach the oldest series
    }
    f->dragGap = median(dragGaps);
    if (!moveCpu.empty()) {
        double sum = 0;
        for (const double c : moveCpu)
            sum += c;
        f->moveCpu = sum / moveCpu.size();
        f->moveCpuLongest = *std::max_element(moveCpu.begin(), moveCpu.end());
    }
    f->scrollGap = median(scrollGaps);
    f->scrollBackGap = median(backGaps);
    f->steps = int(stepCpu.size());
    if (!stepCpu.empty()) {
        double sum = 0;
        for (const double c : stepCpu)
            sum += c;
        f->stepCpu = sum / stepCpu.size();
        f->stepCpuLongest = *std::max_element(stepCpu.begin(), stepCpu.end());
    }

    // A screening run's reports, arriving in bursts as the run's worker sends them, under a pass
    // filter as the page runs it: its rows held hidden from the filter's refill until the run
    // ends, then shown by outcome.
    Reports reports;
    std::vector<double> rowReads, inputCpu;
    for (int r = 0; r < runs; ++r) {
        // As the page's filter change begins a run: the list held, the rows read anew.
        item->setProperty("held", true);
        model.clearScreeningOutcomes();
        model.setPassFilter(QStringLiteral("pass"));
        model.setOutcomesPending(true);
        if (!callAndWait(&model, SIGNAL(queryFinished()),
                         [&] { model.query(false, QString(), QString(), QString(), QString(), QString()); }))
            return fail(8);
        // The run's input: the page hands the query's rows to the run as they stand (the
        // refill's own turn, the held list taking the new rows, done before).
        QCoreApplication::processEvents();
        gap.start();
        const double cpuBefore = threadCpuMs();
        ScreeningRecords rows = model.screeningRows();
        QCoreApplication::processEvents();
        inputCpu.push_back(threadCpuMs() - cpuBefore);
        inputGaps.push_back(gap.stop());
        if (rows.size() != model.total())
            return fail(9);
        // The run's worker screens before it reports: 100 ms is what 1,000 series take it
        // (bench/screening_batch). Its thread reads each row as it gets to it (here all of them
        // at once, in that time).
        {
            double readMs = 0;
            std::unique_ptr<QThread> runThread(QThread::create([&rows, &readMs] {
                const double start = threadCpuMs();
                qint64 fields = 0;
                for (int i = 0; i < rows.size(); ++i)
                    fields += rows.at(i).size();
                readMs = fields > 0 ? threadCpuMs() - start : 0;
            }));
            runThread->start();
            QEventLoop screened;
            QTimer::singleShot(100, &screened, &QEventLoop::quit);
            screened.exec();
            runThread->wait();
            rowReads.push_back(readMs);
        }
        const int runId = r + 1;
        model.watchScreeningRun(&reports, runId);
        gap.start();
        const int n = rows.size();
        int sent = 0;
        QEventLoop loop;
        QTimer burst;
        burst.setInterval(0);
        QObject::connect(&burst, &QTimer::timeout, [&] {
            for (int i = 0; i < 500 && sent < n; ++i, ++sent)
                emit reports.resultReady(sent, sent % 3 != 0, runId);
            if (sent >= n)
                loop.quit();
        });
        burst.start();
        loop.exec();
        model.setOutcomesPending(false);
        item->setProperty("held", false);
        // Until the list has drawn the outcome: its first frame after the hold is part of the work.
        {
            QEventLoop drawn;
            QObject::connect(&window, &QQuickWindow::frameSwapped, &drawn, &QEventLoop::quit);
            QTimer::singleShot(2000, &drawn, &QEventLoop::quit);
            drawn.exec();
        }
        QCoreApplication::processEvents();
        outcomesGaps.push_back(gap.stop());
        if (n != model.total() || item->property("count").toInt() != model.count())
            return fail(10);
        rows = ScreeningRecords(); // as the run lets go of its rows, before the next run
    }
    f->inputGap = median(inputGaps);
    f->rowRead = median(rowReads);
    f->inputCpu = median(inputCpu);
    f->outcomesGap = median(outcomesGaps);

    // The same timer with nothing to do for a second: what the machine's load alone gives.
    gap.start();
    QEventLoop idle;
    QTimer::singleShot(1000, &idle, &QEventLoop::quit);
    idle.exec();
    f->idleGap = gap.stop();
    return true;
}

void printLog(int series, const LogFigures &f)
{
    const auto ratio = [&](double v) {
        return v / std::max(0.001, f.baseline);
    };
    std::printf("log of %d series: sqlite3 read of the first 50 series (baseline): %.2f ms\n", series, f.baseline);
    std::printf("log of %d series: first rows after a filter change: %.2f ms, ratio %.1f\n", series, f.filter,
                ratio(f.filter));
    std::printf("log of %d series: first rows after a keystroke: %.2f ms, ratio %.1f (after the %d ms quiet time)\n",
                series, f.keystroke, ratio(f.keystroke), 150);
    std::printf("log of %d series: filter change, longest GUI gap %lld ms\n", series,
                static_cast<long long>(f.filterGap));
    std::printf("log of %d series: reading the log after a database change, longest GUI gap %lld ms\n", series,
                static_cast<long long>(f.coldGap));
    std::printf("log of %d series: scroll to the end, longest GUI gap %lld ms\n", series,
                static_cast<long long>(f.scrollGap));
    std::printf("log of %d series: scroll back to the top, longest GUI gap %lld ms\n", series,
                static_cast<long long>(f.scrollBackGap));
    std::printf("log of %d series: drag of the scroll bar to the end, longest GUI gap %lld ms; GUI-thread CPU a "
                "move %.2f ms, longest %.2f ms\n",
                series, static_cast<long long>(f.dragGap), f.moveCpu, f.moveCpuLongest);
    std::printf("log of %d series: scroll, GUI-thread CPU a step %.2f ms, longest %.2f ms (%d steps)\n", series,
                f.stepCpu, f.stepCpuLongest, f.steps);
    if (f.scrollCollections >= 0)
        std::printf("log of %d series: scroll, collections of the JavaScript heap %d (all runs, both ways; "
                    "statistics on, the gaps are not the figures)\n",
                    series, f.scrollCollections);
    std::printf("log of %d series: screening run's input, longest GUI gap %lld ms, GUI-thread CPU %.2f ms; the run's "
                "thread reads all its rows in %.1f ms as it goes\n",
                series, static_cast<long long>(f.inputGap), f.inputCpu, f.rowRead);
    std::printf("log of %d series: screening run's outcomes, longest GUI gap %lld ms\n", series,
                static_cast<long long>(f.outcomesGap));
    std::printf("log of %d series: an idle second (the machine's baseline), longest GUI gap %lld ms\n", series,
                static_cast<long long>(f.idleGap));
}

qint64 childResident(const QString &program, const QString &basePath)
{
    QProcess p;
    p.start(program, {QStringLiteral("--resident"), basePath});
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return -1;
    return p.readAllStandardOutput().trimmed().toLongLong();
}
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("QV4_MM_STATS")) {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.gc.allocatorStats.debug=true"));
        previousHandler = qInstallMessageHandler(countCollections);
    }
    if (argc > 2 && QByteArray(argv[1]) == "--resident")
        return residentAfterLoad(QString::fromLocal8Bit(argv[2]));
    // The page's types (its display options, the value text its rows write with), as the
    // application registers them.
    PatientResultsController::registerQmlType();
    QTextStream out(stdout);
    const int series = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10000;
    const int runs = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 5;

    MainController controller;
    ProjectEnums enums;
    DeviceShadowKeys shadowKeys;
    FakeScreeningController screening;
    if (!ResultGenerator::generate(controller.getPatientsDir(), 2 * series)) {
        out << "generation failed\n";
        return 1;
    }
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "MainController", &controller);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "ENUMS", &enums);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "SHADOW_KEYS", &shadowKeys);

    QQmlEngine engine;
    engine.setOfflineStoragePath(controller.getPatientsDir());
    engine.rootContext()->setContextProperty(QStringLiteral("screeningController"), &screening);
    QQmlComponent languages(&engine);
    languages.setData("import QtQuick\nListModel {}\n", QUrl(QStringLiteral("qrc:/bench-languages.qml")));
    std::unique_ptr<QObject> languageOptions(languages.create());
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/screens/PatientLog/RecordsPage.qml")));
    const QVariantMap initial{{QStringLiteral("filter"), QString()},
                              {QStringLiteral("statusText"), QString()},
                              {QStringLiteral("lastSync"), QString()},
                              {QStringLiteral("lastIdSelected"), 0},
                              {QStringLiteral("language"), QStringLiteral("EN")},
                              {QStringLiteral("languageOptions"), QVariant::fromValue(languageOptions.get())},
                              {QStringLiteral("lastHeaderSelected"), QStringLiteral("Results")},
                              {QStringLiteral("dataUsagePolicy"), 0},
                              {QStringLiteral("active"), true}};
    std::unique_ptr<QObject> page(component.createWithInitialProperties(initial));
    if (!page) {
        out << "the page does not load: " << component.errorString() << "\n";
        return 1;
    }
    QObject *model = page->property("__myDeviceRecords").value<QObject *>();
    if (model && model->property("loading").toBool())
        waitFor(model, SIGNAL(queryFinished()));
    const int rows = model ? model->property("total").toInt() : 0;
    out << "rows: " << rows << "\n";
    if (rows != series) {
        out << "expected " << series << " rows\n";
        return 1;
    }

    std::vector<double> query, fill, call, start, reports;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const QVariantList direct =
            controller.getFilteredRecords(false, QString(), QString(), 0, QString(), QString(), QString());
        query.push_back(msSince(t));
        if (direct.size() != series)
            return 1;

        t.restart();
        double callMs = 0;
        if (!callAndWait(model, SIGNAL(firstRowsReady()), [&] {
                QMetaObject::invokeMethod(page.get(), "filterRecords");
                callMs = msSince(t);
            }))
            return 1;
        call.push_back(callMs);
        fill.push_back(msSince(t));
        if (model->property("loading").toBool())
            waitFor(model, SIGNAL(queryFinished()));

        t.restart();
        QMetaObject::invokeMethod(page.get(), "computeScreeningForRecords");
        start.push_back(msSince(t));
        const int runId = screening.lastRunId();
        t.restart();
        for (int i = 0; i < series; ++i)
            emit screening.resultReady(i, i % 3 != 0, runId);
        emit screening.finished(runId);
        QCoreApplication::processEvents();
        reports.push_back(msSince(t));
        if (page->property("__screeningLoading").toBool())
            return 1;
    }
    out << QStringLiteral("query alone (baseline): %1 ms\n").arg(median(query), 0, 'f', 1);
    out << QStringLiteral("filterRecords to the first rows: %1 ms, ratio %2; the call itself %3 ms\n")
               .arg(median(fill), 0, 'f', 1)
               .arg(median(fill) / std::max(0.001, median(query)), 0, 'f', 2)
               .arg(median(call), 0, 'f', 1);
    out << QStringLiteral("a screening run's start (computeScreeningForRecords): %1 ms\n")
               .arg(median(start), 0, 'f', 2);
    out << QStringLiteral("%1 screening reports and the end: %2 ms\n").arg(series).arg(median(reports), 0, 'f', 1);
    out.flush();

    const int logSeries = argc > 3 ? std::max(1000, QByteArray(argv[3]).toInt()) : 100000;
    qint64 resident[2] = {0, 0};
    int at = 0;
    for (const int n : {1000, logSeries}) {
        QTemporaryDir dir;
        if (!ResultGenerator::generate(dir.path(), 2 * n, 20000)) {
            out << "generation failed\n";
            return 1;
        }
        LogFigures f;
        if (!measureLog(engine, dir.path(), runs, &f)) {
            std::printf("log of %d series: the list model did not load\n", n);
            return 1;
        }
        printLog(n, f);
        resident[at++] = childResident(QCoreApplication::applicationFilePath(), dir.path());
    }
    std::printf("resident memory of the loaded list at %d series: %.1f MB, at 1,000: %.1f MB, %.1f MB more\n",
                logSeries, resident[1] / 1024.0, resident[0] / 1024.0, (resident[1] - resident[0]) / 1024.0);
    return 0;
}

#include "records_page.moc"
