// result_series_bench [runs] [results per eye]: the result series of one device record (50
// results and 2 failed measurements per eye by default), made by ResultSeriesRules in C++ with
// every row new and with one row new beside rows made before, and through the results'
// controller from QML. Median CPU ms per grouping, pinned to one core.
#include "OneCore.h"
#include "ResultSeriesRules.h"
#include "patients/PatientResultsController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// makeRows builds two records per eye: with 50 results, rowsA has 52 rows (results 0 to 49, then
// two failures) and rowsB has 53, the new result coming after the failures. Values follow from n
// alone, so each run groups the same data: n = 8 gives s = -1.38, c = -1 and a = 136. Times wrap
// after 50 results, so result 50 has the 10:10 of result 0. groupCpp returns only the length of
// the series, which keeps the conversion of the result out of the call back to C++.
const char *const kScene = R"(
import QtQuick
import ZenvaraOne.Cpp.Extensions 1.0

Item {
    id: root
    DisplayOptions { id: options; diopterPrecision: 0; axisPrecision: 1; cylinderNotation: 0; keratometryIndex: 3 }
    PatientResultsController { id: controller; options: options; deviceModel: 1 }

    property var rowsA: ({ "left": [], "right": [] })
    property var rowsB: ({ "left": [], "right": [] })

    // A result as the connected page's record reader writes it.
    function result(n, eye) {
        const r = { "display": true, "resultNumber": n, "goodResultNumber": n + 1,
                    "s": String(-1.25 - (n % 7) * 0.13), "c": String(-0.5 - (n % 3) * 0.25),
                    "a": String((n * 17) % 180), "se": String(-1.5 - (n % 5) * 0.1),
                    "dateTime": "2025-03-14 10:" + String(10 + n % 50) + ":00", "kErrorType": 0,
                    "k1Mm": 7.8 + (n % 4) * 0.01, "k2Mm": 7.6, "k1Diopter": 43.27, "k2Diopter": 44.41,
                    "k1Axis": 180, "k2Axis": 90, "kAvgMm": 7.7, "kAvgDiopter": 43.83, "kPupilSize": 3.1,
                    "kPupilSizeMax": 3.4, "kPupilSizeMin": 2.9, "kPupilSizeSTD": 0.1, "spotSize": "4.5",
                    "distance": 12, "softwareVersion": "8.1.0", "isFoggingResult": false,
                    "kCylDiopter": -1.14, "kCylAxis": 90, "measureMode": 0, "screeningAvailable": true,
                    "hyperopia": 0, "myopia": 0, "astigmatism": 0, "anisometropia": 0, "strabismus": 0,
                    "kAnisometropia": 0, "kAstigmatism": 0, "rmshoa": 0, "anisometropiaAvailable": false,
                    "kAnisometropiaAvailable": false, "rmshoaAvailable": false,
                    "serialNumber": "K100", "patientId": 7, "resetIndex": 2, "eye": eye }
        for (let z = 3; z <= 20; ++z)
            r["zk" + z] = String(((n + z) % 9) * 0.01)
        return r
    }

    function failure(n) {
        return { "display": true, "resultNumber": n, "errorType": 2, "dateTime": "2025-03-14 09:00:00",
                 "serialNumber": "K100", "patientId": 7, "resetIndex": 2 }
    }

    // rowsB holds rowsA's row objects and one new result per eye.
    function makeRows(perEye) {
        const a = { "left": [], "right": [] }
        for (const eye of ["left", "right"]) {
            for (let n = 0; n < perEye; ++n)
                a[eye].push(result(n, eye))
            a[eye].push(failure(1000), failure(1001))
        }
        rowsA = a
        rowsB = { "left": a.left.concat([result(perEye, "left")]), "right": a.right.concat([result(perEye, "right")]) }
    }

    function rowsOf(which) { return which === 0 ? rowsA : rowsB }

    function groupCpp(which) {
        const rows = rowsOf(which)
        return controller.groupedSeries(rows.left, rows.right,
                                        { "patientId": 7, "resetIndex": 2, "prismOD": 1.5, "prismOS": 0 }).length
    }
}
)";

// CPU time of the calling thread in ms: 2 s and 500000 ns give 2000.5. Time spent waiting or on
// other threads is not counted.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Sorts its own copy, so the caller's order stays. With an even count it takes the upper middle
// value, not a mean: of 200 values, the one at index 100.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

