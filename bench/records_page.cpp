// records_page: the patient log's records page offscreen on the real controller over a generated
// database of 10,000 result series (20,000 results, db-tool's generator). Prints the median time
// of one filterRecords() (the query and the fill of the row model) and of applying one batch
// screening's 10,000 reports with its end, beside the query alone (getFilteredRecords called
// directly) as the baseline.  records_page [series] [runs]
#include "DeviceShadowKeys.h"
#include "FakeScreeningController.h"
#include "MainController.h"
#include "ProjectEnums.h"
#include "ResultGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtQml>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double msSince(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
    const int rows = model ? model->property("count").toInt() : 0;
    out << "rows: " << rows << "\n";
    if (rows != series) {
        out << "expected " << series << " rows\n";
        return 1;
    }

    std::vector<double> query, fill, reports;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const QVariantList direct =
            controller.getFilteredRecords(false, QString(), QString(), 0, QString(), QString(), QString());
        query.push_back(msSince(t));
        if (direct.size() != series)
            return 1;

        t.restart();
        QMetaObject::invokeMethod(page.get(), "filterRecords");
        fill.push_back(msSince(t));

        QMetaObject::invokeMethod(page.get(), "computeScreeningForRecords");
        const int runId = screening.lastRunId();
        t.restart();
        for (int i = 0; i < series; ++i)
            emit screening.resultReady(i, i % 3 != 0, runId);
        emit screening.finished(runId);
        reports.push_back(msSince(t));
        if (page->property("__screeningLoading").toBool())
            return 1;
    }
    out << QStringLiteral("query alone (baseline): %1 ms\n").arg(median(query), 0, 'f', 1);
    out << QStringLiteral("filterRecords (query and fill): %1 ms, ratio %2\n")
               .arg(median(fill), 0, 'f', 1)
               .arg(median(fill) / std::max(0.001, median(query)), 0, 'f', 2);
    out << QStringLiteral("%1 screening reports and the end: %2 ms\n").arg(series).arg(median(reports), 0, 'f', 1);
    return 0;
}
