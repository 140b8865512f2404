#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// Writes one DICOM file per report (QML type DicomLib.DicomWrapper).
class ZvDicomWrapper : public QObject
{
    Q_OBJECT

public:
    explicit ZvDicomWrapper(QObject *parent = nullptr);

    Q_INVOKABLE bool generateDicom(QString outputPath, QVariantMap data);

signals:
    void dicomCreated(bool success, QString message);
};
