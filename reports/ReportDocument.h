#pragma once

#include "PdfReportMetaType.h"
#include "ReportImageQueue.h"
#include "ReportPagePlan.h"
#include "ReportRequest.h"
#include "ReportTextTable.h"
#include "ResultBoxContext.h"

#include <QFont>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

class QPainter;
class ReportJpgPages;
class ZvScreening;

// One patient report: the input of one request, drawn page by page into an A4 PDF (and
// optionally one JPG per page) on the report thread. Every length is in device units of the
// PDF writer (dotsPerMm per millimetre).
class ReportDocument : public QObject
{
    Q_OBJECT

public:
    ReportDocument();
    ~ReportDocument() override;

    // Outcome text of the last run: "" after success, else the failing step's message.
    QString errorText() const { return m_errorText; }
    // The documents the last run wrote and kept: the PDF ("" when none) and the JPG pages, in
    // page order. Files at the other paths are older and belong to no part of this report.
    QString writtenPdf() const { return m_writtenPdf; }
    QStringList writtenJpgs() const { return m_writtenJpgs; }

    // ---- conversions (also used on the generator thread)
    static QString logMarToDecimal(const QVariant &value);
    static QString logMarToSnellen(int numerator, const QVariant &value);
    static int ageInMonths(const QString &birthday);
    static QString reportText(const ReportTextTable::Texts &texts, const QString &textId,
                              const QString &fallback = QString());
    // Loads one table of the translation database through a connection of this document.
    ReportTextTable::Texts loadTextTable(const QString &languageCode, const QString &table) const;

    // ---- page furniture and patient page
    void drawPageHeader(QPainter &painter, qreal x, qreal y, bool withTitleBlock);
    void drawPageFooter(QPainter &painter, qreal x, qreal y);
    void drawBasicInfo(QPainter &painter, qreal x, qreal y);
    void drawAdditionalInfo(QPainter &painter, qreal x, qreal y);
    void drawOcularHealth(QPainter &painter, qreal x, qreal y);
    void drawAdditionalComments(QPainter &painter, qreal x, qreal y);

    // ---- sections of the results and later pages
    void drawScreeningSummaryBand(QPainter &painter, qreal x, qreal y, bool detailMode);
    void drawRefractionComparison(QPainter &painter, qreal x, qreal y);
    void drawKeratometrySection(QPainter &painter, qreal x, qreal y);
    void drawVisualAcuitySimulation(QPainter &painter, qreal x0, qreal y0);
    void drawWavefrontMapsPage(QPainter &painter, qreal x0, qreal y0, int pageNumber);
    void drawZernikeCoefficientsPage(QPainter &painter, qreal x0, qreal y0);
    void drawScreeningDetailPage(QPainter &painter, qreal x, qreal y);

    // ---- parts of the sections
    // One eye's results box (left eye unless rightEye), 60 mm high: refraction or keratometry rows.
    void drawExamResultsBox(QPainter &painter, qreal x, qreal y, qreal width, bool keratometry, bool rightEye);
    void drawWavefrontMapRow(QPainter &painter, qreal x, qreal y, int mapIndex);
    // eye 1: left eye; any other value: right eye.
    void drawZernikeChartsBlock(QPainter &painter, qreal x, qreal y, int eye);
    void drawLowOrderChart(QPainter &painter, const QRectF &rect, const QVariantMap &measurement);
    void drawHighOrderChart(QPainter &painter, const QRectF &rect, const QVariantMap &measurement);

    // ---- screening data of the report
    // Adds the derived screening keys to both measurement maps (run by setReportData).
    void computeScreeningMetrics();
    QVariantList categoryRiskFactors(const QString &category) const;
    QString categoryGuidelineName(const QString &category) const;
    QString categoryLabel(const QString &category) const;
    QString riskFactorLabel(const QString &riskFactorId) const;
    static QVariantMap riskFactorResult(const QVariantMap &evaluation, const QString &category,
                                        const QString &riskFactorId);

    // The header's boxes of the store's name and address and of the custom message, for a page
    // header drawn at (x, y).
    QRectF storeNameBox(qreal x, qreal y) const;
    QRectF storeAddressBox(qreal x, qreal y) const;
    QRectF customMessageBox(qreal x, qreal y) const;

    // ---- drawing primitives
    // The smallest text size the report prints.
    static constexpr qreal LegibleFloorPt = 6.0;
    // Draws `text` inside `rect` in the painter's font: at its size while the text fits one line,
    // smaller down to LegibleFloorPt, then wrapped (inside a word when it must) at the largest size
    // that fits; only text that fits in no way at the floor runs past the box. Returns the size
    // drawn; the painter's font is left as it was.
    static qreal drawFittedText(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QString &text);
    void drawCheckbox(QPainter &painter, const QRect &square, const QString &labelKey, bool checked);
    // Draws a picture; on a JPG page on whole pixels, as a PDF reader lays a picture: smoothed
    // edges would let a line under the picture's edge show through.
    void drawPicture(QPainter &painter, const QRectF &target, const QImage &image);
    void drawPicture(QPainter &painter, const QPointF &topLeft, const QImage &image);
    // Starts a results box: rows then run from its top with a 0.3 mm "#272727" pen.
    void beginResultBox(QPainter &painter, const QRectF &box, const QVariantMap &measurement);
    void drawResultRow(const QString &label, const QString &value1, const QString &value2, qreal height, bool rule,
                       bool foggingIcon);
    void drawPupilValueRow(const QString &labelKey, const QString &measurementKey);
    static QString formatSignedValue(const QVariantMap &map, const QString &key, const QString &unit,
                                     const QString &fallback);
    void drawPupilSizeBlock(const QVariantMap &map);
    const ResultBoxContext &resultBox() const { return box; }
    // A text of the request's patient record, by its key.
    QString patient(const char *key) const { return request.patientText(QLatin1String(key)); }
    // The patient's gender as the form shows it: a stored choice ("Male", "Female", "Other") in
    // the report's language, any other text as stored.
    QString genderText() const;

