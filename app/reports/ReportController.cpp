/*
 * Runs a report as a chain of steps: image jobs for the two eyes in parallel threads when a
 * section needs them, then the PDF generator in its own thread, then a DICOM step if one was asked
 * for. generatePdfReport sets the chain up and signals drive it from there. The worker pointers
 * and m_awaitingDicom mark a report as in progress, and m_request carries the request and the PDF
 * step's outcome to the end. The finished slots run on the controller's thread, so this state has
 * no lock. Copying the store logo is separate from the chain.
 */
#include "reports/ReportController.h"
#include "LogCategories.h"

#include "AtomicFile.h"

#include "PdfGenerator.h"
#include "ReportPagePlan.h"
#include "ReportValues.h"
#include "device/SupportArchive.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// Stands in for the result-imaging worker until one is plugged in: it writes no images
// (the report then shows blank areas) and reports at once.
class NoReportImagesJob : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

public slots:
    void setDetailedValuesPDF(QVariantMap, QVariantList, QVariantList, int) {}
    void generateImagesFromPrescription() { emit allImagesSaved(); }

signals:
    void allImagesSaved();
};

// Ends the event loop and waits for it before deleting the worker, since an object that lives in
// another thread may be deleted only once that thread has stopped. The caller blocks until the
// slot under way returns. Both pointers are nulled through the references, which busy() and the
// null checks rely on for the eyes' jobs.
void stopAndDelete(QObject *&worker, QThread *&thread)
{
    if (thread) {
        thread->quit();
        thread->wait();
    }
    delete worker;
    worker = nullptr;
    delete thread;
    thread = nullptr;
}

} // namespace

ReportController::ReportController(QString appDataDir, std::function<t_PdfReport()> configuration,
                                   std::function<QString()> languageCode, QObject *parent)
    : QObject(parent)
    , appDataDir(std::move(appDataDir))
    , m_configuration(std::move(configuration))
    , m_languageCode(std::move(languageCode))
{
    // this-> is needed: the parameter of the same name has already been moved from.
    detailedResultsDir = this->appDataDir + QStringLiteral("/detailedResults/");
    pdfReportDir = this->appDataDir + QStringLiteral("/pdfReport/");
    qRegisterMetaType<t_PdfReport>("t_PdfReport");
    connect(this, &ReportController::pdfReportStart, this, &ReportController::startGeneratorThread);
}

ReportController::~ReportController()
{
    stopAndDelete(detailedResultsCtlOD, detailedResultsThreadOD);
    stopAndDelete(detailedResultsCtlOS, detailedResultsThreadOS);
    if (pdfGeneratorThread) {
        // A report that is still being drawn is let finish; its generator goes with it.
        pdfGeneratorThread->wait();
    }
    QObject *generator = pdfGenerator;
    pdfGenerator = nullptr;
    stopAndDelete(generator, pdfGeneratorThread);
}

// The generator is created before the image jobs start, so its pointer covers the image phase too.
// m_awaitingDicom covers the stretch from the generator's deletion until finishDicomStep.
bool ReportController::busy() const
{
    return detailedResultsCtlOD || detailedResultsCtlOS || pdfGenerator || m_awaitingDicom;
}

// The length of the page plan. The plan takes the OS answer before the OD one, the reverse of this
// method's own parameters.
int ReportController::pageCount(const ReportPagePlan::Flags &sections, const QVariantMap &selectedOD,
                                const QVariantMap &selectedOS)
{
    return static_cast<int>(ReportPagePlan::pages(sections, ReportValues::hasAberrometry(selectedOS),
                                                  ReportValues::hasAberrometry(selectedOD))
                                .size());
}

// removeReportImages deletes by this list, so an image missing from it would stay on disk into the
// next report.
QStringList ReportController::reportImageNames(const QString &eye)
{
    return {QStringLiteral("LetterConvUncorrected") + eye + QStringLiteral(".png"),
            QStringLiteral("LetterConvCurrentGlasses") + eye + QStringLiteral(".png"),
            QStringLiteral("LetterConvSubjectiveRefraction") + eye + QStringLiteral(".png"),
            QStringLiteral("LetterConvAutorrefraction") + eye + QStringLiteral(".png"),
            QStringLiteral("wavefrontMap_LOAHOA_") + eye + QStringLiteral(".png"),
            QStringLiteral("wavefrontMap_LOA_") + eye + QStringLiteral(".png"),
            QStringLiteral("wavefrontMap_HOA_") + eye + QStringLiteral(".png")};
}

