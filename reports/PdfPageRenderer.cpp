#include "PdfPageRenderer.h"

#include "AtomicFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QPdfDocument>
#include <QProcess>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

QMutex settingsLock;
bool helperPathSet = false;
QString helperPathOverride;
int maxHelpers = 3;

// A helper's pages take a fraction of a second each; one that hangs is given up and its pages
// are rendered here.
constexpr int HelperBaseMs = 20000;
constexpr int HelperPerPageMs = 10000;

// The rendered page (transparent where nothing is drawn) over white: what drawing it onto a white
// page gives (premultiplied colour plus the white let through), as 24-bit RGB, the layout the JPEG
// encoder takes row by row without converting each pixel. Converted in place, without a second
// page-sized image: each row's RGB bytes are written behind the pixels still to be read.
QImage onWhiteRgb888(QImage page)
{
    if (page.format() != QImage::Format_ARGB32)
        page.convertTo(QImage::Format_ARGB32);
    const int width = page.width();
    const int height = page.height();
    const qsizetype stride = page.bytesPerLine();
    uchar *bits = page.bits();
    for (int y = 0; y < height; ++y) {
        uchar *line = bits + y * stride;
        for (int x = 0; x < width; ++x) {
            QRgb p;
            memcpy(&p, line + 4 * x, sizeof p);
            quint32 rgb = 0x00ffffff; // transparent: most of a page
            if (const int a = qAlpha(p); a == 255) {
                rgb = qRed(p) | qGreen(p) << 8 | qBlue(p) << 16;
            } else if (a != 0) {
                const QRgb pre = qPremultiply(p);
                const int white = 255 - a;
                rgb = (qRed(pre) + white) | (qGreen(pre) + white) << 8 | (qBlue(pre) + white) << 16;
            }
            // Four bytes stored, the fourth overwritten by the next pixel (or left in the
            // row's padding): still behind the next pixel to be read.
            rgb = qToLittleEndian(rgb);
            memcpy(line + 3 * x, &rgb, sizeof rgb);
        }
    }
    auto *owner = new QImage(std::move(page));
    return QImage(
        bits, width, height, stride, QImage::Format_RGB888, [](void *image) { delete static_cast<QImage *>(image); },
        owner);
}

} // namespace

QString PdfPageRenderer::helperPath()
{
    {
        QMutexLocker lock(&settingsLock);
        if (helperPathSet)
            return helperPathOverride;
    }
    const QString buildPath = QStringLiteral(ZV_PDF_PAGES_PATH);
    const QString besideApp =
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QFileInfo(buildPath).fileName();
    for (const QString &path : {besideApp, buildPath})
        if (QFileInfo(path).isExecutable())
            return path;
    return QString();
}

void PdfPageRenderer::setHelperPath(const QString &path)
{
    QMutexLocker lock(&settingsLock);
    helperPathSet = true;
    helperPathOverride = path;
}

void PdfPageRenderer::setMaxHelpers(int count)
{
    QMutexLocker lock(&settingsLock);
    maxHelpers = std::max(0, count);
}

bool PdfPageRenderer::renderHere(const QString &pdfPath, const QList<int> &pages, const QStringList &paths, int dpi,
                                 QList<bool> *done)
{
    done->fill(false, pages.size());
    QPdfDocument document;
    if (document.load(pdfPath) != QPdfDocument::Error::None)
        return false;
    const int n = document.pageCount();
    // Pages render one after the other (the PDF library takes one caller at a time); each
    // rendered page is laid on white, encoded and written on a thread of its own, so that
    // encoding overlaps the next page's rendering. A few pages at a time bound the memory.
    const int inFlight = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4);
    std::vector<std::future<bool>> results(static_cast<size_t>(pages.size()));
    const int dotsPerMetre = static_cast<int>(std::trunc(dpi / 0.0254));
    for (qsizetype k = 0; k < pages.size(); ++k) {
        if (k >= inFlight)
            results[static_cast<size_t>(k - inFlight)].wait();
        const int i = pages.at(k);
        QImage rendered;
        if (i >= 0 && i < n) {
            const QSizeF points = document.pagePointSize(i);
            const QSize pixels(static_cast<int>(points.width() * dpi / 72.0),
                               static_cast<int>(points.height() * dpi / 72.0));
            if (!pixels.isEmpty())
                rendered = document.render(i, pixels);
        }
        if (rendered.isNull()) {
            std::promise<bool> none;
            none.set_value(false);
            results[static_cast<size_t>(k)] = none.get_future();
            continue;
        }
        results[static_cast<size_t>(k)] = std::async(
            std::launch::async, [rendered = std::move(rendered), path = paths.at(k), dotsPerMetre]() mutable {
                QImage page = onWhiteRgb888(std::move(rendered));
                page.setDotsPerMeterX(dotsPerMetre);
                page.setDotsPerMeterY(dotsPerMetre);
                // Encoded in memory and put in place whole, like the PDF: a page that cannot be
                // written keeps the earlier file at its path.
                QByteArray jpeg;
                QBuffer buffer(&jpeg);
                buffer.open(QIODevice::WriteOnly);
                return page.save(&buffer, "JPG", 90) && AtomicFile::write(path, jpeg);
            });
    }
    for (qsizetype k = 0; k < pages.size(); ++k)
        (*done)[k] = results[static_cast<size_t>(k)].get();
    return true;
}

