// Time of result imaging's jobs per eye on one core: the detailed-results page job and the
// report's image jobs for both eyes, at pupils of 3 and 6 mm. Budget: under 1 s per eye.
#include "DetailedResults.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <chrono>

namespace {
QVariantList measuredCoefficients()
{
    QVariantList list;
    const double values[] = {0,     0,    0,    0.12, -1.1, 0.3,   0.05, -0.08, 0.04,  0.02, 0.01,
                             -0.02, 0.09, 0.01, 0.02, 0.01, -0.01, 0.02, 0.01,  -0.01, 0.005};
    for (double v : values)
        list.append(v);
    return list;
}

QVariantMap measurement(double pupil)
{
    QVariantMap m{{"spotSize", pupil}, {"s", -1.25}, {"c", -0.5}, {"a", 80}};
    const QVariantList zk = measuredCoefficients();
    for (int i = 0; i < zk.size(); ++i)
        m.insert(QStringLiteral("zk%1").arg(i), zk.at(i));
    return m;
}

void run(DetailedResults &job, const char *slot)
{
    QMetaObject::invokeMethod(&job, slot, Qt::DirectConnection);
}

void pageJob(benchmark::State &state)
{
    QTemporaryDir dir;
    const float pupil = static_cast<float>(state.range(0));
    for (auto _ : state) {
        DetailedResults job(dir.path() + QStringLiteral("/"));
        job.setZernikeValues(measuredCoefficients(), pupil, {-1.25, -0.5, 80}, {-1.0, -0.5, 85}, {-0.75, 0, 0}, 0);
        run(job, "generateImagesforDetailedResultsPage");
    }
}

// One iteration is a two-eye report; the time recorded is per eye.
void reportJobs(benchmark::State &state)
{
    QTemporaryDir dir;
    const double pupil = static_cast<double>(state.range(0));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int eye : {1, 2}) {
            DetailedResults job(dir.path() + QStringLiteral("/"));
            job.setDetailedValuesPDF(measurement(pupil), {-1.0, -0.5, 85}, {"-", "-", "-"}, eye);
            run(job, "generateImagesFromPrescription");
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / 2);
    }
}
} // namespace

BENCHMARK(pageJob)
    ->Name("page_job_per_eye/pupil_mm")
    ->Arg(3)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Iterations(1);
BENCHMARK(reportJobs)
    ->Name("report_images_per_eye/pupil_mm")
    ->Arg(3)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv); // fonts for the map labels
    cv::setNumThreads(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
