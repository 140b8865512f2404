// patient_page [loads] [series] [results per eye]: the patient page of the patient log
// (offscreen, on one core, against the QML tests' fake controller and its real patient
// database) opened on one patient with 50 series of 10 results per eye: the time of one
// loadDatabase() (median of the loads) and of the whole start-up (page created until it
// settled, its three loads included), beside the budgets of 100 ms and 300 ms; also a load that
// regroups the results, after a display option changed.
#include "FakeMainController.h"
#include "OneCore.h"
#include "ProjectEnums.h"
#include "QmlTestSupport.h"
#include "device/DeviceRecordReader.h"
#include "device/DeviceShadowKeys.h"
#include "patients/PatientResultsController.h"
#include "reports/DetailedSurfaces.h"
#include "reports/WavefrontAngleFormatter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const char *const kHost = R"(
import QtQuick
import "qrc:/screens/PatientLog"

Item {
    id: root
    width: 1200
    height: 900
    ListModel { id: languages }

    Component {
        id: pageComponent
        PatientPage {
            headerSelected: "Patients"
            studyID: "P-1"
            patientId: 0
            serialNumber: ""
            resetIndex: 0
            language: "EN"
            languageOptions: languages
            active: true
        }
    }

    function open() {
        return pageComponent.createObject(root)
    }
}
)";

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// One series as one statement: `perEye` results per eye, newest last.
QString seriesInsert(int patientId, int perEye)
{
    QStringList rows;
    for (int i = 0; i < 2 * perEye; ++i) {
        const bool right = i % 2 == 0;
        const int day = 1 + patientId % 28;
        const int minute = i;
        QString zernikes;
        for (int z = 1; z <= 21; ++z)
            zernikes += QStringLiteral(",%1").arg(0.01 * z * (right ? 1 : -1));
        rows << QStringLiteral("('N2100044',%1,0,'%2',%3,'%4/%5/2025 %6:%7',1,'8.1.0',%8,%9,%10,%11,4.5%12)")
                    .arg(patientId)
                    .arg(right ? "OD" : "OS")
                    .arg(i + 1)
                    .arg(day, 2, 10, QLatin1Char('0'))
                    .arg(1 + patientId / 28, 2, 10, QLatin1Char('0'))
                    .arg(8 + minute / 60, 2, 10, QLatin1Char('0'))
                    .arg(minute % 60, 2, 10, QLatin1Char('0'))
                    .arg(-0.25 * (i % 12))
                    .arg(-0.25 * (i % 5))
                    .arg((i * 37) % 180)
                    .arg(-0.25 * (i % 12) - 0.125 * (i % 5))
                    .arg(zernikes);
    }
    QString columns = QStringLiteral("device_serial_number,patient_id,reset_index,eye,measurement_number,datetime,"
                                     "measure_mode,softwareVersion,sphere,cylinder,axis,se,pupil");
    for (int z = 1; z <= 21; ++z)
        columns += QStringLiteral(",zk%1").arg(z);
    return QStringLiteral("INSERT INTO results (%1) VALUES %2").arg(columns, rows.join(QLatin1Char(',')));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pinToOneCore();
    QGuiApplication app(argc, argv);
    const int loads = argc > 1 ? QByteArray(argv[1]).toInt() : 20;
    const int series = argc > 2 ? QByteArray(argv[2]).toInt() : 50;
    const int perEye = argc > 3 ? QByteArray(argv[3]).toInt() : 10;

    QTemporaryDir storage;
    FakeMainController controller;
    ProjectEnums enums;
    DeviceShadowKeys keys;
    QmlTestSupport support(storage.path());
    if (!support.installLanguageDatabase())
        return 2;
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "MainController", &controller);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "ENUMS", &enums);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "SHADOW_KEYS", &keys);
    WavefrontAngleFormatter::registerQmlType();
    DetailedSurfaces::registerQmlType();
    DeviceRecordReader::registerQmlType();
    PatientResultsController::registerQmlType();
    // The stored display options the page shows with; the regrouping loads change the diopter step.
    const auto storeOptions = [&controller](int diopterPrecision) {
        controller.setProperty("unitDisplayOptions", QJsonObject{{"DiopterPrecision", diopterPrecision},
                                                                 {"AxisPrecision", 0},
                                                                 {"CylinderNotation", 0},
                                                                 {"EyeNotation", 0},
                                                                 {"KeratometryUnit", 0},
                                                                 {"KeratometryIndex", 3},
                                                                 {"MatchCurrentDevice", 0},
                                                                 {"VaNotation", 0}});
    };
    storeOptions(0);

    controller.addFakePatient({{QStringLiteral("study_ID"), QStringLiteral("P-1")},
                               {QStringLiteral("patient_name"), QStringLiteral("Bench Patient")}});
    for (int s = 1; s <= series; ++s) {
        controller.fakeDbRows(seriesInsert(s, perEye));
        controller.tieSeries(QStringLiteral("P-1"), s, QStringLiteral("N2100044"), 0);
    }

    QQmlEngine engine;
    engine.setOfflineStoragePath(storage.path());
    QQmlComponent component(&engine);
    component.setData(kHost, QUrl(QStringLiteral("qrc:/screens/PatientLog/bench-host.qml")));
    std::unique_ptr<QObject> host(component.create());
    if (!host) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    QQuickWindow window;
    window.resize(1200, 900);
    qobject_cast<QQuickItem *>(host.get())->setParentItem(window.contentItem());
    window.show();
    settle();

    // One page first: its documents are compiled and cached then, as in the application.
    {
        QVariant page;
        QMetaObject::invokeMethod(host.get(), "open", Q_RETURN_ARG(QVariant, page));
        settle();
        delete page.value<QObject *>();
        settle();
    }

    QElapsedTimer timer;
    timer.start();
    QVariant opened;
    QMetaObject::invokeMethod(host.get(), "open", Q_RETURN_ARG(QVariant, opened));
    settle();
    const double startUp = timer.nsecsElapsed() / 1e6;
    QObject *page = opened.value<QObject *>();
    if (!page) {
        std::fprintf(stderr, "the page was not created\n");
        return 1;
    }
    // Counted in JavaScript: a list of variants would read every property of every group, and
    // with them make each group's lazily made lists.
    const int groups = qvariant_cast<QJSValue>(page->property("__orderedResults")).property("length").toInt();

    QList<double> loadMs;
    for (int i = 0; i < loads; ++i) {
        timer.start();
        QMetaObject::invokeMethod(page, "loadDatabase", Q_ARG(QVariant, QVariant()));
        settle();
        loadMs << timer.nsecsElapsed() / 1e6;
    }
    // Loads that regroup the results: the diopter step changed before each, so the rows are read,
    // grouped and drawn again.
    QList<double> regroupMs;
    for (int i = 0; i < std::max(3, loads / 4); ++i) {
        storeOptions((i + 1) % 2);
        timer.start();
        QMetaObject::invokeMethod(page, "loadDatabase", Q_ARG(QVariant, QVariant()));
        settle();
        regroupMs << timer.nsecsElapsed() / 1e6;
    }
    storeOptions(0);
    // The back-end calls of one load alone, made from C++ in one event-loop turn, as a load makes them.
    QList<double> backEndMs;
    for (int i = 0; i < std::max(3, loads / 4); ++i) {
        timer.start();
        const QVariantList keys = controller.getInfoRowsByStudyId(QStringLiteral("P-1"));
        controller.getPatient(QStringLiteral("P-1"));
        // Both eyes of every series in one table, as a load reads them.
        controller.getResultsTable(keys);
        controller.getAllPatients();
        backEndMs << timer.nsecsElapsed() / 1e6;
    }
    std::printf("patient page: %d series of %d results per eye (%d groups shown)\n", series, perEye, groups);
    std::printf("  the back-end calls of one load alone: median %.1f ms\n", median(backEndMs));
    std::printf("  loadDatabase(): median %.1f ms, slowest %.1f ms over %d loads (budget 100 ms)\n", median(loadMs),
                *std::max_element(loadMs.cbegin(), loadMs.cend()), loads);
    std::printf("  loadDatabase() regrouping the results (display option changed): median %.1f ms\n",
                median(regroupMs));
    std::printf("  start-up (created until settled, three loads): %.1f ms (budget 300 ms)\n", startUp);
    delete page;
    return 0;
}
