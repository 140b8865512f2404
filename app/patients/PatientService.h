#pragma once

#include "CsvExport.h"
#include "LogCategories.h"
#include "settings/AppSettings.h"

#include <QJsonArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

// The controller's patient operations: forwarders to the patient database with the patients
// folder, the CSV exports and the copy of their file to a place the user chose. The exported
// file holds deciphered patient data, so it lives only until it is saved (and never past a
// start or an exit).
class PatientService : public QObject
{
    Q_OBJECT

public:
    PatientService(const QString &patientsDir, std::function<t_UnitDisplayOptions()> displayOptions,
                   QObject *parent = nullptr);
    // Waits for a selection export still running; removes its file if unsaved.
    ~PatientService() override;

    void setVerbose(bool verbose) { m_verbose = verbose; }
    // The export waiting for the save dialog (never in the patients folder).
    QString csvFile() const;

    QString addPatient();
    QString createPatient(const QString &plainStudyId);
    // A series none of whose results is stored yet (they wait on the device) keeps the study ID
    // until the copy stores them: tieWaitingSeries() ties them then.
    bool assignResultToPatient(const QString &plainStudyId, int patientId, const QString &serialNumber, int resetIndex);
    // The copy stored records: each series given a study ID before any of its results was
    // stored is tied to it now (unless it was tied meanwhile). True when it tied one.
    bool tieWaitingSeries();
    bool dbDeletePatient(const QString &studyId);
    bool dbDeleteRecord(int patientId, const QString &serialNumber, int resetIndex);
    bool dbRestore();
    bool updateOldDB();

    QVariantList getAllPatients();
    int getAndUpdateQuickstart();
    int getConnectedResetIndex(const QString &serialNumber);
    QVariantList patientsCopiedAgain(const QString &serialNumber, int resetIndex, const QVariantList &deleted);
    QStringList getDistinctSerialNumbers(const QString &dateFrom, const QString &dateTo);
    QVariantList getFilteredRecords(bool patientsTab, const QString &filter, const QString &connectedSN,
                                    int connectedResetIdx, const QString &snFilter, const QString &dateFrom,
                                    const QString &dateTo);
    QVariantList getUnassignedFilteredRecords(const QString &filter);
    QVariantList getInfoRowsByStudyId(const QString &plainStudyId);
    // Under the interface's names (PatientFields::keyed).
    QVariantMap getPatient(const QString &plainStudyId);
    QVariantList getResultsForEye(const QString &eye, int patientId, const QString &serialNumber, int resetIndex);
    QString getResultsFingerprint(const QVariantList &series);
    QVariantMap getResultsTable(const QVariantList &series);
    QString getStudyIdForPatient(const QString &serialNumber, int patientId, int resetIndex);
    bool isStudyResultAssignedToPatient(const QString &studyId);
    bool studyIdExistsInPatients(const QString &plainStudyId);

    bool unassignResult(const QString &date);
    bool unassignResult(const QString &date, int patientId, const QString &serialNumber, int resetIndex);
    // One field of the patient by its interface key (database/PatientFields), in the form the
    // pages hold it: a text (a flag "1" or "0"), the map of the address or of the uncorrected
    // acuity {OD, OS, Bino}, the rows of a prescription or of the conditions. A patients column
    // takes its text too. False, nothing stored, for an unknown key or a value of another form.
    bool updatePatientField(const QString &key, const QVariant &value, const QString &plainStudyId);
    // A field's value as the write reads it: a page's array or object (a script value) as its
    // list or map.
    static QVariant fieldValue(const QVariant &given);
    // The same write into the patient database of that folder, for a stand-in of the controller.
    static bool storeField(const QString &patientsDir, const QString &key, const QVariant &value,
                           const QString &plainStudyId);
    bool updatePatientStudyId(const QString &newPlainId, const QString &oldPlainId);
    bool updatePdfCounter(int patientId, const QString &serialNumber, int resetIndex, const QString &datetime,
                          const QString &eye, const QString &measureMode, const QString &softwareVersion);

    // The whole database, and a selection, exported on the global pool with copies of
    // everything; both return at once and end in databaseSaved(), exportNothingSelected() or
    // exportFailed() (at once when another export holds the file).
    void dbDownload();
    void exportSelectionToCSV(const QVariantList &list);
    // Stops the running export: it ends in exportCancelled() with no file left, or, when it had
    // already ended, its file is discarded as the save dialog's cancel does.
    void cancelExport();
    // Copies the exported file to what the file dialog returned (URL or absolute path) through a
    // temporary file, then removes the export, also when the copy fails. exportFailed() on any failure.
    bool saveDatabase(const QString &path);
    // The save dialog was cancelled: the export is removed.
    void discardExport();
    bool exportToTextFile(const QString &filename, const QString &content);

    static CsvExportOptions exportOptions(const t_UnitDisplayOptions &display);
    // What a file dialog returned as an absolute local path; "" when it is not one.
    static QString absoluteLocalPath(const QString &selected);

signals:
    void databaseUpdated();
    void databaseSaved();
    void exportFailed();
    // The ticked items name no stored result: no file was written.
    void exportNothingSelected();
    // The running export's share done, 0 to 100, each time it grows (from the export's thread).
    void exportProgress(int percent);
    // A stopped export: nothing written, nothing left.
    void exportCancelled();

private:
    void startExport(const QJsonArray &selection);
    void removeLeftoverExport();
    bool prepareExportFolder() const;
    void emitOutcome(int outcome);

    struct SeriesTie
    {
        QString studyId;
        int patientId = 0;
        QString serialNumber;
        int resetIndex = 0;
        bool sameSeries(int id, const QString &serial, int reset) const
        {
            return patientId == id && serialNumber == serial && resetIndex == reset;
        }
    };
    void forgetWaitingTie(const std::function<bool(const SeriesTie &)> &which);

    QString m_patientsDir;
    std::function<t_UnitDisplayOptions()> m_displayOptions;
    QList<SeriesTie> m_waitingTies;
    bool m_verbose = lcApp().isDebugEnabled();
    QMutex m_taskLock;
    QWaitCondition m_taskDone;
    int m_tasks = 0;
    // The stop request of the running export, shared with its task.
    std::shared_ptr<std::atomic<bool>> m_cancel;
};
