/*
 * Runs a report on a thread of its own and brings the outcome back. The input is stored first;
 * starting the report then builds a document object, moves it to a new thread and starts that
 * thread. On completion the results are copied under a mutex in the document's thread, while the
 * relayed signal and the clean-up are queued to this object's thread. Opening the PDF goes through
 * a replaceable function shared by all instances.
 */
#include "PdfGenerator.h"
#include "LogCategories.h"

#include "ReportDocument.h"
#include "ZvScreening.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QMutexLocker>
#include <QThread>

namespace {

QMutex &openerMutex()
{
    static QMutex mutex;
    return mutex;
}

// Callers hold openerMutex() while they use the returned reference.
PdfGenerator::UrlOpener &urlOpener()
{
    static PdfGenerator::UrlOpener opener = [](const QUrl &url) {
        // The desktop services belong to the GUI thread.
        QMetaObject::invokeMethod(
            qApp, [url]() { QDesktopServices::openUrl(url); }, Qt::QueuedConnection);
    };
    return opener;
}

const int metaTypesRegistered = [] {
    qRegisterMetaType<t_PdfReport>("t_PdfReport");
    return 0;
}();

} // namespace

PdfGenerator::PdfGenerator(QString pdfReportDir, t_PdfReport configuration)
    : m_pdfReportDir(std::move(pdfReportDir))
    , m_configuration(std::move(configuration))
{
    qRegisterMetaType<t_PdfReport>("t_PdfReport");
}

PdfGenerator::~PdfGenerator()
{
    deleteReportObj();
}

QString PdfGenerator::errorText() const
{
    QMutexLocker lock(&m_errorMutex);
    return m_errorText;
}

QString PdfGenerator::writtenPdf() const
{
    QMutexLocker lock(&m_errorMutex);
    return m_writtenPdf;
}

QStringList PdfGenerator::writtenJpgs() const
{
    QMutexLocker lock(&m_errorMutex);
    return m_writtenJpgs;
}

void PdfGenerator::setUrlOpener(UrlOpener opener)
{
    QMutexLocker lock(&openerMutex());
    urlOpener() = std::move(opener);
}

void PdfGenerator::setReportData(const ReportRequest &request, QString languageID, bool needPDF, bool needJPG)
{
    m_input = Input{request, languageID, needPDF, needJPG};
}

void PdfGenerator::createReport()
{
    m_document = new ReportDocument();
    m_documentThread = new QThread();
    m_document->moveToThread(m_documentThread);
    // The document's own screening engine has no parent; it is released on the report thread.
    if (m_document->reportScreening)
        m_document->reportScreening->moveToThread(m_documentThread);

    ReportDocument *document = m_document;
    // Runs in the document's thread inside the emission, before the relay is queued, so the
    // failure text and the files written are in place when the receivers of pdfFinished look.
    connect(
        document, &ReportDocument::pdfFinished, document,
        [this, document]() {
            QMutexLocker lock(&m_errorMutex);
            m_errorText = document->errorText();
            m_writtenPdf = document->writtenPdf();
            m_writtenJpgs = document->writtenJpgs();
        },
        Qt::DirectConnection);
    connect(m_documentThread, SIGNAL(started()), document, SLOT(doReportPdf()));
    // Connected ahead of deleteReportObj, so receivers that the relay calls directly run before
    // the document is destroyed.
    connect(document, SIGNAL(pdfFinished(bool)), this, SIGNAL(pdfFinished(bool)));
    connect(document, SIGNAL(pdfFinished(bool)), this, SLOT(deleteReportObj()));
    // The QThread object belongs to the thread that created it; a queued quit would wait for that
    // thread's event loop, a direct one does not.
    connect(document, SIGNAL(pdfFinished(bool)), m_documentThread, SLOT(quit()), Qt::DirectConnection);

    const Input &in = m_input;
    // A plain call is possible because the document's thread has not started yet; the input must
    // be in place before started() triggers doReportPdf.
    document->setReportData(in.request, in.languageID, m_configuration, in.needPDF, in.needJPG);
    m_documentThread->start(QThread::InheritPriority);
}

// Reached from the completion signal and from the destructor; once the pointers are null a further
// call does nothing. wait() blocks the caller until the report's thread has ended.
void PdfGenerator::deleteReportObj()
{
    if (!m_document)
        return;
    // The document is destroyed only once its thread no longer runs it.
    if (m_documentThread) {
        m_documentThread->quit();
        m_documentThread->wait();
    }
    delete m_document;
    m_document = nullptr;
    delete m_documentThread;
    m_documentThread = nullptr;
}

void PdfGenerator::pdfViewer(bool status)
{
    if (!status) {
        qCWarning(lcReports) << "Error creating PDF";
        return;
    }
    // The opener is copied under the lock and called without it, so one that itself calls
    // setUrlOpener does not deadlock. An empty opener opens nothing.
    UrlOpener opener;
    {
        QMutexLocker lock(&openerMutex());
        opener = urlOpener();
    }
    if (opener)
        opener(QUrl::fromLocalFile(m_input.request.pdfPath));
}
