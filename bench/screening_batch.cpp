// Batch screening throughput: 10,000 patients, one series of two measurements per eye each,
// screened through ScreeningController on the results tab (own series) and on the patients tab
// (latest series looked up). Each run times, interleaved with the modes, one SQL read of the same
// rows (results joined to their patients, every column screening reads) as the baseline. Prints
// the medians, the ratio to the baseline and the longest gap between ticks of a 10 ms timer on
// the GUI thread. Targets: ratio <= 1.0, no gap over 50 ms.  screening_batch [runs]

#include "ScreeningController.h"
#include "ScreeningDefaults.h"
#include "ScreeningFixtureDb.h"
#include "SiteConfig.h"
#include "ZvScreening.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Fills a temporary SQLite database, times the controller against a bare SQL read of it and turns
// the comparison into an exit code. The generator and the record lists in main() derive study ID,
// serial number and reset index from the same patient number, so they must change together or the
// records no longer match stored rows. Each round reads the baseline first, then runs both modes
// on one controller, collecting its signals while the event loop spins.
constexpr int kPatients = 10000;

QString studyId(int i)
{
    return QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
}

// Gives each patient four results (two eyes, two measurements), 40,000 rows in one transaction.
// Values come from the patient number by modulo, so a rebuild yields the same rows and outcomes
// stay comparable.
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
                // The two measurements are a minute apart and both eyes share those times. Sphere
                // and se run from -2.0 to 2.0 in half steps: patient 10 has 10 % 9 = 1, hence
                // -1.5.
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
    // Indexes come after the bulk insert, so SQLite builds them once instead of updating them per
    // row.
    db.createIndexes();
}

