#pragma once

#include "reports/ReportJob.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// Builds the DICOM request (DicomInputMap) of a report from its stored arguments, and removes the
// documents that were written only to be embedded once the DICOM file holds them.
class DicomRequestMap
{
public:
    // A chosen measurement: a non-empty map with the sphere "s".
    static bool hasMeasurement(const QVariantMap &measurement);
    static bool hasAnyMeasurement(const ReportJob &request);

    // One DICOM file to write: where, and its request map.
    struct Object
    {
        QString path;
        QVariantMap map;
    };

    // The request map of both eyes as one device's; reads the PDF and JPG pages this report wrote
    // when they are to be embedded.
    static QVariantMap build(const ReportJob &request, bool verbose);
    // The files of a report: one per measuring device, so that every eye's data names the device
    // that measured it. Eyes of one serial number share the chosen path; when the eyes come from
    // two devices the right eye's keeps it and the left eye's goes beside it (leftEyePath).
    static QList<Object> objects(const ReportJob &request, bool verbose);
    // "report.dcm" -> "report_OS.dcm", in the same folder.
    static QString leftEyePath(const QString &dicomPath);

    // Why no DICOM file may be made: a document to embed that this report did not write
    // (its PDF step failed); "" when every one is there.
    static QString missingDocuments(const ReportJob &request);

    // After a DICOM file was written: deletes the PDF and JPG pages this report wrote that the
    // user did not ask for.
    static void deleteTemporaryDocuments(const ReportJob &request, bool verbose);

    // The name as typed in its one field: whole in the family-name component, blanks kept. Carets
    // the user typed stay component separators, at most four (a person name has five components);
    // further ones and the group separator "=" become blanks.
    static QString personName(const QString &name);
    // "K" keratometry only, "AR+K" when the result has keratometry (ShownResult), else "AR".
    static QString measurementMode(const QVariantMap &measurement);
    // The model's name by DeviceModelRule.
    static QString deviceModel(const QString &serialNumber);
    // "zk0".."zk20" present in the map, four decimals, ";" between.
    static QString zernikeData(const QVariantMap &measurement);
};
