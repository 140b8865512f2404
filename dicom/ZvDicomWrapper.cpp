#include "ZvDicomWrapper.h"

ZvDicomWrapper::ZvDicomWrapper(QObject *parent)
    : QObject(parent)
{}

// The DICOM writer arrives with the DICOM export; until then every request fails openly.
bool ZvDicomWrapper::generateDicom(QString outputPath, QVariantMap data)
{
    Q_UNUSED(outputPath)
    Q_UNUSED(data)
    emit dicomCreated(false, QStringLiteral("[ERROR] There was an error trying to generate DICOM"));
    return false;
}
