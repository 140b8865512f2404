#pragma once

#include "PdfReportMetaType.h"
#include "ReportRequest.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class QThread;
class ReportDocument;

// The job behind one patient report: hands the input to a ReportDocument on a thread of its
// own, relays its completion and, when asked, opens the finished PDF.
class PdfGenerator : public QObject
{
    Q_OBJECT

public:
    PdfGenerator(QString pdfReportDir, t_PdfReport configuration);
    ~PdfGenerator() override;

    // The failing step's message of the finished report, "" after success.
    QString errorText() const;
    // The documents the finished report wrote in its run: the PDF ("" when none is kept) and
    // the JPG pages in page order. Whatever else lies at the report's paths is older.
    QString writtenPdf() const;
    QStringList writtenJpgs() const;

    // How finished PDFs are opened; the desktop's URL handler unless replaced (tests do).
    using UrlOpener = std::function<void(const QUrl &)>;
    static void setUrlOpener(UrlOpener opener);

signals:
    void pdfFinished(bool status);

public slots:
    // languageID: the texts' language; needPDF, needJPG: the documents to write.
    void setReportData(const ReportRequest &request, QString languageID, bool needPDF, bool needJPG);

private slots:
    void deleteReportObj();
    void createReport();
    void pdfViewer(bool status);

private:
    struct Input
    {
        ReportRequest request;
        QString languageID;
        bool needPDF = true;
        bool needJPG = false;
    };

    QString m_pdfReportDir;
    t_PdfReport m_configuration;
    Input m_input;
    ReportDocument *m_document = nullptr;
    QThread *m_documentThread = nullptr;
    mutable QMutex m_errorMutex; // guards the outcome below, set on the document's thread
    QString m_errorText;
    QString m_writtenPdf;
    QStringList m_writtenJpgs;
};
