// report_bench: a full report (both eyes "K...", every component, fixture images) timed as
// the PDF alone, the PDF with its 300-dpi JPG pages, and through generatePdfReport with both
// eyes' image jobs: fixture jobs (the chain alone) and the result-imaging jobs, whose pictures
// then make the PDF with its JPG pages once more. Budgets on one core: 0.5 s, 2 s and 4 s.
// Then the PDF with its JPG pages beside `pdftoppm -r 300 -jpeg` of the same PDF, interleaved
// in the same run (median of 5), printed as a ratio (target 0.75). Through generatePdfReport it
// also prints the longest gap of a 10 ms GUI-thread timer while the report is made.
#include "MainController.h"
#include "PdfGenerator.h"
#include "ReportDocument.h"
#include "ReportRequestMaps.h"
#include "TranslationFixture.h"
#include "reports/ReportController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPdfDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void writeFixtureImages(const QString &dir, const QString &eye)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    for (const QString &name : ReportController::reportImageNames(eye))
        image.save(dir + name);
}

// Writes fixture images under the report names, as the imaging worker would.
class FixtureImageJob : public QObject
{
    Q_OBJECT

public:
    explicit FixtureImageJob(QString dir)
        : m_dir(std::move(dir))
    {}

public slots:
    void setDetailedValuesPDF(QVariantMap, QVariantList, QVariantList, int eye) { m_eye = eye; }
    void generateImagesFromPrescription()
    {
        writeFixtureImages(m_dir, m_eye == 1 ? QStringLiteral("OD") : QStringLiteral("OS"));
        emit allImagesSaved();
    }

signals:
    void allImagesSaved();

private:
    QString m_dir;
    int m_eye = 1;
};

QVariantMap eye(const char *serial)
{
    QVariantMap m{{"serialNumber", serial},
                  {"measureMode", 0},
                  {"dateTime", "01/03/2026 10:00:12"},
                  {"softwareVersion", "8.2.1"},
                  {"s", -1.25},
                  {"c", -0.5},
                  {"a", 90},
                  {"se", -1.5},
                  {"spotSize", 4.6},
                  {"kErrorType", 0},
                  {"kPupilSize", 4.2}};
    for (int i = 0; i <= 20; ++i)
        m.insert(QStringLiteral("zk%1").arg(i), 0.01 * i);
    return m;
}

QVariantMap allComponents()
{
    return ReportRequestMaps::sections({true, true, true, true, true, true, true});
}

// fixtures false: the pictures already in the folder (those of the last result-imaging jobs).
double documentRun(const QString &dir, bool jpg, bool fixtures = true)
{
    ReportDocument doc;
    QDir().mkpath(doc.detailedResultsDir);
    if (fixtures) {
        writeFixtureImages(doc.detailedResultsDir, QStringLiteral("OD"));
        writeFixtureImages(doc.detailedResultsDir, QStringLiteral("OS"));
    }
    QVariantList jpgs;
    for (int i = 1; i <= 8; ++i)
        jpgs << QStringLiteral("%1/p%2.jpg").arg(dir).arg(i);
    ReportRequest request;
    ReportRequest::fromMap(ReportRequestMaps::request(ReportRequestMaps::patient("Ann", "ID", "15/03/2016", "F"),
                                                      allComponents(), eye("K1"), eye("K2"), dir + "/bench.pdf"),
                           &request);
    request.jpgPaths = jpgs;
    doc.setReportData(request, "EN", t_PdfReport(), true, jpg);
    QElapsedTimer t;
    t.start();
    QMetaObject::invokeMethod(&doc, "doReportPdf", Qt::DirectConnection);
    return t.nsecsElapsed() / 1e9;
}

