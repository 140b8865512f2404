#pragma once

#include "ReportJob.h"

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

    // The request map; reads the PDF and JPG pages this report wrote when they are to be embedded.
    static QVariantMap build(const ReportJob &request, bool verbose);

    // Why no DICOM file may be made: a document to embed that this report did not write
    // (its PDF step failed); "" when every one is there.
    static QString missingDocuments(const ReportJob &request);

    // After a DICOM file was written: deletes the PDF and JPG pages this report wrote that the
    // user did not ask for.
    static void deleteTemporaryDocuments(const ReportJob &request, bool verbose);

    // Blanks become component separators, at most four (a person name has five components);
    // separators typed by the user become blanks first.
    static QString personName(const QString &name);
    // "K" keratometry only, "AR+K" when the result has keratometry (ShownResult), else "AR".
    static QString measurementMode(const QVariantMap &measurement);
    // The model's name by DeviceModelRule.
    static QString deviceModel(const QString &serialNumber);
    // "zk0".."zk20" present in the map, four decimals, ";" between.
    static QString zernikeData(const QVariantMap &measurement);
};
