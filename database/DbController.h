#pragma once

#include "CsvExport.h"
#include "FrameChunk.h"
#include "LogCategories.h"
#include "ResultRowBuilder.h"
#include "SyncQueries.h"
#include "UploadRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <memory>

class DbConnection;

// The patient database. Its class-level operations each open a connection of their own; an
// instance is either the persistent worker that stores the device's records and frames, the
// loader that initialises the file, or the upload reader or writer. The work itself lives in
// the topic classes (DbConnection, MigrationRunner, DatabaseInitializer, ResultRowBuilder,
// PatientOperations, LegacyImport, RecordStore, FrameStore, SyncQueries); this class keeps the
// published names.
class DbController : public QObject
{
    Q_OBJECT

public:
    explicit DbController(const QString &basePath, QObject *parent = nullptr);
    ~DbController() override;

    QString patientsDir() const { return m_basePath; }

    // Hand-overs to the persistent worker, called from the controller's thread. A hand-over
    // makes the worker busy until just before the run it feeds reports through finished(); one
    // made while busy changes nothing and returns false.
    bool setInfoToSave(const QJsonObject &data, const QString &serialNumber, int resetIndex);
    bool setFrameInfoToSave(const QJsonObject &frames, const QString &serialNumber, int resetIndex, int frameOffset,
                            int resultsId);
    // The same of frames read already; keys gives the measurement keys only.
    bool setFrameInfoToSave(const QJsonObject &keys, const FrameChunk &frames, const QString &serialNumber,
                            int resetIndex, int frameOffset, int resultsId);
    bool isBusy();
    // While set (a copy's length) the worker stores records and frames on one connection of its
    // own thread; once cleared it closes that at releaseHeldConnection() or its next store.
    void setHoldConnection(bool hold);
    // The frames of resultsId as the last frame store left them, read in its transaction; false
    // when the last store was of another result or failed.
    bool lastStoredFrameCounts(int resultsId, FrameCounts *counts);
    void setResultIdsToMark(const QList<int> &ids);
    void setFramesReadToMark(const UploadFramesRead &framesRead);

    // What the synchronisation asks of the local database.
    static int getConnectedResetIndex(const QString &basePath, const QString &serialNumber);
    static LastIds getLastIds(const QString &basePath, const QString &serialNumber, int resetIndex);
    static QList<int> patientsCopiedAgain(const QString &basePath, const QString &serialNumber, int resetIndex,
                                          const QList<int> &deleted);
    static int countPatientMeasurements(const QString &basePath, int patientId, const QString &serialNumber,
                                        int resetIndex);
    static QString getLastMeasurementDateTime(const QString &basePath, int patientId, const QString &serialNumber,
                                              int resetIndex);
    static QList<PendingFrameEntry> pendingFrameEntries(const QString &basePath, const QString &serialNumber,
                                                        int resetIndex, int afterId = 0);

    // Connections and schema.
    static QString patientDatabaseFile(const QString &basePath);
    static void applyConnectionPragmas(QSqlDatabase db);
    static QString applyMigrationScript(QSqlDatabase db, const QString &resourcePath,
                                        const QMap<QString, QString> &placeholders, bool verbose);
    static QString backupBeforeMigration(QSqlDatabase db, const QString &version);

    // Result rows.
    static QString resultsInsertColumns();
    static BoundStatement buildResultsInsert(const QJsonObject &record, const QString &serialNumber, int resetIndex);

    // Patient operations.
    static QString addPatient(const QString &basePath);
    static QString createPatient(const QString &basePath, const QString &plainStudyId);
    static bool assignResultToPatient(const QString &basePath, const QString &plainStudyId, int patientId,
                                      const QString &serialNumber, int resetIndex);
    static bool dbDeletePatient(const QString &basePath, const QString &plainStudyId);
    static bool dbDeleteRecord(const QString &basePath, int patientId, const QString &serialNumber, int resetIndex);
    static bool dbRestore(const QString &basePath);
    static bool refreshLastDatetime(QSqlDatabase db, const QString &encStudyId);
    static QString valueOrDash(const QVariantList &list, int index, const QString &key);
    static QString nextStudyId(const QString &id);

    // Patient and result reads.
    static QVariantList getAllPatients(const QString &basePath);
    static int getAndUpdateQuickstart(const QString &basePath);
    static QVariantMap getPatient(const QString &basePath, const QString &plainStudyId);
    static QVariantMap getPatientFields(const QString &basePath, const QString &plainStudyId);
    static QVariantList getResultsForEye(const QString &basePath, const QString &eye, int patientId,
                                         const QString &serialNumber, int resetIndex);
    static QString getResultsFingerprint(const QString &basePath, const QVariantList &series);
    static QVariantMap getResultsTable(const QString &basePath, const QVariantList &series);
    static QString getStudyIdForPatient(const QString &basePath, const QString &serialNumber, int patientId,
                                        int resetIndex);
    static bool isStudyResultAssignedToPatient(const QString &basePath, const QString &plainStudyId);
    static QString csvValueOrDash(const QString &value, const QString &column, bool blankDetail);

