#pragma once

#include <QString>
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
};
