#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The arguments of the last report that the steps after the PDF (the DICOM file) read.
struct ReportRequest
{
    QString patientName;
    QString patientID;
    QString patientBirthday; // "dd/MM/yyyy"
    QString patientGender;
    QString patientEthnicity;
    QString patientOccupation;
    QString patientPhone;
    QString patientEmail;
    QVariantMap patientAddress; // "AddressLine1", "AddressLine2", "PostalCode", "City", "Country"
    QString organizationName;
    QString organizationSite;
    QVariantMap selectedResultsOD; // MeasurementMap, empty when no right-eye measurement was chosen
    QVariantMap selectedResultsOS;
    QString pdfPath;
    QVariantList jpgPaths;
    QString dicomPath;
    bool needPDF = false;
    bool needJPG = false;
    bool needDicom = false;
    bool dicomWithPDF = false;
    bool dicomWithJPG = false;

    // The outcome of the PDF step, filled when it ends: only documents this run wrote may go
    // into the DICOM file or be deleted after it; files at the other paths are older.
    bool documentsWritten = false; // every requested PDF and JPG page was written
    QString documentError;         // the failing step's message
    QString writtenPdfPath;        // "" when no PDF of this run is kept
    QStringList writtenJpgPaths;   // in page order

    // The store of the report settings: the institution the DICOM file names.
    QString storeName;
    QString storeAddress;
};
