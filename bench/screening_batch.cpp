// Batch screening throughput: 10,000 patients, one series of two measurements per eye each,
// screened through ScreeningController on the results tab (own series) and on the patients tab
// (latest series looked up). Prints records per second and the longest gap between ticks of a
// 10 ms timer on the GUI thread. Budget: each mode under 5 s, no gap over 50 ms.

#include "ScreeningController.h"
#include "ScreeningDefaults.h"
#include "ScreeningFixtureDb.h"
#include "SiteConfig.h"
#include "ZvScreening.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kPatients = 10000;

QString studyId(int i)
{
    return QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
}

void buildDatabase(const QString &path)
{
    ScreeningFixtureDb db(path);
    db.begin();
    for (int i = 0; i < kPatients; ++i) {
        const QString id = studyId(i);
        db.addPatient(id, QStringLiteral("%1/%2/2018").arg(1 + i % 28).arg(1 + i % 12), QStringLiteral("0.5"),
                      QStringLiteral("-"));
        const QString serial = QStringLiteral("K%1").arg(1000 + i % 50);
        for (const char *eye : {"OD", "OS"}) {
            for (int n = 1; n <= 2; ++n) {
                db.addResult(id, i + 1, serial, i % 3, QLatin1String(eye),
                             QStringLiteral("%1/03/2024 10:0%2:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(n),
                             {{QStringLiteral("measurement_number"), n},
                              {QStringLiteral("sphere"), (i % 9) * 0.5 - 2.0},
                              {QStringLiteral("cylinder"), -0.25 * (i % 5)},
                              {QStringLiteral("axis"), (i * 7) % 180},
                              {QStringLiteral("se"), (i % 9) * 0.5 - 2.0},
                              {QStringLiteral("k_avg_diopter"), 43.0 + (i % 7) * 0.5},
                              {QStringLiteral("k_cyl_diopter"), -0.5},
                              {QStringLiteral("k2_axis"), (i * 13) % 180},
                              {QStringLiteral("pupil"), 4.0},
                              {QStringLiteral("zk7"), 0.05},
                              {QStringLiteral("zk12"), 0.02}});
            }
        }
    }
    db.commit();
    db.createIndexes();
}

bool runMode(QCoreApplication &app, ScreeningController &controller, const QVariantList &records, bool allRecords,
             const char *label)
{
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &app, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    int results = 0;
    auto c1 =
        QObject::connect(&controller, &ScreeningController::resultReady, &app, [&](int, bool, int) { ++results; });
    auto c2 = QObject::connect(&controller, &ScreeningController::finished, &app, [&] { app.quit(); });
    QElapsedTimer total;
    total.start();
    sinceTick.start();
    ticker.start(10);
    controller.startScreening(records, allRecords, 1, 0, 1, 3);
    app.exec();
    const qint64 ms = total.elapsed();
    ticker.stop();
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    const double perSecond = ms > 0 ? results * 1000.0 / ms : 0.0;
    const bool ok = results == records.size() && ms < 5000 && longestGap <= 50;
    std::printf("%-16s %6d rows  %6lld ms  %9.0f records/s  longest GUI gap %3lld ms  %s\n", label, results,
                static_cast<long long>(ms), perSecond, static_cast<long long>(longestGap), ok ? "ok" : "OVER BUDGET");
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("ZV_FIELD_CIPHER_PASSPHRASE"))
        qputenv("ZV_FIELD_CIPHER_PASSPHRASE", "bench-passphrase");
    SiteConfig::reload();
    QTemporaryDir dir;
    const QString dbPath = dir.path() + QStringLiteral("/patients.sqlite");
    QElapsedTimer build;
    build.start();
    buildDatabase(dbPath);
    std::printf("built %d patients in %lld ms\n", kPatients, static_cast<long long>(build.elapsed()));

    ZvScreening screening;
    QVariantMap config = ScreeningDefaults::builtInConfig();
    screening.adoptConfig(config);
    screening.setCategoryActive(QStringLiteral("keratometry"), false);
    ScreeningController controller(&screening);
    controller.setDbPath(dbPath);

    QVariantList seriesRows, patientRows;
    for (int i = 0; i < kPatients; ++i) {
        seriesRows.append(QVariantMap{{QStringLiteral("studyID"), studyId(i)},
                                      {QStringLiteral("patientId"), i + 1},
                                      {QStringLiteral("serialNumber"), QStringLiteral("K%1").arg(1000 + i % 50)},
                                      {QStringLiteral("resetIndex"), i % 3}});
        patientRows.append(QVariantMap{{QStringLiteral("studyID"), studyId(i)}});
    }
    const bool a = runMode(app, controller, seriesRows, true, "results tab");
    const bool b = runMode(app, controller, patientRows, false, "patients tab");
    return a && b ? 0 : 1;
}
