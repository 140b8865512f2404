#pragma once

#include "ReportRequest.h"

#include <QString>
#include <QVariantMap>

// Builds the DICOM request (DicomInputMap) of a report from its stored arguments, and removes the
// documents that were written only to be embedded once the DICOM file holds them.
class DicomRequestMap
{
public:
    // A chosen measurement: a non-empty map with the sphere "s".
    static bool hasMeasurement(const QVariantMap &measurement);
    static bool hasAnyMeasurement(const ReportRequest &request);

    // The request map; reads the report's PDF and JPG pages when they are to be embedded.
    static QVariantMap build(const ReportRequest &request, bool verbose);

    // After a DICOM file was written: deletes the PDF and JPG pages the user did not ask for.
    static void deleteTemporaryDocuments(const ReportRequest &request, bool verbose);

    // Blanks become component separators, at most four (a person name has five components);
    // separators typed by the user become blanks first.
    static QString personName(const QString &name);
    // "K" keratometry only, "AR" autorefraction only, else "AR+K".
    static QString measurementMode(const QVariantMap &measurement);
    // The keratometry model for "K" serial numbers.
    static QString deviceModel(const QString &serialNumber);
    // "zk0".."zk20" present in the map, four decimals, ";" between.
    static QString zernikeData(const QVariantMap &measurement);
};
