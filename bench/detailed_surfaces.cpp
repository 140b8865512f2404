// detailed_surfaces [runs]: the detailed results page loaded offscreen against the QML tests'
// fake controller; each run delivers one answer of three 8,637-point surfaces to the page's
// request and times the signal until all three models hold their surface and are re-attached
// (the page's handler runs inside the emission), then the first read of the shown surface's rows
// and roles as the map's data proxy reads them (the models read their points on first use).
// Prints the medians and the ranges over the runs.
// Then the detailed-results job as the controller runs it (DetailedResultsJobRunner: the imaging
// worker on a thread of its own, its answers relayed on the GUI thread), from the request to the
// notice that its images are saved, with the longest gap of a 10 ms GUI-thread timer: the job
// alone, and with its answer handed to the page as the controller hands it.

#include "FakeMainController.h"
#include "GapWatch.h"
#include "MeasuredZernikes.h"
#include "ProjectEnums.h"
#include "device/DeviceShadowKeys.h"
#include "patients/PatientResultsController.h"
#include "reports/DetailedResultsJobRunner.h"
#include "reports/DetailedSurfaces.h"
#include "reports/WavefrontAngleFormatter.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtMath>
#include <QtQml>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The controller's sampling: the 125 x 125 grid within radius 60, odd-odd cells left out.
QJsonArray surface(double scale)
{
    QJsonArray points;
    for (int r = 0; r < 125; ++r) {
        for (int c = 0; c < 125; ++c) {
            const int dr = r - 62, dc = c - 62;
            const int x = qRound(std::sqrt(double(dr * dr + dc * dc)));
            if (x > 60 || (r % 2 == 1 && c % 2 == 1))
                continue;
            int y = qRound(qRadiansToDegrees(std::atan2(double(dc), double(dr))) + 360.0);
            if (y >= 360)
                y -= 360;
            points.append(QJsonObject{{QStringLiteral("x"), x},
                                      {QStringLiteral("y"), y},
                                      {QStringLiteral("magnitude"), qRound(scale * x * 100) / 100.0}});
        }
    }
    return points;
}

