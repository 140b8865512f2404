#pragma once

#include "ReportRequest.h"

#include <QString>
#include <QStringList>

// The last report request and what its PDF step did: what the steps after the PDF (the DICOM
// file) read.
struct ReportJob : ReportRequest
{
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