int ReportController::generatePdfReport(ReportRequest r)
{
    // One report at a time: a request during another's images or PDF would mix their images
    // and state, so it is refused before it changes anything.
    if (detailedResultsCtlOD) {
        if (verboseLogging)
            qCWarning(lcReports) << "[ReportController] Cannot call detailedResulsCtlOD, as it is already running";
        return 0;
    }
    if (detailedResultsCtlOS) {
        if (verboseLogging)
            qCWarning(lcReports) << "[ReportController] Cannot call detailedResulsCtlOS, as it is already running";
        return 0;
    }
    if (pdfGenerator || m_awaitingDicom) {
        if (verboseLogging)
            qCWarning(lcReports) << "[ReportController] Pdf Generator not possible";
        return 0;
    }

    // Documents the user did not ask for but the DICOM file or the JPG pages are made from go to
    // the job's own folder, never beside a file the user chose.
    // The DICOM contents choice means nothing without a DICOM file (the wizard keeps it when
    // DICOM is unticked again).
    r.dicomWithPDF = r.needDicom && r.dicomWithPDF;
    r.dicomWithJPG = r.needDicom && r.dicomWithJPG;
    // JPG pages need a PDF file even when the PDF itself was not asked for: with needJPG alone
    // both flags are true, and an empty pdfPath is filled in below.
    const bool needsPdfFile = r.needPDF || r.needJPG || r.dicomWithPDF || r.dicomWithJPG;
    const bool needsJpgFiles = r.needJPG || r.dicomWithJPG;
    if ((!r.needPDF && needsPdfFile && r.pdfPath.isEmpty()) || (!r.needJPG && needsJpgFiles && r.jpgPaths.isEmpty())) {
        QDir().mkpath(pdfReportDir);
        // completeBaseName cuts at the last dot only, so exam.01.dcm gives the base exam.01. With
        // three pages the JPG paths then end in exam.01_page_1.jpg to exam.01_page_3.jpg.
        QString base = QFileInfo(r.dicomPath).completeBaseName();
        if (base.isEmpty())
            base = QStringLiteral("report");
        if (!r.needPDF && needsPdfFile && r.pdfPath.isEmpty())
            r.pdfPath = pdfReportDir + base + QStringLiteral(".pdf");
        if (!r.needJPG && needsJpgFiles && r.jpgPaths.isEmpty()) {
            const int pages = pageCount(r.sections, r.selectedOD, r.selectedOS);
            for (int page = 1; page <= pages; ++page)
                r.jpgPaths << pdfReportDir + base + QStringLiteral("_page_%1.jpg").arg(page);
        }
    }

    // A fresh job clears the previous report's outcome; the assignment through the base class then
    // fills only the request part.
    m_request = ReportJob();
    static_cast<ReportRequest &>(m_request) = r;
    const t_PdfReport settings = m_configuration ? m_configuration() : t_PdfReport();
    m_request.storeName = settings.storeName;
    m_request.storeAddress = settings.storeAddress;
    // Counted up before use, so the first job is 1 and 0 stays free to mean refused.
    m_currentJobId = ++m_lastJobId;

    // The visual-acuity and the wavefront pages both read the eyes' images.
    const bool needsImages = r.sections.visualAcuity || r.sections.wavefrontMaps;

    pdfGenerator = new PdfGenerator(pdfReportDir, settings);
    pdfGeneratorThread = new QThread();
    pdfGenerator->moveToThread(pdfGeneratorThread);
    connect(pdfGeneratorThread, SIGNAL(started()), pdfGenerator, SLOT(createReport()));
    if (r.needPDF)
        connect(pdfGenerator, SIGNAL(pdfFinished(bool)), pdfGenerator, SLOT(pdfViewer(bool)));
    connect(pdfGenerator, SIGNAL(pdfFinished(bool)), this, SLOT(onGeneratorFinished(bool)));
    // Direct, because the QThread object belongs to the controller's thread: a queued quit() would
    // need that thread's event loop, which the destructor blocks in wait(), and neither would end.
    connect(pdfGenerator, SIGNAL(pdfFinished(bool)), pdfGeneratorThread, SLOT(quit()), Qt::DirectConnection);
    // Called straight from this thread, which needs no lock because the generator's thread has not
    // started yet. The two flags name the documents wanted, not files made on the way: needJPG
    // alone passes false and true.
    pdfGenerator->setReportData(r, m_languageCode ? m_languageCode() : QString(), r.needPDF || r.dicomWithPDF,
                                r.needJPG || r.dicomWithJPG);

    if (!needsImages) {
        startGeneratorThread();
        return m_currentJobId;
    }

    // Cleared before either job starts. The finished slots are queued to this thread, so even a
    // job that ends at once is handled only after both job pointers are stored.
    imagesDoneOD = false;
    imagesDoneOS = false;
    // A failed job leaves blanks, never an earlier report's images.
    removeReportImages();
    const QString subjective = QStringLiteral("subjectiveRefraction");
    const QString glasses = QStringLiteral("currentGlasses");
    detailedResultsCtlOD = startImageJob(r.selectedOD, r.prescriptionColumn(subjective, QStringLiteral("OD")),
                                         r.prescriptionColumn(glasses, QStringLiteral("OD")), 1,
                                         &detailedResultsThreadOD, SLOT(ODDetailedResultFinished()));
    detailedResultsCtlOS = startImageJob(r.selectedOS, r.prescriptionColumn(subjective, QStringLiteral("OS")),
                                         r.prescriptionColumn(glasses, QStringLiteral("OS")), 2,
                                         &detailedResultsThreadOS, SLOT(OSDetailedResultFinished()));
    return m_currentJobId;
}