    // Patient log.
    static QVariantList getFilteredRecords(const QString &basePath, bool patientsTab, const QString &filter,
                                           const QString &connectedSN, int connectedResetIdx, const QString &snFilter,
                                           const QString &dateFrom, const QString &dateTo);
    static QJsonArray getUnassignedFilteredRecords(const QString &basePath, const QString &filter);
    static QStringList getDistinctSerialNumbers(const QString &basePath, const QString &dateFrom,
                                                const QString &dateTo);
    static QVariantList getInfoRowsByStudyId(const QString &basePath, const QString &plainStudyId);

    // Patient record edits.
    static bool updatePatientField(const QString &basePath, const QString &field, const QString &value,
                                   const QString &plainStudyId);
    static bool updatePatientAddress(const QString &basePath, const QVariantMap &address, const QString &plainStudyId);
    static bool updatePatientEyeConditions(const QString &basePath, const QVariantList &conditions,
                                           const QString &plainStudyId);
    static bool updatePatientGlasses(const QString &basePath, const QVariantList &data, const QString &plainStudyId);
    static bool updatePatientPrescription(const QString &basePath, const QVariantList &data,
                                          const QString &plainStudyId);
    static bool updatePatientVaUncorrected(const QString &basePath, const QString &od, const QString &os,
                                           const QString &bino, const QString &plainStudyId);
    static bool updatePatientStudyId(const QString &basePath, const QString &newPlainId, const QString &oldPlainId);
    static bool studyIdExistsInPatients(const QString &basePath, const QString &plainStudyId);
    static bool unassignResult(const QString &basePath, const QString &date);
    static bool unassignResult(const QString &basePath, const QString &date, int patientId, const QString &serialNumber,
                               int resetIndex);
    static bool updatePdfCounter(const QString &basePath, int patientId, const QString &serialNumber, int resetIndex,
                                 const QString &datetime, const QString &eye, const QString &measureMode,
                                 const QString &softwareVersion);

    // CSV export to patientDB.csv in the patients folder; an empty selection exports everything.
    // screening fills the screening columns in screening mode (see CsvExport).
    static bool exportToCSV(const QString &basePath, const CsvExportOptions &options, const QJsonArray &selection,
                            CsvScreeningSource *screening);
    // Upload payload of one record (pure).
    static QJsonObject buildUploadMeasurement(const UploadRecord &record);

    // Legacy import; true when nothing was left to import or the import committed.
    static bool updateOldDB(const QString &basePath);

signals:
    void finished(QString status);
    // The loader's run ended with the file unfit for use, just before finished(): cause as
    // DatabaseInitializer::problemName, the file kept as it was ("" when there was none) and the
    // copy taken before a migration ("" when there is none).
    void databaseProblem(QString cause, QString file, QString backup);
    // framesRead: the frames the batch read, which the writer deletes once the batch is accepted.
    void sendDatabaseToUploadToMainController(QJsonArray database, QList<int> resultIds, UploadFramesRead framesRead);
    void markUploadedPatientResultsFinished();

public slots:
    // Each runs on the worker's thread: its thread's start or a queued call starts it.
    void doWork();
    void processData();
    void processFrameData();
    void initializeDatabase();
    void obtainPatientDBsToUpload();
    void markUploadedPatientResults();
    void releaseHeldConnection();

private:
    bool claim();
    void release();
    QString saveDeviceRecords();
    DbConnection *heldConnection();

    QString m_basePath;
    bool m_verbose = lcDb().isDebugEnabled();
    QMutex m_busyLock;
    bool m_busy = false;
    QMutex m_dataLock;
    QJsonObject m_pendingRecords;
    QString m_pendingRecordsSerial;
    int m_pendingRecordsResetIndex = 0;
    QJsonObject m_pendingFrames;
    FrameChunk m_pendingFrameRows;
    QString m_pendingFramesSerial;
    int m_pendingFramesResetIndex = 0;
    int m_pendingFramesOffset = 0;
    int m_pendingFramesResultId = -1;
    QList<int> m_resultIdsToMark;
    UploadFramesRead m_framesReadToMark;
    std::atomic<bool> m_holdConnection{false};
    std::unique_ptr<DbConnection> m_held; // the worker thread's only
    QMutex m_countsLock;
    int m_lastCountsResultId = -1;
    FrameCounts m_lastCounts;
};