bool PdfPageRenderer::renderPdfToJpg(const QString &pdfPath, const QStringList &outputPaths, int dpi, QString *error,
                                     QStringList *written)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    int n = 0;
    {
        QPdfDocument document;
        if (document.load(pdfPath) != QPdfDocument::Error::None)
            return fail(QStringLiteral("[PDF] Cannot read the PDF file for the JPG pages"));
        n = document.pageCount();
    }
    if (n < 1)
        return fail(QStringLiteral("[PDF] The PDF file has no pages"));
    if (outputPaths.size() < n) {
        const QString message = QStringLiteral("[PDF] Not enough output paths provided: %1 paths for %2 pages")
                                    .arg(outputPaths.size())
                                    .arg(n);
        qWarning().noquote() << message;
        return fail(message);
    }

    QList<bool> done(n, false);
    int helpers = 0;
    {
        QMutexLocker lock(&settingsLock);
        helpers = std::min({maxHelpers, n, QThread::idealThreadCount()});
    }
    const QString helper = helpers > 1 ? helperPath() : QString();
    if (!helper.isEmpty()) {
        // Page i goes to helper i % helpers: the map pages, the costly ones, are spread.
        std::vector<std::unique_ptr<QProcess>> running;
        for (int h = 0; h < helpers; ++h) {
            QStringList arguments{pdfPath, QString::number(dpi)};
            for (int i = h; i < n; i += helpers)
                arguments << QString::number(i) << outputPaths.at(i);
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(helper, arguments, QIODevice::ReadOnly);
            running.push_back(std::move(process));
        }
        for (int h = 0; h < helpers; ++h) {
            QProcess &process = *running[static_cast<size_t>(h)];
            const int pagesOfHelper = (n - h + helpers - 1) / helpers;
            if (!process.waitForFinished(HelperBaseMs + HelperPerPageMs * pagesOfHelper)) {
                process.kill();
                process.waitForFinished(1000);
            }
            // Only the pages the helper was given and says it wrote count.
            for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
                bool ok = false;
                const int i = line.trimmed().toInt(&ok);
                if (ok && i >= 0 && i < n && i % helpers == h)
                    done[i] = true;
            }
        }
    }

    QList<int> rest;
    QStringList restPaths;
    for (int i = 0; i < n; ++i)
        if (!done.at(i)) {
            rest << i;
            restPaths << outputPaths.at(i);
        }
    if (!rest.isEmpty()) {
        QList<bool> restDone;
        if (!renderHere(pdfPath, rest, restPaths, dpi, &restDone))
            return fail(QStringLiteral("[PDF] Cannot read the PDF file for the JPG pages"));
        for (qsizetype k = 0; k < rest.size(); ++k)
            done[rest.at(k)] = restDone.at(k);
    }

    QStringList failed;
    for (int i = 0; i < n; ++i) {
        if (!done.at(i)) {
            failed << QString::number(i + 1);
            continue;
        }
        if (written)
            *written << outputPaths.at(i);
    }
    if (!failed.isEmpty()) {
        const QString message =
            QStringLiteral("[PDF] JPG pages not saved: %1 of %2").arg(failed.join(QStringLiteral(", "))).arg(n);
        qWarning().noquote() << message;
        return fail(message);
    }
    return true;
}

int PdfPageRenderer::helperMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool dpiOk = false;
    const int dpi = arguments.value(2).toInt(&dpiOk);
    if (arguments.size() < 5 || arguments.size() % 2 != 1 || !dpiOk || dpi < 1 || dpi > 2400) {
        std::fprintf(stderr, "usage: zv-pdf-pages <pdf> <dpi> <page> <jpg> [<page> <jpg> ...]\n");
        return 2;
    }
    QList<int> pages;
    QStringList paths;
    for (qsizetype at = 3; at + 1 < arguments.size(); at += 2) {
        bool ok = false;
        const int page = arguments.at(at).toInt(&ok);
        if (!ok || page < 0) {
            std::fprintf(stderr, "zv-pdf-pages: not a page index: %s\n", qPrintable(arguments.at(at)));
            return 2;
        }
        pages << page;
        paths << arguments.at(at + 1);
    }
    QList<bool> done;
    if (!renderHere(arguments.at(1), pages, paths, dpi, &done))
        return 1;
    bool all = true;
    for (qsizetype k = 0; k < pages.size(); ++k) {
        if (done.at(k))
            std::printf("%d\n", pages.at(k));
        all = all && done.at(k);
    }
    std::fflush(stdout);
    return all ? 0 : 1;
}