// Connects by name, so a job from the factory needs no shared base class, but a misspelt slot or
// signal shows only at run time. With no factory, or a null answer from it, NoReportImagesJob is
// used.
QObject *ReportController::startImageJob(const QVariantMap &measurement, const QVariantList &subjective,
                                         const QVariantList &glasses, int eye, QThread **thread,
                                         const char *finishedSlot)
{
    QObject *job = m_imageJobFactory ? m_imageJobFactory(detailedResultsDir) : nullptr;
    if (!job)
        job = new NoReportImagesJob();
    *thread = new QThread();
    job->moveToThread(*thread);
    connect(*thread, SIGNAL(started()), job, SLOT(generateImagesFromPrescription()));
    connect(job, SIGNAL(allImagesSaved()), *thread, SLOT(quit()), Qt::DirectConnection);
    connect(job, SIGNAL(allImagesSaved()), this, finishedSlot);
    // Filled by a direct call before the thread starts, so generateImagesFromPrescription, which
    // runs on started(), finds its data in place. The argument types must match the slot's
    // signature or the call is not made.
    QMetaObject::invokeMethod(job, "setDetailedValuesPDF", Qt::DirectConnection, Q_ARG(QVariantMap, measurement),
                              Q_ARG(QVariantList, subjective), Q_ARG(QVariantList, glasses), Q_ARG(int, eye));
    (*thread)->start(QThread::InheritPriority);
    return job;
}

void ReportController::removeReportImages()
{
    // Only the listed names go; the store logo copied into the same folder stays.
    for (const QString eye : {QStringLiteral("OD"), QStringLiteral("OS")}) {
        for (const QString &name : reportImageNames(eye))
            QFile::remove(detailedResultsDir + name);
    }
}

void ReportController::startGeneratorThread()
{
    // QThread can start a finished thread again, and started() would then call createReport a
    // second time. The isFinished() test prevents that between the thread's end and its deletion.
    if (pdfGeneratorThread && !pdfGeneratorThread->isRunning() && !pdfGeneratorThread->isFinished())
        pdfGeneratorThread->start(QThread::InheritPriority);
}

