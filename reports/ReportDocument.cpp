#include "ReportDocument.h"

#include "AtomicFile.h"
#include "FontFallback.h"
#include "LogCategories.h"
#include "PatientAge.h"
#include "PdfTextLayer.h"
#include "ReportJpgPages.h"
#include "ReportValues.h"
#include "Timing.h"
#include "ZvScreening.h"

#include <QAtomicInt>
#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMutex>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Registers a resource font once per process and returns its first family ("" on failure).
QString reportFontFamily(const QString &resource)
{
    static QMutex mutex;
    static QMap<QString, QString> families;
    QMutexLocker lock(&mutex);
    const auto it = families.constFind(resource);
    if (it != families.constEnd())
        return it.value();
    const int id = QFontDatabase::addApplicationFont(resource);
    const QString family = id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    families.insert(resource, family);
    return family;
}

QAtomicInt documentSerial;

// While a report is drawn, freed large buffers stay with the allocator for the next ones. A JPG
// page at 300 dpi (2479 x 3508 ARGB pixels, 35 MB) and a scaled wavefront map are above the
// largest block glibc serves from its heap, so each one was mapped afresh and faulted in page by
// page when first written (a fresh page image costs four times what clearing a reused one does).
// glibc's defaults come back when the last report being drawn ends; the kept memory goes back to
// the system with the next large free.
class LargeBufferReuse
{
public:
    LargeBufferReuse()
    {
#ifdef __GLIBC__
        QMutexLocker lock(&mutex());
        if (users()++ == 0) {
            mallopt(M_MMAP_MAX, 0);
            mallopt(M_TRIM_THRESHOLD, 1 << 30);
        }
#endif
    }
    ~LargeBufferReuse()
    {
#ifdef __GLIBC__
        QMutexLocker lock(&mutex());
        if (--users() == 0) {
            mallopt(M_MMAP_MAX, 65536); // glibc's defaults
            mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        }
#endif
    }
    LargeBufferReuse(const LargeBufferReuse &) = delete;
    LargeBufferReuse &operator=(const LargeBufferReuse &) = delete;

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static int &users()
    {
        static int n = 0;
        return n;
    }
};

} // namespace

ReportDocument::ReportDocument()
{
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    textDatabasePath = ReportTextTable::defaultDatabasePath();
    storeLogoPath = dataDir + QStringLiteral("/detailedResults/storeLogo.png");
    detailedResultsDir = dataDir + QStringLiteral("/detailedResults/");

    reportFontExtraBold.setWeight(QFont::ExtraBold);
    reportFontExtraBold.setWordSpacing(-7);
    reportFontBold.setWordSpacing(-7);
    setFontFallback(QString());
    // Ligature glyphs of these faces carry no text in the PDF: "coefficients" would be found
    // and copied as "coe cients". Unshaped Latin text keeps every letter; scripts that need
    // shaping still get it.
    reportFontExtraBold.setStyleStrategy(QFont::PreferNoShaping);
    reportFontBold.setStyleStrategy(QFont::PreferNoShaping);

    reportScreening = new ZvScreening(nullptr);
    qRegisterMetaType<t_PdfReport>("t_PdfReport");
}

void ReportDocument::setFontFallback(const QString &languageCode)
{
    // Libre Franklin has no Chinese, Japanese or Korean glyphs (patient names, texts of those
    // languages); the report language decides the forms of the Han characters.
    // A face that did not load leaves the platform's default family in front.
    const auto primary = [](const QString &resource) {
        const QString family = reportFontFamily(resource);
        return family.isEmpty() ? QFont().family() : family;
    };
    reportFontExtraBold.setFamilies(FontFallback::withCjkFallback(
        primary(QStringLiteral(":/assets/fonts/pdf_report/LibreFranklin-ExtraBold.ttf")), languageCode));
    reportFontBold.setFamilies(FontFallback::withCjkFallback(
        primary(QStringLiteral(":/assets/fonts/pdf_report/LibreFranklin-Bold.ttf")), languageCode));
}

ReportDocument::~ReportDocument()
{
    releaseScreening();
}

QString ReportDocument::logMarToDecimal(const QVariant &value)
{
    return ReportValues::logMarToDecimal(value);
}

QString ReportDocument::logMarToSnellen(int numerator, const QVariant &value)
{
    return ReportValues::logMarToSnellen(numerator, value);
}

int ReportDocument::ageInMonths(const QString &birthday)
{
    return PatientAge::screeningMonths(birthday, Timing::today());
}

QString ReportDocument::reportText(const ReportTextTable::Texts &texts, const QString &textId, const QString &fallback)
{
    return ReportTextTable::lookup(texts, textId, fallback);
}

ReportTextTable::Texts ReportDocument::loadTextTable(const QString &languageCode, const QString &table) const
{
    // A name of this document's own, so that two reports never share a connection.
    const QString connection = QStringLiteral("reportTexts_%1_%2")
                                   .arg(reinterpret_cast<quintptr>(this), 0, 16)
                                   .arg(documentSerial.fetchAndAddRelaxed(1));
    return ReportTextTable::load(textDatabasePath, languageCode, table, connection);
}

