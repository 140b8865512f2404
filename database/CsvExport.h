#pragma once

#include <QDate>
#include <QJsonArray>
#include <QString>

#include <atomic>
#include <functional>

class CsvScreeningSource;

// The four unit display options the export formats with.
struct CsvExportOptions
{
    int diopterPrecision = 0;
    int axisPrecision = 0;
    int cylinderNotation = 0;
    int keratometryIndex = 3;
};

// What the caller of a running export follows: how far it has gone, and its stop request.
struct CsvExportProgress
{
    // The share of the work done, 0 to 100, each time it grows; called on the export's thread.
    std::function<void(int percent)> report;
    // Read between rows: once true the export stops and writes nothing.
    const std::atomic<bool> *cancel = nullptr;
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
    // Cancelled: the caller's stop request came first; nothing is written, no staging file kept.
    enum class Outcome { Written, NothingSelected, Failed, Cancelled };
    // The same for a caller that holds the claim, written to target instead of csvFile(), with
    // its progress reported to progress when given.
    static Outcome exportClaimedTo(const QString &basePath, const QString &target, const CsvExportOptions &options,
                                   const QJsonArray &selection, CsvScreeningSource *screening, const QDate &today,
                                   const CsvExportProgress *progress = nullptr);

    // SCREENING/SCREENING_MODE of the settings file beside the patients folder; false without it.
    static bool screeningMode(const QString &basePath);
};