void ReportController::ODDetailedResultFinished()
{
    imagesDoneOD = true;
    if (verboseLogging)
        qCDebug(lcReports) << "Checking if both eyes saved";
    bothEyesDetailedResultFinished();
    deleteDetailedResultsCtlOD();
}

void ReportController::OSDetailedResultFinished()
{
    imagesDoneOS = true;
    if (verboseLogging)
        qCDebug(lcReports) << "Checking if both eyes saved";
    bothEyesDetailedResultFinished();
    deleteDetailedResultsCtlOS();
}

// The first eye to finish leaves the other flag false and nothing happens; the second one starts
// the generator. Clearing the flags before the signal keeps a repeated call from sending it again.
void ReportController::bothEyesDetailedResultFinished()
{
    if (imagesDoneOD && imagesDoneOS) {
        imagesDoneOD = false;
        imagesDoneOS = false;
        emit pdfReportStart();
    }
}

void ReportController::deleteDetailedResultsCtlOD()
{
    if (!detailedResultsCtlOD)
        return;
    if (verboseLogging)
        qCDebug(lcReports) << "[ReportController] Deleting deleteDetailedResultsCtlOD";
    stopAndDelete(detailedResultsCtlOD, detailedResultsThreadOD);
}

void ReportController::deleteDetailedResultsCtlOS()
{
    if (!detailedResultsCtlOS)
        return;
    if (verboseLogging)
        qCDebug(lcReports) << "[ReportController] Deleting deleteDetailedResultsCtlOS";
    stopAndDelete(detailedResultsCtlOS, detailedResultsThreadOS);
}

void ReportController::onGeneratorFinished(bool status)
{
    const int jobId = m_currentJobId;
    QString error = status ? QString() : (pdfGenerator ? pdfGenerator->errorText() : QString());
    m_request.documentsWritten = status;
    m_request.writtenPdfPath = pdfGenerator ? pdfGenerator->writtenPdf() : QString();
    m_request.writtenJpgPaths = pdfGenerator ? pdfGenerator->writtenJpgs() : QStringList();
    // A PDF of this run that replaced the earlier file is said, beside what failed after it.
    if (!status && m_request.needPDF && !m_request.writtenPdfPath.isEmpty())
        error = QStringLiteral("[PDF] PDF file saved: %1\n%2").arg(m_request.writtenPdfPath, error);
    m_request.documentError = error;
    // Deleted before the signal, so busy() is already false when pdfReportFinished is sent and a
    // slot may ask for the next report at once.
    deleteGeneratePdfReportCtl();
    if (!m_request.needDicom) {
        emit pdfReportFinished(jobId, status, error);
        return;
    }
    // Set before the step is announced: onPdfGenerationCompleted sends the request only with it,
    // and finishDicomStep would ignore an answer given within the signal. A failed PDF step goes
    // on to DICOM as well, with status false.
    m_awaitingDicom = true;
    onPdfGenerationCompleted(status);
}

