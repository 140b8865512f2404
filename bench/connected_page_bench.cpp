// connected_page_bench [loads] [results per eye]: the connected device page (offscreen, against
// the QML tests' fake controller) reloading a device record of 50 results per eye 1,000 times,
// in ms per load with the page's live list models, beside a baseline in the same run: the
// record parsed and its rows appended to one list model of dynamic roles. Those records differ
// in the battery; then fewer loads whose results change. Then the study-ID suggestions over
// 10,000 patients, in ms per keystroke.
#include "FakeMainController.h"
#include "OneCore.h"
#include "ProjectEnums.h"
#include "device/DeviceRecordReader.h"
#include "device/DeviceShadowKeys.h"
#include "patients/PatientResultsController.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

const char *const kScene = R"(
import QtQuick
import "qrc:/screens/MyDeviceSection"
import "qrc:/screens/MyDeviceSection/ConnectedPageRules.js" as Rules

Item {
    id: root
    width: 1200
    height: 900
    property alias page: page

    ListModel { id: languages }
    ListModel { id: baselineModel; dynamicRoles: true }
    ListModel { id: suggestionRows }

    DeviceConnectedPage {
        id: page
        anchors.fill: parent
        studyID: ""
        prevPatientID: 0
        language: "EN"
        languageOptions: languages
        active: true
    }

    function parseBaseline(text) {
        const shadow = JSON.parse(text)
        baselineModel.clear()
        for (const row of shadow.results.rightEye)
            baselineModel.append(row)
        for (const row of shadow.results.leftEye)
            baselineModel.append(row)
        return baselineModel.count
    }

    function setPatients(n) {
        const patients = []
        for (let i = 0; i < n; ++i)
            patients.push({ "StudyId": "S-" + i, "PatientName": "Name " + i })
        page.__patients = patients
    }

    function suggestions(text) {
        return page.filterPatients(text).count
    }

    // The filter alone, without filling the panel's model.
    function filterOnly(text) {
        return Rules.filterPatients(page.__patients, text).length
    }

    // The filter and a model filled as the page fills its own, without the panel's view of it.
    function filterAndFill(text) {
        suggestionRows.clear()
        suggestionRows.append(Rules.filterPatients(page.__patients, text))
        return suggestionRows.count
    }
}
)";

QJsonObject result(int n, int good, const QString &eye, int minute, double shift)
{
    QJsonObject r{{"display", true},
                  {"resultNumber", n},
                  {"goodResultNumber", good},
                  {"errorType", 0},
                  {"s", -0.25 * (n % 12) + (n == 1 ? shift : 0)},
                  {"c", -0.25 * (n % 5)},
                  {"a", (n * 37) % 180},
                  {"se", -0.25 * (n % 12) - 0.125 * (n % 5)},
                  {"dateTime", QStringLiteral("2025-03-14 %1:%2:00")
                                   .arg(8 + minute / 60, 2, 10, QLatin1Char('0'))
                                   .arg(minute % 60, 2, 10, QLatin1Char('0'))},
                  {"kErrorType", 0},
                  {"k1Mm", 7.8},
                  {"k2Mm", 7.6},
                  {"kAvgMm", 7.7},
                  {"spotSize", 4.5},
                  {"measure_mode", 1},
                  {"softwareVersion", "8.1.0"},
                  {"isFoggingResult", false}};
    for (int z = 0; z <= 20; ++z)
        r.insert(QStringLiteral("z%1").arg(z), 0.01 * z * (eye == QLatin1String("OD") ? 1 : -1));
    return r;
}

