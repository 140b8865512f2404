#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// Writes one DICOM file per report (QML type DicomLib.DicomWrapper). Keeps no state between
// requests; the first instance of the process routes the DICOM log into Qt's log and loads the
// data dictionary.
class ZvDicomWrapper : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("QML.Element", "auto")

public:
    explicit ZvDicomWrapper(QObject *parent = nullptr);

signals:
    void progressChanged(int percentage, QString stage);
    void dicomCreated(bool success, QString message);

public:
    // Writes `data` (a DicomInputMap) to `outputPath`; emits dicomCreated once with the outcome.
    Q_INVOKABLE bool generateDicom(QString outputPath, QVariantMap data);
};