void settle()
{
    // No event loop runs here, and processEvents alone may leave deferred deletes waiting, so they
    // are sent explicitly. The passes repeat because handling one event can post another.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Median CPU ms of `runs` calls of `call(i)`, the events of each settled untimed.
double timed(int runs, const std::function<void(int)> &call)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        const double start = cpuMs();
        call(i);
        // Taken before settle(), so clean-up left by one call is charged neither to it nor to the
        // next.
        ms << cpuMs() - start;
        settle();
    }
    return median(ms);
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is made, which picks its platform then. A platform chosen
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    pinToOneCore();
    QGuiApplication app(argc, argv);
    // Text that is not a number becomes 0; with 0 runs nothing is timed and the medians print as
    // 0.
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 200;
    const int perEye = argc > 2 ? QByteArray(argv[2]).toInt() : 50;

    // The scene's import needs the type, so it is registered before the component is created.
    PatientResultsController::registerQmlType();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The text comes from kScene; the URL only names it in error messages and as the base for
    // relative paths.
    component.setData(kScene, QUrl(QStringLiteral("qrc:/bench/ResultSeriesBench.qml")));
    QObject *root = component.create();
    if (!root) {
        std::fprintf(stderr, "the scene did not load: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    // Fills rowsA and rowsB, which start empty; both the controller calls and the C++ copies below
    // read them.
    QMetaObject::invokeMethod(root, "makeRows", Q_ARG(QVariant, perEye));

    const auto viaController = [root](int which) {
        QVariant out;
        QMetaObject::invokeMethod(root, "groupCpp", Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, which));
    };
    // The same rows in C++, as the record reader would hand them over.
    const auto rowsOf = [root](const char *name, const char *eye) {
        return root->property(name).value<QJSValue>().property(QLatin1String(eye)).toVariant().toList();
    };
    // Indexed by record, then eye with left first, as group() is called below. Converting here
    // keeps the change from JS to C++ values out of the C++ timings.
    const QVariantList rows[2][2] = {{rowsOf("rowsA", "left"), rowsOf("rowsA", "right")},
                                     {rowsOf("rowsB", "left"), rowsOf("rowsB", "right")}};
    // These values repeat those of the scene and its groupCpp call, so both ways group under the
    // same settings; change them together.
    ResultSeriesRules::Input input;
    input.patientId = 7;
    input.resetIndex = 2;
    input.options.diopterPrecision = 0;
    input.options.axisPrecision = 1;
    input.options.cylinderNotation = 0;
    input.options.keratometryIndex = 3;
    input.options.deviceModel = 1;
    input.prismOD = 1.5;
    // Lives across calls, so a grouping with reuse finds what the previous one left. Without
    // reuse, nullptr is passed and this stays untouched.
    ResultSeriesRules::ProcessedRows processed;
    qsizetype sink = 0;
    const auto cpp = [&](int which, bool reuse) {
        const QVector<ResultSeries> series =
            ResultSeriesRules::group(rows[which][0], rows[which][1], input, reuse ? &processed : nullptr);
        // Using the results keeps the compiler from dropping the work; the exit code reads the
        // sum.
        sink += series.size() + ResultSeriesRules::newestShownDate(series.first()).size();
    };

    // Warm-up, then alternately the two records: with reuse each grouping has one row per eye it
    // did not see last time (or one fewer).
    for (int i = 0; i < 20; ++i) {
        cpp(i % 2, true);
        viaController(i % 2);
        settle();
    }
    const double controllerFresh = timed(runs, [&](int i) { viaController(i % 2); });
    const double cppFresh = timed(runs, [&](int i) { cpp(i % 2, false); });
    // Warm-up ended on rowsB and the runs without reuse did not touch processed, so starting here
    // with rowsA keeps the records alternating.
    const double cppReuse = timed(runs, [&](int i) { cpp(i % 2, true); });

    std::printf("result series of %d results and 2 failed per eye, median CPU ms of %d groupings\n", perEye, runs);
    std::printf("  C++ through the controller from QML, every row new   %8.3f\n", controllerFresh);
    std::printf("  C++, every row new                                    %8.3f\n", cppFresh);
    std::printf("  C++, one row new                                      %8.3f\n", cppReuse);
    // create() left ownership with the caller, and the scene has to go before the engine, which is
    // destroyed when main returns.
    delete root;
    return sink > 0 ? 0 : 1;
}
