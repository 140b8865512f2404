#include "ReportJpgPages.h"

#include "AtomicFile.h"

#include <QBuffer>
#include <QDebug>
#include <QPainter>
#include <QThread>

#include "LogCategories.h"
#include <algorithm>
#include <cmath>

ReportJpgPages::ReportJpgPages(const QSize &pagePoints, int deviceDpi, int dpi)
    : m_pixels(static_cast<int>(pagePoints.width() * dpi / 72.0), static_cast<int>(pagePoints.height() * dpi / 72.0))
    , m_deviceDpi(deviceDpi)
    , m_dpi(dpi)
    // The report thread draws the next page meanwhile.
    , m_inFlight(static_cast<size_t>(std::clamp(QThread::idealThreadCount() - 1, 1, 4)))
{
    // Device units to points, then points to whole pixels as a reader scales the page to them.
    if (!pagePoints.isEmpty()) {
        const qreal toPoints = 72.0 / deviceDpi;
        m_toPixels = QTransform::fromScale(toPoints * m_pixels.width() / pagePoints.width(),
                                           toPoints * m_pixels.height() / pagePoints.height());
    }
}

ReportJpgPages::~ReportJpgPages()
{
    for (std::future<QByteArray> &page : m_encoded)
        if (page.valid())
            page.wait();
}

QImage ReportJpgPages::blankPage() const
{
    if (m_pixels.isEmpty())
        return QImage();
    QImage page(m_pixels, QImage::Format_RGB32);
    page.fill(Qt::white);
    const int dotsPerMetre = qRound(m_deviceDpi / 0.0254);
    page.setDotsPerMeterX(dotsPerMetre);
    page.setDotsPerMeterY(dotsPerMetre);
    return page;
}

void ReportJpgPages::preparePainter(QPainter &painter) const
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setTransform(m_toPixels);
}

QByteArray ReportJpgPages::encode(QImage page, int dpi)
{
    if (page.isNull())
        return QByteArray();
    const int dotsPerMetre = static_cast<int>(std::trunc(dpi / 0.0254));
    page.setDotsPerMeterX(dotsPerMetre);
    page.setDotsPerMeterY(dotsPerMetre);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!page.save(&buffer, "JPG", 90))
        return QByteArray();
    return jpeg;
}

void ReportJpgPages::add(QImage page)
{
    if (m_encoded.size() >= m_inFlight)
        m_encoded[m_encoded.size() - m_inFlight].wait();
    m_encoded.push_back(std::async(
        std::launch::async, [page = std::move(page), dpi = m_dpi]() mutable { return encode(std::move(page), dpi); }));
}

bool ReportJpgPages::write(const QStringList &paths, QStringList *written, QString *error)
{
    QStringList failed;
    QString cause;
    const int n = pageCount();
    for (int i = 0; i < n; ++i) {
        // Encoded in memory and put in place whole, like the PDF: a page that cannot be written
        // keeps the earlier file at its path. The user's alone, as the PDF.
        const QByteArray jpeg = m_encoded[static_cast<size_t>(i)].get();
        QString reason;
        if (i < paths.size() && !jpeg.isEmpty() &&
            AtomicFile::write(paths.at(i), jpeg, &reason, AtomicFile::Access::OwnerOnly)) {
            if (written)
                *written << paths.at(i);
        } else {
            failed << QString::number(i + 1);
            if (cause.isEmpty())
                cause = i >= paths.size() ? QStringLiteral("no path")
                        : jpeg.isEmpty()  ? QStringLiteral("not encoded")
                                          : reason;
        }
    }
    m_encoded.clear();
    if (failed.isEmpty())
        return true;
    // Which pages are on disk and which are not: a half-written set is no "not saved" set.
    const QString message = QStringLiteral("[PDF] JPG pages saved: %1 of %2; not saved: page %3 (%4)")
                                .arg(n - failed.size())
                                .arg(n)
                                .arg(failed.join(QStringLiteral(", ")), cause);
    qCWarning(lcReports).noquote() << message;
    if (error)
        *error = message;
    return false;
}
