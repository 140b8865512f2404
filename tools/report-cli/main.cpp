// report-cli [--fixture-texts] REQUEST.json OUTDIR
// Runs one report request (the request map of generatePdfReport as a JSON object; relative
// paths are taken in OUTDIR, the PDF is "report.pdf" and asked for unless the request says
// otherwise) through MainController in a private local data folder under OUTDIR, and prints the
// files written and the URL the desktop would open. The optional key "language"
// (a code of the language menu, "JA" for example) is the interface language, which the report
// follows.
// The report's texts come from the translation database the controller installed (the shipped
// one). --fixture-texts reads the tests' small database instead, written to
// OUTDIR/data/fixture-texts.sqlite; the installed database stays as it is.
#include "MainController.h"
#include "PdfGenerator.h"
#include "ReportTextTable.h"
#include "TranslationFixture.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstring>

namespace {

QString resolve(const QString &outDir, const QString &path)
{
    return path.isEmpty() || QFileInfo(path).isAbsolute() ? path : outDir + QLatin1Char('/') + path;
}

} // namespace

int main(int argc, char **argv)
{
    const bool fixtureTexts = argc == 4 && std::strcmp(argv[1], "--fixture-texts") == 0;
    if (argc != 3 && !fixtureTexts) {
        std::fprintf(stderr, "usage: report-cli [--fixture-texts] REQUEST.json OUTDIR\n");
        return 2;
    }
    const QString requestPath = QString::fromLocal8Bit(argv[argc - 2]);
    const QString outDir = QDir(QString::fromLocal8Bit(argv[argc - 1])).absolutePath();
    QDir().mkpath(outDir);
    qputenv("XDG_DATA_HOME", QFile::encodeName(outDir + QStringLiteral("/data")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zenvara-companion"));
    QTextStream out(stdout);

    QFile file(requestPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[argc - 2]);
        return 2;
    }
    QJsonParseError parseError;
    const QJsonObject r = QJsonDocument::fromJson(file.readAll(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError) {
        std::fprintf(stderr, "not a JSON object: %s\n", qPrintable(parseError.errorString()));
        return 2;
    }

    MainController controller;
    if (fixtureTexts) {
        const QString fixture = outDir + QStringLiteral("/data/fixture-texts.sqlite");
        QFile::remove(fixture);
        if (!TranslationFixture::write(fixture)) {
            std::fprintf(stderr, "cannot write the fixture translation database\n");
            return 1;
        }
        ReportTextTable::setDefaultDatabasePath(fixture);
    }
    if (r.contains(QLatin1String("language")))
        controller.setCurrentLanguage(r.value(QLatin1String("language")).toString());
    PdfGenerator::setUrlOpener([&out](const QUrl &url) { out << "would open: " << url.toString() << Qt::endl; });

    QVariantMap request = r.toVariantMap();
    const QString pdfPath = request.value(QStringLiteral("pdfPath")).toString();
    request.insert(QStringLiteral("pdfPath"),
                   resolve(outDir, pdfPath.isEmpty() ? QStringLiteral("report.pdf") : pdfPath));
    QVariantList jpgPaths;
    for (const QVariant &p : request.value(QStringLiteral("jpgPaths")).toList())
        jpgPaths << resolve(outDir, p.toString());
    request.insert(QStringLiteral("jpgPaths"), jpgPaths);
    request.insert(QStringLiteral("dicomPath"), resolve(outDir, request.value(QStringLiteral("dicomPath")).toString()));
    if (!request.contains(QStringLiteral("needPDF")))
        request.insert(QStringLiteral("needPDF"), true);

    bool done = false, ok = false;
    QString error;
    QEventLoop loop;
    QObject::connect(&controller, &MainController::pdfReportFinished, &loop,
                     [&](int, bool success, const QString &message) {
                         done = true;
                         ok = success;
                         error = message;
                         loop.quit();
                     });
    const int jobId = controller.generatePdfReport(request);
    if (jobId == 0) {
        std::fprintf(stderr, "request refused\n");
        return 1;
    }
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    QCoreApplication::processEvents();
    if (!done) {
        std::fprintf(stderr, "timed out\n");
        return 1;
    }
    out << "job " << jobId << (ok ? " finished" : " failed: ") << error << Qt::endl;
    for (const QString &f : QDir(outDir).entryList(QDir::Files, QDir::Name))
        out << "file: " << outDir << '/' << f << Qt::endl;
    return ok ? 0 : 1;
}
