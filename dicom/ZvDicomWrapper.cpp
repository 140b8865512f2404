#include "ZvDicomWrapper.h"
#include "LogCategories.h"

#include "DicomDictionary.h"
#include "DicomInput.h"
#include "DicomLogger.h"
#include "DicomWriter.h"

#include <QDebug>

namespace {

void forwardToQtLog(LogLevel level, const std::string &message)
{
    const QString text = QString::fromStdString(message);
    if (level == LogLevel::Warn || level == LogLevel::Error)
        qCWarning(lcDicom) << "[DICOM]" << text;
    else
        qCDebug(lcDicom) << "[DICOM]" << text;
}

} // namespace

ZvDicomWrapper::ZvDicomWrapper(QObject *parent)
    : QObject(parent)
{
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
    const bool ok = writeDicomFile(outputPath.toStdString(), input, progress);
    emit dicomCreated(ok, ok ? QStringLiteral("DICOM generated successfully: ") + outputPath
                             : QStringLiteral("[ERROR] There was an error trying to generate DICOM"));
    return ok;
}