// Sorts its own copy, leaving the caller's run order alone. An even count gives the upper middle
// value: {1, 2, 3, 4} yields 3, not 2.5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The plainest read of what the batch screens: every row with the columns screening reads.
double baselineMs(const QString &path)
{
    // Started before the connection opens and read after it is removed, so the baseline includes
    // both.
    QElapsedTimer timer;
    timer.start();
    qint64 values = 0;
    {
        // The inner block destroys the query and the handle before removeDatabase(), as Qt
        // requires of a connection about to be removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("baseline"));
        db.setDatabaseName(path);
        if (!db.open())
            return -1.0;
        QString columns = QStringLiteral(
            "r.patient_id, r.device_serial_number, r.reset_index, r.eye, r.measurement_number, r.sphere, r.cylinder, "
            "r.axis, r.se, r.measure_mode, r.k_error_type, r.k1_mm, r.k2_mm, r.k1_diopter, r.k2_diopter, r.k1_axis, "
            "r.k2_axis, r.k_avg_mm, r.k_avg_diopter, r.k_cyl_diopter, r.k_cyl_axis, r.pupil");
        for (int n = 1; n <= 21; ++n)
            columns += QStringLiteral(", r.zk%1").arg(n);
        columns += QStringLiteral(", p.patient_birthday, p.subjective_prism_right, p.subjective_prism_left");
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT %1 FROM results r JOIN patients p ON p.study_ID = r.study_ID").arg(columns)))
            return -1.0;
        // 22 named columns, 21 zk columns and 3 from the patient make 46 values per row, each
        // fetched as a QVariant.
        const int n = q.record().count();
        while (q.next()) {
            for (int i = 0; i < n; ++i)
                values += q.value(i).isValid();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("baseline"));
    // No value at all counts as a failed read, so an empty join cannot pass for a very fast
    // baseline.
    return values > 0 ? timer.nsecsElapsed() / 1e6 : -1.0;
}

struct ModeRun
{
    qint64 ms = 0;
    qint64 longestGap = 0;
    bool complete = false;
    QByteArray outcomes; // one '1' (passed) or '0' per record, by index
};

ModeRun runMode(QCoreApplication &app, ScreeningController &controller, const QVariantList &records, bool allRecords)
{
    ModeRun run;
    QElapsedTimer sinceTick;
    QTimer ticker;
    // restart() returns the time since the previous tick and begins the next interval. Holding the
    // thread for 60 ms delays the tick, so the gap comes out at about 60 ms instead of 10.
    QObject::connect(&ticker, &QTimer::timeout, &app,
                     [&] { run.longestGap = std::max(run.longestGap, sinceTick.restart()); });
    int results = 0;
    // '?' stays in place for a record that never reports.
    run.outcomes = QByteArray(records.size(), '?');
    auto c1 = QObject::connect(&controller, &ScreeningController::resultReady, &app, [&](int index, bool passed, int) {
        ++results;
        if (index >= 0 && index < run.outcomes.size())
            run.outcomes[index] = passed ? '1' : '0';
    });
    auto c2 = QObject::connect(&controller, &ScreeningController::finished, &app, [&] { app.quit(); });
    QElapsedTimer total;
    total.start();
    // Runs before startScreening(), so work done inside that call counts towards the first gap.
    sinceTick.start();
    ticker.start(10);
    controller.startScreening(records, allRecords, 1, 0, 1, 3);
    app.exec();
    run.ms = total.elapsed();
    ticker.stop();
    // The lambdas refer to locals of this call while the controller lives on; left connected, the
    // next run would write into a dead stack frame.
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    run.complete = results == records.size();
    return run;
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
    // Applied on top of the adopted configuration. The baseline still reads the keratometry
    // columns.
    screening.setCategoryActive(QStringLiteral("keratometry"), false);
    ScreeningController controller(&screening);
    controller.setDbPath(dbPath);

    // Built once, outside the timed part. The first list names the series outright; the second
    // carries the study ID alone, which leaves the series to be looked up.
    QVariantList seriesRows, patientRows;
    for (int i = 0; i < kPatients; ++i) {
        seriesRows.append(QVariantMap{{QStringLiteral("studyID"), studyId(i)},
                                      {QStringLiteral("patientId"), i + 1},
                                      {QStringLiteral("serialNumber"), QStringLiteral("K%1").arg(1000 + i % 50)},
                                      {QStringLiteral("resetIndex"), i % 3}});
        patientRows.append(QVariantMap{{QStringLiteral("studyID"), studyId(i)}});
    }
    // Without an argument there are 5 runs; zero, a negative number or text that is no number
    // becomes 1.
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    std::vector<double> baseline, modeMs[2];
    // Index 0 is the results tab, 1 the patients tab, as in modeMs. Times are judged by their
    // median, gaps by the worst run.
    qint64 gaps[2] = {0, 0};
    bool complete = true;
    // ZV_BENCH_OUTCOMES=file keeps the outcomes of the first run of both modes (comparisons).
    const QString outcomesFile = qEnvironmentVariable("ZV_BENCH_OUTCOMES");
    for (int run = 0; run < runs; ++run) {
        const double b = baselineMs(dbPath);
        if (b < 0) {
            std::printf("baseline read failed\n");
            return 1;
        }
        baseline.push_back(b);
        for (int mode = 0; mode < 2; ++mode) {
            const ModeRun r = runMode(app, controller, mode == 0 ? seriesRows : patientRows, mode == 0);
            modeMs[mode].push_back(static_cast<double>(r.ms));
            gaps[mode] = std::max(gaps[mode], r.longestGap);
            complete = complete && r.complete;
            if (run == 0 && !outcomesFile.isEmpty()) {
                QFile f(outcomesFile);
                // The first mode truncates the file and the second appends, so it ends up with two
                // lines, results tab first.
                if (f.open(mode == 0 ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append))
                    f.write(r.outcomes + '\n');
            }
        }
    }
    const double base = median(baseline);
    std::printf("%d records, median of %d runs; baseline one SQL read of the same rows %.0f ms\n", kPatients, runs,
                base);
    bool ok = complete;
    for (int mode = 0; mode < 2; ++mode) {
        const double ms = median(modeMs[mode]);
        const double ratio = base > 0 ? ms / base : 0.0;
        // With a baseline of 1000 ms, a median of 800 ms gives ratio 0.80 and 12,500 records/s.
        // One gap of 50 ms in any run is enough to miss the target.
        const bool within = ratio <= 1.0 && gaps[mode] < 50;
        ok = ok && within;
        std::printf("%-13s %6.0f ms  %8.0f records/s  ratio %.2f (target <= 1.0)  longest GUI gap %3lld ms  %s\n",
                    mode == 0 ? "results tab" : "patients tab", ms, ms > 0 ? kPatients * 1000.0 / ms : 0.0, ratio,
                    static_cast<long long>(gaps[mode]), within && complete ? "ok" : "OVER TARGET");
    }
    return ok ? 0 : 1;
}
