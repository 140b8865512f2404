/*
 * Connects Qt callers to the DICOM writer: the request map is converted, written on the calling
 * thread, and the outcome goes out both as a signal and as the return value. The writer returns
 * only a bool, so the cause of a failure travels through the log callback into a thread-local
 * string that is cleared before the write and read after it.
 */
#include "ZvDicomWrapper.h"
#include "LogCategories.h"

#include "DicomDictionary.h"
#include "DicomInput.h"
#include "DicomLogger.h"
#include "DicomWriter.h"

#include <QDebug>

namespace {

// The last error the writer logged on this thread: the cause a failed file is said with.
thread_local QString t_lastError;

void forwardToQtLog(LogLevel level, const std::string &message)
{
    const QString text = QString::fromStdString(message);
    if (level == LogLevel::Error) {
        t_lastError = text;
        // Drops the eight characters of the tag, because generateDicom puts its own in front.
        if (t_lastError.startsWith(QLatin1String("[ERROR] ")))
            t_lastError.remove(0, 8);
    }
    if (level == LogLevel::Warn || level == LogLevel::Error)
        qCWarning(lcDicom) << "[DICOM]" << text;
    else
        qCDebug(lcDicom) << "[DICOM]" << text;
}

} // namespace

ZvDicomWrapper::ZvDicomWrapper(QObject *parent)
    : QObject(parent)
{
    // A static initialiser runs once per process, even with several threads, so later wrappers do
    // not install the callback again.
    static const bool callbackInstalled = [] {
        DicomLogger::instance().setCallback(forwardToQtLog);
        return true;
    }();
    Q_UNUSED(callbackInstalled)
}

bool ZvDicomWrapper::generateDicom(QString outputPath, QVariantMap data)
{
    // Loaded on the first DICOM file, on the DICOM thread, not while the application starts.
    static const bool dictionaryLoaded = loadDataDictionary();
    Q_UNUSED(dictionaryLoaded)
    const DicomInput input = convertInputMap(data);
    const ProgressCallback progress = [this](int percentage, const std::string &stage, bool log) {
        const QString text = QString::fromStdString(stage);
        emit progressChanged(percentage, text);
        if (log)
            qCDebug(lcDicom) << "Progress:" << percentage << "%" << text;
    };
    // Otherwise an error from an earlier request on this thread would be named as the cause of
    // this one.
    t_lastError.clear();
    const bool ok = writeDicomFile(outputPath.toStdString(), input, progress);
    QString failure = QStringLiteral("[ERROR] There was an error trying to generate DICOM");
    if (!t_lastError.isEmpty())
        failure += QStringLiteral(": ") + t_lastError;
    emit dicomCreated(ok, ok ? QStringLiteral("DICOM generated successfully: ") + outputPath : failure);
    return ok;
}