    // Device units of a length in millimetres, exact and truncated to whole units.
    qreal mm(double millimetres) const { return millimetres * dotsPerMm; }
    int mmInt(double millimetres) const { return static_cast<int>(millimetres * dotsPerMm); }

    // The resolution of the JPG pages.
    static constexpr int JpgDpi = 300;

    // ---- state shared by the drawers
    ReportTextTable::Texts detailedResultsTexts;
    ReportTextTable::Texts screeningTexts;
    // The form's texts, for the choices it stores by key.
    ReportTextTable::Texts patientRecordTexts;
    QFont reportFontExtraBold;
    QFont reportFontBold;
    double dotsPerMm = 1200.0 / 25.4;
    int pageCounter = 0;
    int pageTotal = 0;
    // Files the document reads; the local data folder's unless a caller points them elsewhere.
    QString textDatabasePath;
    QString storeLogoPath;
    QString detailedResultsDir;

    // ---- report input (setReportData)
    ReportRequest request;
    // The request's values in the form the pages draw them (notations applied, the subjective
    // refraction in place of the measured one when asked for).
    QVariantMap patientUncorrectedVA;
    QVariantMap autorrefractionOD, autorrefractionOS;
    QVariantList subjectiveRefractionOD, subjectiveRefractionOS, currentGlassesOD, currentGlassesOS;
    int vaNotation = 1;
    int cylinderNotation = 0;
    QString languageID;
    t_PdfReport configuration;
    bool needPDF = true;
    bool needJPG = false;

    // ---- derived input
    bool hasMeasurementOD = false, hasMeasurementOS = false;
    QString reportSoftwareVersion;
    int rxAgreementOD = -2, rxAgreementOS = -2;
    ZvScreening *reportScreening = nullptr;
    QVariantMap screeningResultOD, screeningResultOS;
    QMap<QString, QString> reportGuidelineName;    // by category
    QMap<QString, QVariantList> reportRiskFactors; // by category

signals:
    void pdfFinished(bool status);

public slots:
    // needPDF, needJPG: the documents to write (a PDF or pages the DICOM file embeds included).
    void setReportData(const ReportRequest &request, QString languageID, t_PdfReport configuration, bool needPDF,
                       bool needJPG);

private slots:
    void doReportPdf();

private:
    void applySubjectiveRefraction(QVariantMap &measurement, const QVariantList &subjective);
    bool writePdf();
    // Draws a page into the PDF and, when JPG pages are wanted, onto its JPG page.
    void drawPage(QPainter &painter, const ReportPagePlan::Page &page, bool first);
    void drawPageContent(QPainter &painter, const ReportPagePlan::Page &page, bool first);
    QStringList jpgOutputPaths() const;
    void finish(bool ok, const QString &error);
    void releaseScreening();
    void drawRowText(QPainter &painter, qreal x, qreal top, const QString &labelKey, const QString &value);
    void drawAdvancedHeading(QPainter &painter, qreal x0, qreal y0);
    // The first of the three wavefront maps (1..6) a wavefront page draws, 0 for none.
    int firstWavefrontMap(int pageNumber) const;
    QString wavefrontMapPath(int mapIndex) const;
    // The pictures the pages will draw, queued in drawing order (see ReportImageQueue).
    void queueImages(const QList<ReportPagePlan::Page> &pages);
    void queueWavefrontMaps(int pageNumber);
    void queueLetterImages();
    // A picture made at `scale` times its size in the PDF (device units to pixels).
    using PictureMaker = std::function<QImage(double scale)>;
    // Queues a picture the pages will draw: for the PDF and, when there are JPG pages, at their
    // resolution for them (what a reader shows of the PDF's copy, without its detour through a
    // picture four times as large).
    void queuePicture(const QString &key, const PictureMaker &make);
    // The picture of key for the page being drawn, for the PDF or for the JPG page.
    QImage pageImage(const QString &key, const PictureMaker &make);
    static QImage wavefrontMapImage(const QString &path, int heightPixels);
    static QImage letterImage(const QString &path, int slotPixels);
    void drawChart(QPainter &painter, const QRectF &rect, const QVariantMap &measurement, bool highOrder);
    void evaluateScreening();
    // The report fonts' families: Libre Franklin, then the CJK fonts in the order of the language.
    void setFontFallback(const QString &languageCode);

    ResultBoxContext box;
    ReportImageQueue m_images;
    ReportImageQueue m_jpgImages;
    bool m_drawingJpgPage = false;
    // The JPG pages being drawn and encoded with the PDF, when they are wanted; the PDF's pages.
    std::unique_ptr<ReportJpgPages> m_jpgPages;
    int m_pdfPageCount = 0;
    // The header's and the footer's logos, made once a document.
    QImage m_storeLogo;
    bool m_storeLogoRead = false;
    QImage m_makerLogo;
    QString m_errorText;
    QString m_writtenPdf;
    QStringList m_writtenJpgs;
};