QVariant pageProperty(QObject *page, const char *name)
{
    return page->property(name);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The Zernike charts draw through Qt Widgets' graphics items, which need a QApplication.
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;

    QTemporaryDir storage;
    FakeMainController controller;
    ProjectEnums enums;
    DeviceShadowKeys shadowKeys;
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "MainController", &controller);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "ENUMS", &enums);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "SHADOW_KEYS", &shadowKeys);
    WavefrontAngleFormatter::registerQmlType();
    DetailedSurfaces::registerQmlType();
    PatientResultsController::registerQmlType();

    QQmlEngine engine;
    engine.setOfflineStoragePath(storage.path());
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import "qrc:/screens/MyDeviceSection"
Item {
    width: 1200; height: 900
    property alias page: page
    ListModel { id: none }
    ListModel { id: resultModel; dynamicRoles: true }
    Component.onCompleted: {
        resultModel.append({ "s": -1.3, "c": -0.55, "a": 92, "se": -1.58, "spotSize": 4.1, "measureMode": 1,
                             "kErrorType": 0, "zk3": 0.05, "zk4": -0.4 })
        for (let i = 0; i < 8; ++i)
            none.append({ "OD": "-", "OS": "-" })
    }
    DetailedResults {
        id: page
        anchors.fill: parent
        result: resultModel
        eye: "OD"; patientId: 1; studyId: "-"; date: "2025-03-14 10:20:30"; deviceModel: false
        test: 1; nTest: 1; subjectiveRefraction: none; currentGlasses: none; isDevicePage: false
        zernikesFromShadow: false; language: "EN"; languageOptions: none
    }
})",
                      QUrl(QStringLiteral("qrc:/bench/DetailedSurfaces.qml")));
    QObject *root = component.create();
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(1200, 900);
    qobject_cast<QQuickItem *>(root)->setParentItem(window.contentItem());
    window.show();
    QObject *page = root->property("page").value<QObject *>();
    const int requestId = pageProperty(page, "__requestId").toInt();
    if (requestId <= 0) {
        std::fprintf(stderr, "the page made no request\n");
        return 1;
    }

    QVariantList terms;
    for (int i = 0; i < 21; ++i)
        terms.append(i == 4 ? -0.4 : 0.0);
    std::vector<double> ms, readMs;
    for (int run = 0; run < runs; ++run) {
        const QJsonArray all = surface(0.01 * (run + 1)), loa = surface(0.008), hoa = surface(0.002);
        QElapsedTimer timer;
        timer.start();
        emit controller.sendSurfaces2QML(all, loa, hoa, 12.5f, 1.2f, 0.9f, 0.3f, terms, requestId);
        ms.push_back(timer.nsecsElapsed() / 1e6);
        const auto *shown = pageProperty(page, "__LOAHOAResults").value<QAbstractItemModel *>();
        if (!shown) {
            std::fprintf(stderr, "the page has no surface model\n");
            return 1;
        }
        timer.restart();
        double sum = 0;
        const QList<int> roles = shown->roleNames().keys();
        for (int row = 0; row < shown->rowCount(); ++row) {
            const QModelIndex index = shown->index(row, 0);
            for (int role : roles)
                sum += shown->data(index, role).toString().size();
        }
        readMs.push_back(timer.nsecsElapsed() / 1e6);
        if (sum <= 0)
            return 1;
        QCoreApplication::processEvents();
    }
    const QObject *models[] = {pageProperty(page, "__LOAHOAResults").value<QObject *>(),
                               pageProperty(page, "__LOAResults").value<QObject *>(),
                               pageProperty(page, "__HOAResults").value<QObject *>()};
    for (const QObject *model : models) {
        if (!model || model->property("count").toInt() != 8637) {
            std::fprintf(stderr, "a model does not hold 8637 rows\n");
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    std::sort(readMs.begin(), readMs.end());
    std::printf("detailed_surfaces: %d runs of 3 x 8637 points: median %.1f ms (min %.1f, max %.1f); budget 150 ms\n",
                runs, ms[ms.size() / 2], ms.front(), ms.back());
    std::printf("the shown surface's first read of its rows: median %.1f ms (min %.1f, max %.1f)\n",
                readMs[readMs.size() / 2], readMs.front(), readMs.back());

    // The job through its runner, as MainController::getDetailedResults starts it; 5 runs each.
    DetailedResultsJobRunner runner(storage.path() + QStringLiteral("/detailedResults"));
    const QVariantList measured = measuredZernikes();
    GapWatch gap;
    for (const bool toPage : {false, true}) {
        const QMetaObject::Connection relay =
            toPage ? QObject::connect(&runner, &DetailedResultsJobRunner::sendSurfaces2QML, &controller,
                                      [&](const QJsonArray &s, const QJsonArray &l, const QJsonArray &h, float arcmin,
                                          float a, float al, float ah, const QVariantList &zernikes, int) {
                                          emit controller.sendSurfaces2QML(s, l, h, arcmin, a, al, ah, zernikes,
                                                                           requestId);
                                      })
                   : QMetaObject::Connection();
        std::vector<double> jobMs;
        qint64 longest = 0;
        for (int run = 0; run < 5; ++run) {
            QEventLoop loop;
            const auto done = QObject::connect(&runner, &DetailedResultsJobRunner::detailedResultsImagesSaved, &loop,
                                               &QEventLoop::quit);
            QElapsedTimer timer;
            timer.start();
            gap.start();
            if (runner.getDetailedResults(measured, {-1.25, -0.5, 80}, {"-", "-", "-"}, {}, 5.5f, 0) <= 0) {
                std::fprintf(stderr, "the job was refused\n");
                return 1;
            }
            loop.exec();
            longest = std::max(longest, gap.stop());
            jobMs.push_back(timer.nsecsElapsed() / 1e6);
            QObject::disconnect(done);
        }
        QObject::disconnect(relay);
        std::sort(jobMs.begin(), jobMs.end());
        std::printf("detailed-results job through its runner%s, pupil 5.5 mm: median %.0f ms to the images saved, "
                    "longest GUI gap %lld ms (target < 50)\n",
                    toPage ? ", its answer taken by the page" : "", jobMs[jobMs.size() / 2],
                    static_cast<long long>(longest));
    }
    delete root;
    return 0;
}
