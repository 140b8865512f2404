// Time of result imaging's jobs per eye on one core: the detailed-results page job and the
// report's image jobs for both eyes, at pupils of 3 and 6 mm. Budget: under 1 s per eye.
// Then the same jobs beside a plain baseline, timed interleaved in the same run: the eye's four
// PSFs by the plainest means (every Zernike term summed from its factorials, pow, cos and sin
// at each sample, one transform of the size the grid gives), printed as ratios (target 0.5) of
// the wall and of the thread's CPU time.
#include "DetailedResults.h"
#include "MeasuredZernikes.h"
#include "PointSpread.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {
QVariantMap measurement(double pupil)
{
    QVariantMap m{{"spotSize", pupil}, {"s", -1.25}, {"c", -0.5}, {"a", 80}};
    const QVariantList zk = measuredZernikes();
    for (int i = 0; i < zk.size(); ++i)
        m.insert(QStringLiteral("zk%1").arg(i), zk.at(i));
    return m;
}

// ---- plain baseline ---------------------------------------------------------------------

double plainWavefront(const Optics::ZernikeCoefficients &c, double x, double y)
{
    const double rho = std::sqrt(x * x + y * y), theta = std::atan2(y, x);
    double w = 0;
    for (int j = 0; j < c.cols(); ++j) {
        const Optics::ZernikeNM nm = Optics::zernikeIndexToNM(static_cast<unsigned>(j));
        const int n = static_cast<int>(nm.n), m = static_cast<int>(nm.m), am = std::abs(m);
        double radial = 0;
        for (int s = 0; s <= (n - am) / 2; ++s)
            radial += std::pow(-1.0, s) * Optics::factorial(n - s) /
                      (double(Optics::factorial(s)) * Optics::factorial((n + am) / 2 - s) *
                       Optics::factorial((n - am) / 2 - s)) *
                      std::pow(rho, n - 2 * s);
        const double norm = m == 0 ? std::sqrt(n + 1.0) : std::sqrt(2.0 * (n + 1));
        const double angular = m > 0 ? std::cos(am * theta) : (m < 0 ? std::sin(am * theta) : 1.0);
        w += c(j) * norm * radial * angular;
    }
    return w;
}

// Intensity of the transform of the pupil function sampled at xs (columns) and ys (rows).
cv::Mat plainIntensity(const Optics::ZernikeCoefficients &c, const std::vector<double> &xs,
                       const std::vector<double> &ys, int n)
{
    const double k = 2 * 3.141592653589793 / Optics::WavelengthUm;
    cv::Mat pupil(n, n, CV_64FC2, cv::Scalar(0, 0));
    const int offR = (n - int(ys.size())) / 2, offC = (n - int(xs.size())) / 2;
    for (size_t r = 0; r < ys.size(); ++r)
        for (size_t q = 0; q < xs.size(); ++q)
            if (xs[q] * xs[q] + ys[r] * ys[r] <= 1.0) {
                const std::complex<double> v = std::polar(1.0, k * plainWavefront(c, xs[q], ys[r]));
                pupil.at<cv::Vec2d>(offR + int(r), offC + int(q)) = cv::Vec2d(v.real(), v.imag());
            }
    cv::Mat spectrum;
    cv::dft(pupil, spectrum, cv::DFT_COMPLEX_OUTPUT);
    cv::Mat intensity(n, n, CV_64F);
    for (int r = 0; r < n; ++r)
        for (int q = 0; q < n; ++q) {
            const cv::Vec2d v = spectrum.at<cv::Vec2d>(r, q);
            intensity.at<double>(r, q) = v[0] * v[0] + v[1] * v[1];
        }
    return intensity;
}

cv::Mat plainPsf(const Optics::ZernikeCoefficients &c, float radius)
{
    const int h = Optics::PsfSize;
    const float F = Optics::psfFieldFactor(h, radius);
    cv::Mat psf(h, h, CV_64F, cv::Scalar(0));
    if (F > 1) {
        const int n = static_cast<int>(std::trunc((h - 1) * F + 1.0f));
        std::vector<double> xs(h), ys(h);
        for (int i = 0; i < h; ++i) {
            xs[i] = -1.0 + 2.0 * i / (h - 1);
            ys[i] = -xs[i];
        }
        const cv::Mat in = plainIntensity(c, xs, ys, n);
        for (int r = 0; r < h; ++r) // shifted and cropped around the zero angle
            for (int q = 0; q < h; ++q)
                psf.at<double>(r, q) = in.at<double>((r - h / 2 + n) % n, (q - h / 2 + n) % n);
    } else {
        const int n = 3 * h;
        const double pixelRad = 120.0 / 165.0 / 60.0 * 3.141592653589793 / 180.0;
        const double spacing = Optics::WavelengthUm * 1e-3 / (h * pixelRad);
        std::vector<double> xs(n), ys(n);
        for (int i = 0; i < n; ++i) {
            xs[i] = (i - n / 2) * spacing / radius;
            ys[i] = -xs[i];
        }
        const cv::Mat in = plainIntensity(c, xs, ys, n);
        for (int r = 0; r < h; ++r)
            for (int q = 0; q < h; ++q)
                for (int d = 0; d < 9; ++d)
                    psf.at<double>(r, q) += in.at<double>(((3 * (r - h / 2) + d / 3 - 1) % n + n) % n,
                                                          ((3 * (q - h / 2) + d % 3 - 1) % n + n) % n);
    }
    return psf;
}

