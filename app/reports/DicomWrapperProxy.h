#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// The DICOM writer as the controller and the documents see it (QML type DicomLib.DicomWrapper):
// the same signals and call as ZvDicomWrapper, which it makes from libzv_dicom_jobs.so on the
// first call, in its own thread, so that the application's start loads no DCMTK.
class DicomWrapperProxy : public QObject
{
    Q_OBJECT

public:
    explicit DicomWrapperProxy(QObject *parent = nullptr);

signals:
    void progressChanged(int percentage, QString stage);
    void dicomCreated(bool success, QString message);

public:
    // Writes `data` (a DicomInputMap) to `outputPath`; emits dicomCreated once with the outcome.
    Q_INVOKABLE bool generateDicom(QString outputPath, QVariantMap data);

private:
    QObject *writer = nullptr;
};