// ZV_BENCH_OUT=<folder> keeps the last PDF and its JPG pages there, to compare two builds' outputs.
void keepOutputs(const QString &dir)
{
    const QString kept = qEnvironmentVariable("ZV_BENCH_OUT");
    if (kept.isEmpty())
        return;
    QDir().mkpath(kept);
    for (const QString &name : QDir(dir).entryList({"*.pdf", "*.jpg"}, QDir::Files)) {
        QFile::remove(kept + "/" + name);
        QFile::copy(dir + "/" + name, kept + "/" + name);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);

    MainController controller;
    TranslationFixture::install();
    PdfGenerator::setUrlOpener([](const QUrl &) {});
    const QString dir = home.path() + "/out";
    QDir().mkpath(dir);

    documentRun(dir, false); // warm-up: fonts and resources
    // For profiles: ZV_BENCH_PROFILE=pdf|jpg runs only 5 documents, without or with JPG pages.
    const QByteArray profiled = qgetenv("ZV_BENCH_PROFILE");
    if (!profiled.isEmpty()) {
        for (int i = 0; i < 5; ++i)
            documentRun(dir, profiled == "jpg");
        keepOutputs(dir);
        return 0;
    }
    const double pdf = documentRun(dir, false);
    const double pdfJpg = documentRun(dir, true);

    QSignalSpy finished(&controller, &MainController::pdfReportFinished);
    // The longest gap between ticks of a 10 ms timer on the GUI thread while a report is made.
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    qint64 gaps[2] = {0, 0};
    const auto throughController = [&](const QString &name) {
        QVariantList jpgs;
        for (int i = 1; i <= 8; ++i)
            jpgs << QStringLiteral("%1/%2%3.jpg").arg(dir, name).arg(i);
        QVariantMap request =
            ReportRequestMaps::request(ReportRequestMaps::patient("Ann", "ID", "15/03/2016", "F"), allComponents(),
                                       eye("K1"), eye("K2"), dir + "/" + name + ".pdf");
        request.insert("jpgPaths", jpgs);
        request.insert("needJPG", true);
        const qsizetype before = finished.size();
        QElapsedTimer t;
        t.start();
        longestGap = 0;
        sinceTick.start();
        tick.start();
        controller.generatePdfReport(request);
        while (finished.size() == before && finished.wait(60000)) {
        }
        tick.stop();
        longestGap = std::max(longestGap, sinceTick.elapsed());
        const bool ok = finished.size() > before && finished.last().at(1).toBool();
        return ok ? t.nsecsElapsed() / 1e9 : -1.0;
    };
    // The controller's own factory makes the result-imaging jobs; the fixture jobs show the chain alone.
    const double imaging = throughController(QStringLiteral("imaging"));
    gaps[0] = longestGap;
    // The document alone with those jobs' pictures: maps with transparent surroundings, grey letters.
    std::vector<double> realPictures;
    for (int i = 0; i < 3; ++i)
        realPictures.push_back(documentRun(dir, true, false));
    controller.reportController()->setImageJobFactory([](const QString &dir) { return new FixtureImageJob(dir); });
    const double chain = throughController(QStringLiteral("chain"));
    gaps[1] = longestGap;

    const auto line = [&out](const char *what, double seconds, double budget) {
        out << what << ": " << QString::number(seconds, 'f', 3) << " s (budget " << budget << " s) "
            << (seconds < budget ? "ok" : "OVER") << Qt::endl;
    };
    line("PDF", pdf, 0.5);
    line("PDF + JPG pages", pdfJpg, 2.0);
    line("generatePdfReport with fixture image jobs", chain, 4.0);
    line("generatePdfReport with the result-imaging jobs", imaging, 4.0);
    out << "generatePdfReport, longest GUI gap: " << gaps[1] << " ms with fixture image jobs, " << gaps[0]
        << " ms with the result-imaging jobs" << Qt::endl;
    std::sort(realPictures.begin(), realPictures.end());
    line("PDF + JPG pages with the result-imaging pictures (median of 3)", realPictures[1], 2.0);

    // The same PDF rendered by poppler's command-line tool, the plain way to get its pages.
    QPdfDocument pdfFile;
    pdfFile.load(dir + "/bench.pdf");
    const int pageCount = pdfFile.pageCount();
    pdfFile.close();
    std::vector<double> ours, poppler;
    for (int round = 0; round < 5; ++round) {
        ours.push_back(documentRun(dir, true));
        QElapsedTimer t;
        t.start();
        const int rc = QProcess::execute(QStringLiteral("pdftoppm"),
                                         {"-r", "300", "-jpeg", dir + "/bench.pdf", dir + "/pdftoppm"});
        if (rc != 0) {
            out << "pdftoppm could not be run (" << rc << ")" << Qt::endl;
            return 1;
        }
        poppler.push_back(t.nsecsElapsed() / 1e9);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    out << "PDF + JPG pages, " << pageCount << " pages (median of 5): " << QString::number(median(ours), 'f', 3)
        << " s; pdftoppm -r 300 -jpeg of the same PDF: " << QString::number(median(poppler), 'f', 3) << " s; ratio "
        << QString::number(median(ours) / median(poppler), 'f', 2) << " (target <= 0.75)" << Qt::endl;
    keepOutputs(dir);
    return imaging < 0 || chain < 0 ? 1 : 0;
}

#include "report_bench.moc"