void ReportDocument::releaseScreening()
{
    delete reportScreening;
    reportScreening = nullptr;
}

// ---- page driver -----------------------------------------------------------------------

void ReportDocument::doReportPdf()
{
    detailedResultsTexts = loadTextTable(languageID, QStringLiteral("DetailedResults"));
    screeningTexts = loadTextTable(languageID, QStringLiteral("Screening"));
    patientRecordTexts = loadTextTable(languageID, QStringLiteral("PatientRecord"));

    m_writtenPdf.clear();
    m_writtenJpgs.clear();
    const LargeBufferReuse bufferReuse;
    const bool written = writePdf();

    releaseScreening();
    if (hasMeasurementOD)
        screeningResultOD.clear();
    if (hasMeasurementOS)
        screeningResultOS.clear();
    if (request.sections.screening && (hasMeasurementOD || hasMeasurementOS)) {
        for (const char *category : {"refraction", "keratometry", "aberrometry"}) {
            reportRiskFactors[QLatin1String(category)].clear();
            reportGuidelineName[QLatin1String(category)] = QString();
        }
    }

    if (!written)
        return finish(false, m_errorText);
    if (!QFileInfo(request.pdfPath).isFile())
        return finish(false, QStringLiteral("[PDF] The PDF file was not written"));
    if (!needJPG)
        return finish(true, QString());

    const QStringList paths = jpgOutputPaths();
    if (paths.isEmpty()) {
        const QString message = QStringLiteral("[PDF] No JPG output paths provided");
        qCWarning(lcReports).noquote() << message;
        return finish(false, message);
    }
    if (paths.size() < m_pdfPageCount) {
        const QString message = QStringLiteral("[PDF] Not enough output paths provided: %1 paths for %2 pages")
                                    .arg(paths.size())
                                    .arg(m_pdfPageCount);
        qCWarning(lcReports).noquote() << message;
        return finish(false, message);
    }
    QString error;
    if (!m_jpgPages || !m_jpgPages->write(paths, &m_writtenJpgs, &error))
        return finish(false, error);
    if (!needPDF && QFile::remove(request.pdfPath))
        m_writtenPdf.clear();
    finish(true, QString());
}

