#pragma once

#include "LogCategories.h"
#include "reports/ReportJob.h"
#include "settings/AppSettings.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class PdfGenerator;
class QThread;

// The report half of the controller: the two eyes' report images, then the PDF generator,
// then the hand-over to the DICOM step. One report at a time.
class ReportController : public QObject
{
    Q_OBJECT

public:
    // Creates the result-imaging worker of one eye's report images: a QObject with the slots
    // setDetailedValuesPDF(QVariantMap,QVariantList,QVariantList,int) and
    // generateImagesFromPrescription() and the signal allImagesSaved().
    using ImageJobFactory = std::function<QObject *(const QString &detailedResultsDir)>;

    ReportController(QString appDataDir, std::function<t_PdfReport()> configuration,
                     std::function<QString()> languageCode, QObject *parent = nullptr);
    ~ReportController() override;

    void setImageJobFactory(ImageJobFactory factory) { m_imageJobFactory = std::move(factory); }
    void setVerboseLogging(bool on) { verboseLogging = on; }

    // The job id, or 0 when refused because another report is still being made.
    int generatePdfReport(ReportRequest request);

    // The report's copy of the store logo, from a path or a file URL; "" removes it. True when the
    // copy is in place (or, for "", when none remains); a failed copy leaves the old one.
    bool copyStoreLogoToLocalFolder(QString sourcePath);

    const ReportJob &request() const { return m_request; }
    // A report is in progress: its images, its PDF and JPG pages, or its DICOM file.
    bool busy() const;

    // The DICOM step of the current job is over: ends the job with the outcome of all its steps.
    void finishDicomStep(bool success, const QString &message);

    // The number of pages the report of these sections and measurements has.
    static int pageCount(const ReportPagePlan::Flags &sections, const QVariantMap &selectedOD,
                         const QVariantMap &selectedOS);

    // The report images of one eye, as the imaging jobs name them.
    static QStringList reportImageNames(const QString &eye);

signals:
    void pdfReportStart();
    // Once per accepted job, after its last requested output (the DICOM file when asked for).
    void pdfReportFinished(int jobId, bool ok, QString error);
    // The PDF step is over and a DICOM file was asked for: the DICOM step takes over.
    void dicomStepRequested(bool pdfSuccess);

public slots:
    // The steps of the report chain; MainController's slots of the same names forward here.
    void ODDetailedResultFinished();
    void OSDetailedResultFinished();
    void bothEyesDetailedResultFinished();
    void deleteDetailedResultsCtlOD();
    void deleteDetailedResultsCtlOS();
    void deleteGeneratePdfReportCtl();
    void onPdfGenerationCompleted(bool success);

private slots:
    void onGeneratorFinished(bool status);

private:
    QObject *startImageJob(const QVariantMap &measurement, const QVariantList &subjective, const QVariantList &glasses,
                           int eye, QThread **thread, const char *finishedSlot);
    void removeReportImages();
    void startGeneratorThread();

    QString appDataDir;
    QString detailedResultsDir;
    QString pdfReportDir;
    std::function<t_PdfReport()> m_configuration;
    std::function<QString()> m_languageCode;
    ImageJobFactory m_imageJobFactory;
    bool verboseLogging = lcReports().isDebugEnabled();

    QObject *detailedResultsCtlOD = nullptr;
    QThread *detailedResultsThreadOD = nullptr;
    QObject *detailedResultsCtlOS = nullptr;
    QThread *detailedResultsThreadOS = nullptr;
    bool imagesDoneOD = false;
    bool imagesDoneOS = false;

    PdfGenerator *pdfGenerator = nullptr;
    QThread *pdfGeneratorThread = nullptr;
    int m_currentJobId = 0;
    bool m_awaitingDicom = false;
    int m_lastJobId = 0;
    ReportJob m_request;
};