// `shift` changes the sphere of the first result; `newRight` results follow on the right eye.
QString shadow(int perEye, int battery, double shift = 0, int newRight = 0)
{
    QJsonArray right, left;
    for (int i = 0; i < perEye; ++i) {
        right.append(result(2 * i + 1, i, QStringLiteral("OD"), 2 * i, shift));
        left.append(result(2 * i + 2, i, QStringLiteral("OS"), 2 * i + 1, shift));
    }
    for (int i = 0; i < newRight; ++i)
        right.append(result(2 * perEye + 1 + i, perEye + i, QStringLiteral("OD"), 2 * perEye + i, shift));
    const QJsonObject record{{"serialNumber", "N2100044"},
                             {"softwareVersion", "8.1.0"},
                             {"resetIndex", 1},
                             {"deviceModel", 0},
                             {"availableMemory", 2.5},
                             {"battery", QJsonObject{{"batteryLevel", battery}, {"isCharging", false}}},
                             {"results", QJsonObject{{"patientID", 3}, {"rightEye", right}, {"leftEye", left}}},
                             {"settings", QJsonObject{{"diopter_precision", 0},
                                                      {"axis_precision", 0},
                                                      {"cyl_notation", 0},
                                                      {"eye_notation", 0},
                                                      {"keratometryUnit", 0},
                                                      {"keratometricIdx", 3},
                                                      {"va_notation", 0},
                                                      {"screening_mode", false},
                                                      {"screening_pop_up", false}}},
                             {"screening_cfg", QJsonObject{}}};
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

// What the page's timers, later calls and deferred deletions leave after a load.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

int liveModels(QObject *page)
{
    int n = 0;
    // The page's own list models and the result lists its controller holds for it.
    for (QObject *child : page->findChildren<QObject *>()) {
        const char *name = child->metaObject()->className();
        if (qstrcmp(name, "QQmlListModel") == 0 || qstrcmp(name, "ResultListModel") == 0)
            ++n;
    }
    return n;
}

// CPU time of the calling thread in ms: on a loaded machine the wall time also counts the
// time other processes held the core.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    pinToOneCore();
    QGuiApplication app(argc, argv);
    const int loads = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    const int perEye = argc > 2 ? QByteArray(argv[2]).toInt() : 50;

    FakeMainController controller;
    ProjectEnums enums;
    DeviceShadowKeys keys;
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "MainController", &controller);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "ENUMS", &enums);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "SHADOW_KEYS", &keys);
    DeviceRecordReader::registerQmlType();
    PatientResultsController::registerQmlType();
    controller.setBluetoothStatus(ProjectEnums::CONNECTED);
    controller.setProperty("deviceShadow", shadow(perEye, 80));

    QQmlEngine engine;
    QQuickWindow window;
    window.resize(1200, 900);
    // As the application's engine, whose window drives its incubation: what a page makes
    // asynchronously is made in the window's frames.
    engine.setIncubationController(window.incubationController());
    QQmlComponent component(&engine);
    component.setData(kScene, QUrl(QStringLiteral("qrc:/bench/ConnectedPageBench.qml")));
    QObject *object = component.create();
    auto *root = qobject_cast<QQuickItem *>(object);
    if (!root) {
        std::fprintf(stderr, "the page did not load: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    root->setParentItem(window.contentItem());
    window.show();
    settle();
    QObject *page = root->property("page").value<QObject *>();

    // Two records that differ in the battery only, so every load is a real change of state.
    const QStringList records{shadow(perEye, 81), shadow(perEye, 82)};
    QList<double> loadMs;
    QList<double> loadCpuMs;
    QList<double> baselineMs;
    QList<int> models;
    QElapsedTimer timer;
    for (int i = 0; i < loads; ++i) {
        const QString &record = records.at(i % 2);
        controller.setProperty("deviceShadow", record);
        const double cpu = threadCpuMs();
        timer.start();
        QMetaObject::invokeMethod(&controller, "deviceShadowUpdated");
        settle();
        loadMs << timer.nsecsElapsed() / 1e6;
        loadCpuMs << threadCpuMs() - cpu;

        timer.start();
        QMetaObject::invokeMethod(root, "parseBaseline", Q_ARG(QVariant, record));
        baselineMs << timer.nsecsElapsed() / 1e6;
        if (i == 0 || i + 1 == loads / 10 || i + 1 == loads)
            models << liveModels(page);
    }
    // Loads whose results change (a result's sphere), fewer: the result cards are drawn anew.
    const QStringList changed{shadow(perEye, 81, 0.25), shadow(perEye, 81, 0.5)};
    const int changedLoads = std::max(10, loads / 20);
    QList<double> changedMs;
    QList<double> changedCpuMs;
    for (int i = 0; i < changedLoads; ++i) {
        controller.setProperty("deviceShadow", changed.at(i % 2));
        const double cpu = threadCpuMs();
        timer.start();
        QMetaObject::invokeMethod(&controller, "deviceShadowUpdated");
        settle();
        changedMs << timer.nsecsElapsed() / 1e6;
        changedCpuMs << threadCpuMs() - cpu;
    }
    models << liveModels(page);

    const double load = median(loadMs);
    const double base = median(baselineMs);
    std::printf("connected page: %d loads of %d results per eye\n", loads, perEye);
    std::printf("  load: median %.2f ms (CPU %.2f ms), slowest %.2f ms; baseline (parse + one model): median %.2f ms; "
                "ratio %.1f\n",
                load, median(loadCpuMs), *std::max_element(loadMs.cbegin(), loadMs.cend()), base,
                base > 0 ? load / base : 0.0);
    std::printf("  live list models of the page after load 1, %d and %d: %d, %d, %d\n", loads / 10, loads,
                models.value(0), models.value(1), models.value(2));
    std::printf("  %d loads with a changed result: median %.2f ms (CPU %.2f ms), slowest %.2f ms; live models "
                "after them %d\n",
                changedLoads, median(changedMs), median(changedCpuMs),
                *std::max_element(changedMs.cbegin(), changedMs.cend()), models.value(3));

    // A new result arriving, the event loop running: the longest gap between ticks of a 10 ms
    // timer, the record before it loaded first; beside it the thread's CPU time in that gap,
    // which other processes on the core do not lengthen.
    QList<double> gaps;
    QList<double> gapCpu;
    for (int i = 0; i < 5; ++i) {
        controller.setProperty("deviceShadow", shadow(perEye, 81));
        QMetaObject::invokeMethod(&controller, "deviceShadowUpdated");
        settle();
        const QString arrived = shadow(perEye, 81, 0, 1);
        QElapsedTimer since;
        qint64 longest = 0;
        double longestCpu = 0;
        double cpuSince = threadCpuMs();
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 gap = since.restart();
            const double cpu = threadCpuMs();
            if (gap > longest) {
                longest = gap;
                longestCpu = cpu - cpuSince;
            }
            cpuSince = cpu;
        });
        since.start();
        tick.start();
        QTimer::singleShot(30, &controller, [&] {
            controller.setProperty("deviceShadow", arrived);
            QMetaObject::invokeMethod(&controller, "deviceShadowUpdated");
        });
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        tick.stop();
        if (since.elapsed() > longest) {
            longest = since.elapsed();
            longestCpu = threadCpuMs() - cpuSince;
        }
        gaps << double(longest);
        gapCpu << longestCpu;
    }
    std::printf("  a new result with %d results per eye: longest GUI gap %.0f ms (CPU %.0f ms)\n", perEye, median(gaps),
                median(gapCpu));

    QMetaObject::invokeMethod(root, "setPatients", Q_ARG(QVariant, 10000));
    // Per keystroke: the page's call (which the panel's view of the suggestions follows), the
    // filter with a model filled as the page fills it, and the filter alone.
    QList<double> keyMs;
    QList<double> fillMs;
    QList<double> filterMs;
    const auto timed = [&](const char *method, const QString &text, QList<double> *into) {
        QVariant count;
        timer.start();
        QMetaObject::invokeMethod(root, method, Q_RETURN_ARG(QVariant, count), Q_ARG(QVariant, text));
        *into << timer.nsecsElapsed() / 1e6;
        return count.toInt();
    };
    QString typed;
    for (const QChar c : QStringLiteral("S-9999")) {
        typed += c;
        timed("filterOnly", typed, &filterMs);
        timed("filterAndFill", typed, &fillMs);
        const int rows = timed("suggestions", typed, &keyMs);
        std::printf("  \"%s\": %d rows; page %.2f ms, filter and model %.2f ms, filter %.2f ms\n", qPrintable(typed),
                    rows, keyMs.last(), fillMs.last(), filterMs.last());
    }
    const auto slowest = [](const QList<double> &v) {
        return *std::max_element(v.cbegin(), v.cend());
    };
    std::printf("  keystroke over 10,000 patients (median / slowest): page %.2f / %.2f ms, filter and model "
                "%.2f / %.2f ms, filter %.2f / %.2f ms\n",
                median(keyMs), slowest(keyMs), median(fillMs), slowest(fillMs), median(filterMs), slowest(filterMs));
    delete object;
    return 0;
}
