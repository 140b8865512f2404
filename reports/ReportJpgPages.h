#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <future>
#include <vector>

class QPainter;

// The report's JPG pages, drawn by the report's own page drawers onto white images at the JPG
// resolution, in the PDF writer's device units: the written PDF is not read back and rendered a
// second time. Each finished page is JPEG-encoded on a worker thread while the next pages are
// drawn, a few pages at a time to bound the memory; the files are written once the PDF is saved.
class ReportJpgPages
{
public:
    // pagePoints: the PDF's page in points, as a reader renders it (dpi / 72 pixels a point,
    // truncated); deviceDpi: the resolution of the PDF writer the drawers draw for.
    ReportJpgPages(const QSize &pagePoints, int deviceDpi, int dpi);
    ~ReportJpgPages();
    ReportJpgPages(const ReportJpgPages &) = delete;
    ReportJpgPages &operator=(const ReportJpgPages &) = delete;

    QSize pixelSize() const { return m_pixels; }
    // Pixels of the JPG page a device unit of the writer.
    double pictureScale() const { return m_toPixels.m22(); }
    // A white page to draw the next one on: its fonts resolve at the writer's resolution.
    QImage blankPage() const;
    // Readies a painter begun on a blank page: smooth drawing and the device units' scale.
    void preparePainter(QPainter &painter) const;
    // Queues a drawn page (pages in order) for encoding.
    void add(QImage page);
    int pageCount() const { return static_cast<int>(m_encoded.size()); }

    // Writes page i to paths[i] (paths holds one a page at least); *written gets the paths
    // written. False with the message when a page was not saved; the other pages are.
    bool write(const QStringList &paths, QStringList *written, QString *error);

    // The JPEG file of a drawn page (empty when it cannot be encoded).
    static QByteArray encode(QImage page, int dpi);

private:
    QSize m_pixels;
    QTransform m_toPixels;
    int m_deviceDpi;
    int m_dpi;
    size_t m_inFlight;
    std::vector<std::future<QByteArray>> m_encoded;
};
