#pragma once

#include <QDate>
#include <QJsonArray>
#include <QString>

class CsvScreeningSource;

// The four unit display options the export formats with.
struct CsvExportOptions
{
    int diopterPrecision = 0;
    int axisPrecision = 0;
    int cylinderNotation = 0;
    int keratometryIndex = 3;
};

// Writes the patient database, or the selected part of it, to patientDB.csv in the patients
// folder: one header line, then one line per result with its patient and, in screening mode,
// the verdicts. The file holds deciphered patient data: it is written owner-only through a
// temporary file, so a failed export leaves no partial file. One export runs at a time.
class CsvExport
{
public:
    static QString csvFile(const QString &basePath);

    // The process-wide claim; an export started while one runs fails at once.
    static bool tryClaim();
    static void release();

    // Claims, exports, releases. In screening mode, screening fills the screening columns (the
    // caller's ZvScreeningSource); without one they are left out. Ages count to today, by default
    // the application's clock.
    static bool exportToCSV(const QString &basePath, const CsvExportOptions &options, const QJsonArray &selection,
                            CsvScreeningSource *screening = nullptr, const QDate &today = QDate());
    // The same for a caller that holds the claim.
    static bool exportClaimed(const QString &basePath, const CsvExportOptions &options, const QJsonArray &selection,
                              CsvScreeningSource *screening, const QDate &today);

    // A selection of items that names no stored series writes nothing (an empty selection is the
    // whole database).
    enum class Outcome { Written, NothingSelected, Failed };
    // The same for a caller that holds the claim, written to target instead of csvFile().
    static Outcome exportClaimedTo(const QString &basePath, const QString &target, const CsvExportOptions &options,
                                   const QJsonArray &selection, CsvScreeningSource *screening, const QDate &today);

    // SCREENING/SCREENING_MODE of the settings file beside the patients folder; false without it.
    static bool screeningMode(const QString &basePath);
};