QStringList ReportDocument::jpgOutputPaths() const
{
    QStringList paths;
    for (const QVariant &p : request.jpgPaths) {
        const QString path = p.toString();
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

void ReportDocument::finish(bool ok, const QString &error)
{
    m_jpgPages.reset();
    m_errorText = ok ? QString() : (error.isEmpty() ? QStringLiteral("[PDF] The report could not be written") : error);
    emit pdfFinished(ok);
}

bool ReportDocument::writePdf()
{
    // The PDF is drawn in memory and replaces pdfPath only when every byte reached the disk, so a
    // failed run (a full disk among others) keeps the earlier file and never leaves a torn one.
    if (request.pdfPath.isEmpty() || !QFileInfo(QFileInfo(request.pdfPath).absolutePath()).isDir()) {
        m_errorText = QStringLiteral("[PDF] Cannot create the PDF file: ") + request.pdfPath;
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    writer.setCreator(QStringLiteral("Zenvara One companion"));

    const bool leftQualifies = ReportValues::hasAberrometry(autorrefractionOS);
    const bool rightQualifies = ReportValues::hasAberrometry(autorrefractionOD);
    const QList<ReportPagePlan::Page> pages = ReportPagePlan::pages(request.sections, leftQualifies, rightQualifies);
    pageCounter = 0;
    pageTotal = static_cast<int>(pages.size());
    dotsPerMm = writer.resolution() / 25.4;
    // The writer always makes a page, an empty one when nothing is drawn.
    m_pdfPageCount = std::max(1, pageTotal);
    // The JPG pages are drawn with the PDF's when every page has a path (else none is written).
    m_jpgPages.reset();
    if (needJPG && jpgOutputPaths().size() >= m_pdfPageCount)
        m_jpgPages =
            std::make_unique<ReportJpgPages>(writer.pageLayout().fullRectPoints().size(), writer.resolution(), JpgDpi);

    QPainter painter;
    if (!painter.begin(&writer)) {
        m_errorText = QStringLiteral("[PDF] Cannot start drawing the PDF file: ") + request.pdfPath;
        return false;
    }
    queueImages(pages);
    bool ok = true;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0 && !writer.newPage()) {
            ok = false;
            m_errorText = QStringLiteral("[PDF] Cannot start page %1 of the PDF file").arg(i + 1);
            break;
        }
        drawPage(painter, pages.at(i), i == 0);
    }
    if (m_jpgPages && pages.isEmpty())
        m_jpgPages->add(m_jpgPages->blankPage());
    m_images.clear();
    m_jpgImages.clear();
    if (!painter.end() && ok) {
        ok = false;
        m_errorText = QStringLiteral("[PDF] Cannot finish the PDF file: ") + request.pdfPath;
    }
    if (!ok)
        return false;
    // Searching and copying give back the characters drawn, not the stand-ins that share a glyph.
    bytes = PdfTextLayer::mend(bytes, PdfTextLayer::fontWrittenForm(FontFallback::cjkFamilies(languageID)));
    QString reason;
    // The report holds the patient's data: the user's alone, as the database and the exports are.
    if (!AtomicFile::write(request.pdfPath, bytes, &reason, AtomicFile::Access::OwnerOnly)) {
        m_errorText = QStringLiteral("[PDF] Cannot save the PDF file: ") + request.pdfPath + QStringLiteral(" (") +
                      reason + QLatin1Char(')');
        return false;
    }
    m_writtenPdf = request.pdfPath;
    return true;
}

void ReportDocument::queueImages(const QList<ReportPagePlan::Page> &pages)
{
    for (const ReportPagePlan::Page &page : pages) {
        if (page.kind == ReportPagePlan::Kind::Simulation ||
            (page.kind == ReportPagePlan::Kind::Results &&
             ReportPagePlan::resultsLayout(request.sections).visualAcuity >= 0))
            queueLetterImages();
        else if (page.kind == ReportPagePlan::Kind::Wavefront)
            queueWavefrontMaps(page.wavefrontOrdinal);
    }
}

void ReportDocument::drawPage(QPainter &painter, const ReportPagePlan::Page &page, bool first)
{
    // What the page starts from: the PDF painter carries it over from the page before.
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    const QFont font = painter.font();
    const int counter = pageCounter;
    drawPageContent(painter, page, first);
    if (m_jpgPages) {
        // The same drawers once more, onto the JPG page: what the PDF's page shows, without
        // reading the PDF back.
        QImage image = m_jpgPages->blankPage();
        {
            QPainter jpgPainter(&image);
            m_jpgPages->preparePainter(jpgPainter);
            jpgPainter.setPen(pen);
            jpgPainter.setBrush(brush);
            jpgPainter.setFont(font);
            const int next = pageCounter;
            pageCounter = counter;
            m_drawingJpgPage = true;
            drawPageContent(jpgPainter, page, first);
            m_drawingJpgPage = false;
            pageCounter = next;
        }
        m_jpgPages->add(std::move(image));
    }
}

void ReportDocument::queuePicture(const QString &key, const PictureMaker &make)
{
    m_images.add(key, [make] { return make(1.0); });
    if (m_jpgPages)
        m_jpgImages.add(key, [make, scale = m_jpgPages->pictureScale()] { return make(scale); });
}

QImage ReportDocument::pageImage(const QString &key, const PictureMaker &make)
{
    if (m_drawingJpgPage)
        return m_jpgImages.take(key, [&make, scale = m_jpgPages->pictureScale()] { return make(scale); });
    return m_images.take(key, [&make] { return make(1.0); });
}

void ReportDocument::drawPageContent(QPainter &painter, const ReportPagePlan::Page &page, bool first)
{
    drawPageHeader(painter, mm(19), mm(8), first);
    switch (page.kind) {
    case ReportPagePlan::Kind::Patient:
        drawBasicInfo(painter, mm(19), mm(42));
        drawAdditionalInfo(painter, mm(19), mm(87));
        drawOcularHealth(painter, mm(19), mm(173));
        drawAdditionalComments(painter, mm(19), mm(236));
        break;
    case ReportPagePlan::Kind::Results: {
        const ReportPagePlan::ResultsLayout layout = ReportPagePlan::resultsLayout(request.sections);
        if (layout.screeningSummary >= 0)
            drawScreeningSummaryBand(painter, mm(19), mm(layout.screeningSummary), false);
        if (layout.refraction >= 0)
            drawRefractionComparison(painter, mm(19), mm(layout.refraction));
        if (layout.keratometry >= 0)
            drawKeratometrySection(painter, mm(19), mm(layout.keratometry));
        if (layout.visualAcuity >= 0)
            drawVisualAcuitySimulation(painter, mm(19), mm(layout.visualAcuity));
        break;
    }
    case ReportPagePlan::Kind::Simulation:
        drawVisualAcuitySimulation(painter, mm(19), mm(ReportPagePlan::simulationOwnPageTop));
        break;
    case ReportPagePlan::Kind::Wavefront:
        drawWavefrontMapsPage(painter, mm(19), mm(42), page.wavefrontOrdinal);
        break;
    case ReportPagePlan::Kind::Zernike:
        drawZernikeCoefficientsPage(painter, mm(19), mm(42));
        break;
    case ReportPagePlan::Kind::Screening:
        drawScreeningDetailPage(painter, mm(19), mm(42));
        break;
    }
    drawPageFooter(painter, mm(18.3), mm(276));
}