// Joins the results of the PDF and DICOM steps into one message and ends the job. A call outside
// the DICOM step, or a second one, is ignored, so a job does not end twice.
void ReportController::finishDicomStep(bool success, const QString &message)
{
    if (!m_awaitingDicom)
        return;
    m_awaitingDicom = false;
    m_request.needDicom = false;
    const bool ok = m_request.documentsWritten && success;
    // Every line has a fixed tagged form: the interface translates the ones it knows.
    const QString notWritten = QStringLiteral("[DICOM] The DICOM file could not be written");
    QString cause = message;
    // The PDF step's lines come first already; the DICOM line need not repeat them.
    const QString repeated = QStringLiteral(": ") + m_request.documentError;
    // With the documentError "[PDF] disk full", the message "[DICOM] No pages: [PDF] disk full" is
    // cut to "[DICOM] No pages".
    if (!m_request.documentError.isEmpty() && cause.endsWith(repeated))
        cause.chop(repeated.size());
    // No cause gives the fixed line, a line already tagged [DICOM] stays as it is, and a bare
    // "disk full" becomes "[DICOM] The DICOM file could not be written: disk full".
    const QString dicomError = cause.isEmpty()                              ? notWritten
                               : cause.startsWith(QLatin1String("[DICOM]")) ? cause
                                                                            : notWritten + QStringLiteral(": ") + cause;
    QString error;
    if (!m_request.documentsWritten) {
        // Both halves: what the PDF step left, and whether the DICOM file came of it.
        error = m_request.documentError + QLatin1Char('\n') +
                (success ? QStringLiteral("[DICOM] DICOM file saved") : dicomError);
    } else if (!success) {
        // The files the user asked for are on disk beside the DICOM file that failed.
        QStringList lines;
        if (m_request.needPDF && !m_request.writtenPdfPath.isEmpty())
            lines << QStringLiteral("[PDF] PDF file saved: ") + m_request.writtenPdfPath;
        // Both marks take the same count, as in 3 of 3: this branch runs only when the PDF step
        // reported full success.
        if (m_request.needJPG && !m_request.writtenJpgPaths.isEmpty())
            lines << QStringLiteral("[PDF] JPG pages saved: %1 of %1").arg(m_request.writtenJpgPaths.size());
        lines << dicomError;
        error = lines.join(QLatin1Char('\n'));
    }
    emit pdfReportFinished(m_currentJobId, ok, error);
}

void ReportController::deleteGeneratePdfReportCtl()
{
    if (!pdfGenerator)
        return;
    QObject *generator = pdfGenerator;
    pdfGenerator = nullptr;
    stopAndDelete(generator, pdfGeneratorThread);
}

// With no job waiting for DICOM this sends nothing, so a stray call to the public slot does not
// start the step.
void ReportController::onPdfGenerationCompleted(bool success)
{
    if (verboseLogging)
        qCDebug(lcReports) << "[ReportController] PDF completed:" << success;
    if (m_awaitingDicom && m_request.needDicom)
        emit dicomStepRequested(success);
}

bool ReportController::copyStoreLogoToLocalFolder(QString sourcePath)
{
    const QString destination = appDataDir + QStringLiteral("/detailedResults/storeLogo.png");
    const QString sourceFile = SupportArchive::resolveUserSelectedPath(sourcePath);
    if (sourceFile.isEmpty()) {
        // Removing the logo: done when no copy remains.
        if (QFile::exists(destination) && !QFile::remove(destination)) {
            if (verboseLogging)
                qCWarning(lcReports) << "Failed to remove existing destination file:" << destination;
            return false;
        }
        return true;
    }
    // The current logo stays until a complete copy of a readable source replaces it.
    const QFileInfo source(sourceFile);
    if (!source.isFile()) {
        if (verboseLogging)
            qCWarning(lcReports) << "[ReportController] The source file does not exist:" << sourceFile;
        return false;
    }
    // Choosing the copied logo again keeps it as it is.
    const QFileInfo target(destination);
    // Canonical paths resolve links and dots, so another spelling of the same file is recognised.
    // They are empty for a missing file, hence the exists() test first.
    if (target.exists() && source.canonicalFilePath() == target.canonicalFilePath())
        return true;
    QFile in(sourceFile);
    if (!in.open(QIODevice::ReadOnly)) {
        if (verboseLogging)
            qCWarning(lcReports) << "Error copying file:" << in.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    // readAll() returns what it got before an error and gives no sign of one; without this check a
    // cut-short logo would replace the current one.
    if (in.error() != QFileDevice::NoError) {
        if (verboseLogging)
            qCWarning(lcReports) << "Error copying file:" << in.errorString();
        return false;
    }
    // A temporary file beside the logo, renamed over it once written.
    QDir().mkpath(target.absolutePath());
    QString reason;
    if (!AtomicFile::write(destination, bytes, &reason)) {
        if (verboseLogging)
            qCWarning(lcReports) << "Error copying file:" << reason;
        return false;
    }
    if (verboseLogging)
        qCDebug(lcReports) << "File successfully copied to:" << destination;
    return true;
}

#include "ReportController.moc"