// The four wavefronts of one eye's job: uncorrected and three corrections of it.
void plainBaseline(float radius)
{
    Optics::ZernikeCoefficients base(Optics::ZernikeTermCount);
    const QVariantList zk = measuredZernikes();
    for (int i = 0; i < Optics::ZernikeTermCount; ++i)
        base(i) = -zk.at(i).toFloat();
    const QVariantList refractions[3] = {{-1.25, -0.5, 80}, {-1.0, -0.5, 85}, {-0.75, 0, 0}};
    benchmark::DoNotOptimize(plainPsf(base, radius));
    for (const QVariantList &refraction : refractions) {
        const Optics::PowerVector pv = Optics::refractionToPowerVector(refraction);
        benchmark::DoNotOptimize(plainPsf(base + Optics::powerVectorToZernike(pv[0], pv[1], pv[2], radius), radius));
    }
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
        job.setZernikeValues(measuredZernikes(), pupil, {-1.25, -0.5, 80}, {-1.0, -0.5, 85}, {-0.75, 0, 0}, 0);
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

struct Timing
{
    double wall = 0, cpu = 0;
};

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall and CPU time of the calling thread (all the work runs on it); on the loaded machine the
// CPU time varies far less between runs than the wall.
Timing timed(const std::function<void()> &work)
{
    const double cpu = threadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), threadCpuSeconds() - cpu};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Page job, report job (per eye) and baseline, interleaved so that load changes hit all alike.
void printRatios()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/");
    for (float pupil : {3.0f, 6.0f}) {
        std::vector<Timing> page, report, plain;
        for (int round = 0; round < 5; ++round) {
            page.push_back(timed([&] {
                DetailedResults job(path);
                job.setZernikeValues(measuredZernikes(), pupil, {-1.25, -0.5, 80}, {-1.0, -0.5, 85}, {-0.75, 0, 0}, 0);
                run(job, "generateImagesforDetailedResultsPage");
            }));
            report.push_back(timed([&] {
                DetailedResults job(path);
                job.setDetailedValuesPDF(measurement(pupil), {-1.0, -0.5, 85}, {"-", "-", "-"}, 1);
                run(job, "generateImagesFromPrescription");
            }));
            plain.push_back(timed([&] { plainBaseline(pupil / 2); }));
        }
        for (const bool cpu : {false, true}) {
            const auto of = [cpu](const std::vector<Timing> &runs) {
                std::vector<double> v;
                for (const Timing &t : runs)
                    v.push_back(cpu ? t.cpu : t.wall);
                return median(v);
            };
            const double b = of(plain), p = of(page), r = of(report);
            std::printf("pupil %.0f mm, one eye (median of 5), %s: page job %.0f ms, report job %.0f ms, plain PSF "
                        "baseline %.0f ms: ratio page %.2f, report %.2f (target <= 0.5)\n",
                        pupil, cpu ? "CPU" : "wall", p * 1e3, r * 1e3, b * 1e3, p / b, r / b);
        }
    }
}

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
    // For profiles: ZV_BENCH_PROFILE=page|report [ZV_BENCH_PUPIL=mm] runs only 20 of those jobs.
    const QByteArray profiled = qgetenv("ZV_BENCH_PROFILE");
    if (!profiled.isEmpty()) {
        QTemporaryDir dir;
        const float pupil =
            qEnvironmentVariableIsSet("ZV_BENCH_PUPIL") ? qEnvironmentVariable("ZV_BENCH_PUPIL").toFloat() : 3;
        for (int i = 0; i < 20; ++i) {
            DetailedResults job(dir.path() + QStringLiteral("/"));
            if (profiled == "page") {
                job.setZernikeValues(measuredZernikes(), pupil, {-1.25, -0.5, 80}, {-1.0, -0.5, 85}, {-0.75, 0, 0}, 0);
                run(job, "generateImagesforDetailedResultsPage");
            } else {
                job.setDetailedValuesPDF(measurement(pupil), {-1.0, -0.5, 85}, {"-", "-", "-"}, 1);
                run(job, "generateImagesFromPrescription");
            }
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
