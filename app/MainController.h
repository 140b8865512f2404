#pragma once

#include "FrameChunk.h"
#include "LogCategories.h"
#include "ProjectEnums.h"
#include "device/DeviceLinkReceiver.h"
#include "device/DeviceState.h"
#include "device/DisplayOptions.h"
#include "patients/PatientLogModel.h"
#include "patients/PatientResultsSource.h"
#include "reports/ReportJob.h"
#include "settings/AppSettings.h"
#include "settings/InterfaceTexts.h"
#include "settings/PinLock.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <future>
#include <memory>

class BluetoothControl;
class DeviceStateController;
class QThread;
class ReportController;
class QTimer;
class DbController;
class DatabaseSync;
class SyncStore;
class DetailedResultsJobRunner;
class PatientService;
class DicomWrapperProxy;
class UpdateJobs;
class UploadJobs;
class SupportTicketJob;
class ConnectivityCheck;
class PriorityTransfers;
class FileChooser;

// The one back-end object behind the user interface (the QML singleton "MainController").
// It owns the local data folders, the long-lived worker threads and the settings, and
// forwards each domain to a class of its own.
class MainController : public QObject, public PatientResultsSource, public DeviceLinkReceiver
{
    Q_OBJECT
    Q_INTERFACES(PatientResultsSource)

public:
    // `bluetoothAfterFirstFrame`: the Bluetooth manager is made by firstFrameShown() or at the first
    // Bluetooth call, whichever comes first, instead of here.
    explicit MainController(QObject *parent = nullptr, bool bluetoothAfterFirstFrame = false);
    ~MainController() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    Q_INVOKABLE void resetInactivityTimer();
    Q_INVOKABLE QString getPatientsDir();

    // Settings and display options. The unit display options results are shown with: the stored
    // ones, with the connected device's units while they are to match it (displayOptions), and
    // on the device's own pages always (deviceDisplayOptions). Both follow the settings and each
    // device record, and signal each option that changes once.
    Q_PROPERTY(DisplayOptions *displayOptions READ displayOptions CONSTANT)
    Q_PROPERTY(DisplayOptions *deviceDisplayOptions READ deviceDisplayOptions CONSTANT)
    DisplayOptions *displayOptions() const { return m_displayOptions; }
    DisplayOptions *deviceDisplayOptions() const { return m_deviceDisplayOptions; }
    // Stores one display option by its property name, the others as displayOptions shows them;
    // false for a name that is none or a value outside the option's list (the stored one stays).
    Q_INVOKABLE bool setDisplayOption(const QString &name, int value);
    Q_INVOKABLE void getPdfConfig();
    Q_INVOKABLE void setPdfConfig(QString storeName, QString storeAddress, QString storeLogoDir,
                                  double visualExamHandle1, double visualExamHandle2, QString customMessage,
                                  int customMessageCheck);
    Q_INVOKABLE void getScreeningOptions();
    Q_INVOKABLE void setScreeningConfiguration(bool enable, bool showPopUp);
    Q_INVOKABLE void getLanguageValidationOptions();
    Q_INVOKABLE QString getCurrentLanguage();
    Q_INVOKABLE void setCurrentLanguage(QString newLanguage);
    // The interface texts of one language column (InterfaceTexts::forColumn); the first call takes
    // the read started with the controller.
    Q_INVOKABLE QVariantMap interfaceTexts(QStringList tables, QString column);
    Q_INVOKABLE int getDataUsagePolicy();
    Q_INVOKABLE void setDataUsagePolicy(int dataUsage);
    Q_INVOKABLE QVariantList buildLanguageOptions(QJsonObject validationJson);
    Q_INVOKABLE void obtainWorldCountriesList();
    Q_INVOKABLE void updateScreeningCfg(QVariantMap screeningCfg);

    // PIN and recovery-code lock.
    Q_INVOKABLE bool checkifLoginFileExists();
    Q_INVOKABLE QString generatePUK(QString pin);
    Q_INVOKABLE bool checkPIN(QString enteredPIN);
    Q_INVOKABLE bool checkPUK(QString enteredPUK);
    Q_INVOKABLE int loginLockRemainingSeconds();
    // Patient reports (ReportController): the job id, 0 when another report is in progress.
    // The request map's entries are named: patient (the patient record in its keyed form),
    // selectedOD, selectedOS, vaNotation, cylinderNotation, pdfPath, jpgPaths, dicomPath, sections
    // (section key -> bool), useSubjRefr, needPDF, needJPG, needDicom, dicomWithPDF, dicomWithJPG.
    // 0 also for a map without a patient or sections map.
    Q_INVOKABLE int generatePdfReport(QVariantMap request);
    Q_INVOKABLE bool copyStoreLogoToLocalFolder(QString sourcePath);
    // The entries of `urls` (file URLs or paths) that name an existing file.
    Q_INVOKABLE QStringList existingFiles(QStringList urls);
    // The page total of the report these sections and measurements make.
    Q_INVOKABLE int reportPageCount(QVariantMap sections, QVariantMap selectedOD, QVariantMap selectedOS);
    ReportController *reportController() const { return m_reports; }

    // ---- file and folder dialogs (FileChooser) ----
    // Opens the dialog a FileChoice request map describes; the id fileChosen answers (0 for a
    // refused request, which nothing answers).
    Q_INVOKABLE int chooseFile(QVariantMap request);
signals:
    // The chosen file or folder of a request as a file URL, "" when the dialog was cancelled.
    void fileChosen(int requestId, QString url);

public:
    // ---- Bluetooth control (forwarded to BluetoothControl) ----
    Q_PROPERTY(int bluetoothStatus READ bluetoothStatus NOTIFY bluetoothStatusChanged)
    Q_PROPERTY(QString pairedDevicesList READ pairedDevicesList NOTIFY pairedDevicesListChanged)
public:
    int bluetoothStatus() const;
    QString pairedDevicesList() const;
    Q_INVOKABLE void startScanning();
    Q_INVOKABLE void deletePairedDevice(QString macAddress);
    Q_INVOKABLE void connectToDevice(QString macAddress);
    Q_INVOKABLE void disconnectFromDevice();
    Q_INVOKABLE void sendBtSecurityCode(QString securityCode);
    Q_INVOKABLE bool isNoLocalAdapterAvailable();
    Q_INVOKABLE void manualDisconnectCheck();
    Q_INVOKABLE void isDeviceNotConnectedPageActive(bool isActive);
    Q_INVOKABLE void getBluetoothStatus();
    Q_INVOKABLE void setAlias(QString alias);
    Q_INVOKABLE QString getAlias();
    BluetoothControl *bluetoothControl() const { return bluetooth; }
    QString lastSyncText() const;
    bool databaseSynced() const;
signals:
    void bluetoothStatusChanged(int status, QString name, QString mac, QString error);
    void pairedDevicesListChanged(QString nameMacList);
    void btConnectionErrorOccurred(ProjectEnums::BluetoothConnectionError e);
    void btScanErrorOccurred(ProjectEnums::BluetoothScanError e);
    void newAlias(QString alias);
    void bluetoothSecurityRequested();
    void badSecurityCode();
    void startScanningStarted();
    void bluetoothStatusRetrieved(int _btStatus);
    void bluetoothLocalAdapterError();
    void bluetoothOffMac();
    void dbStatusChanged(int status, QString lastSync);
    void syncProgressChanged(QVariantMap progress);
private slots:
    // Hands each device response to the handler of its kind (responseHandlers).
    void handleBtServerResponse(QJsonObject serverResponse) override;
    // The manager's reports reach BluetoothControl; these are the controller's published forms.
    void updateBluetoothStatus(int status, QString name, QString mac, QString error);
    void updateListOfPairedDevices(QString nameMacList);
    void handleBtConnectionError(ProjectEnums::BluetoothConnectionError error);
    void handleBtScanError(ProjectEnums::BluetoothScanError error);
    void checkLocalAdapterMacSlot();
    void requestNewSettingsShadow(QJsonObject newSettingsShadow);

    // ---- device state (forwarded to DeviceStateController) ----
public:
    // The connected device's state as the pages read it (the reset record while none was taken);
    // set before deviceShadowUpdated is signalled.
    Q_PROPERTY(DeviceState *deviceState READ deviceState CONSTANT)
    DeviceState *deviceState() const;
    const DeviceShadowRecord &deviceRecord() const override;
    // The device's last state report was refused whole (DeviceStateController::stateRefused).
    Q_PROPERTY(bool deviceStateRefused READ deviceStateRefused NOTIFY deviceStateRefusedChanged)
    bool deviceStateRefused() const;
    Q_INVOKABLE bool updateSettings(QString key, QString value);
    Q_INVOKABLE bool updateSettings(QString key, int value);
    Q_INVOKABLE bool updateSettings(QString key, bool value);
    Q_INVOKABLE bool restoreSettings();
    Q_INVOKABLE QString connectedDatabase();
    DeviceStateController *deviceStateController() const { return device; }
signals:
    void deviceShadowUpdated();
    void deviceStateRefusedChanged();
private slots:
    bool deviceSupportsModernDbSync();

private:
    // The handlers of the device's responses, one per kind: the state report to the device state,
    // database answers to the synchronisation, transfer answers to the priority transfers. A
    // kind without one ("pong", "logMessagesAvailable", the pairing kinds) is not consumed here.
    using ResponseHandler = void (MainController::*)(const QString &kind, const QJsonValue &payload);
    static const QHash<QString, ResponseHandler> &responseHandlers();
    void stateReportArrived(const QString &kind, const QJsonValue &payload);
    void databaseRecordsArrived(const QString &kind, const QJsonValue &payload);
    void databaseFramesArrived(const QString &kind, const QJsonValue &payload);
    void transferResponseArrived(const QString &kind, const QJsonValue &payload);
    DeviceStateController *device = nullptr;

private:
    BluetoothControl *bluetooth = nullptr;
    bool m_bluetoothHeld = false;
    // `bluetooth` with its manager made.
    BluetoothControl *startedBluetooth() const;
    // ---- end of Bluetooth control ----
public:
    // The manager's binary frame answers, read into rows on the link's thread (no published member).
    void handleBtFramesResponse(const QJsonObject &response, const FrameChunk &frames) override;

    // Patient database initialisation: one loader at a time on a thread of its own.
    // Why the loader left the file unused, for the window's message: {"cause" (as
    // DatabaseInitializer::problemName), "file" (kept as it was; "" when there was none),
    // "folder" (the file's), "backup" (the copy taken before a migration, or "")}; empty while
    // there is none. A file another program holds ("inUse") is tried again until it is free, and
    // the problem then goes.
    Q_PROPERTY(QVariantMap databaseProblem READ databaseProblem NOTIFY databaseProblemChanged)
public:
    Q_INVOKABLE void loadDatabase();
    QVariantMap databaseProblem() const { return m_databaseProblem; }
signals:
    void databaseUpdated();
    void databaseProblemChanged();
private slots:
    void deleteDbInitCtl();
    void onDbInitFinished(QString status);

private:
    DbController *dbLoader = nullptr;
    QThread *dbLoaderThread = nullptr;
    QVariantMap m_databaseProblem;
    QString m_dbInitFailure; // the last failure logged, so a file held for long is said once

    // Patient and result operations (PatientService): forwarders with the patients folder.
public:
    Q_INVOKABLE QString addPatient();
    Q_INVOKABLE QString createPatient(QString plainStudyId) override;
    Q_INVOKABLE bool assignResultToPatient(QString plainStudyId, int patientId, QString serialNumber,
                                           int resetIndex) override;
    Q_INVOKABLE bool dbDeletePatient(QString studyId);
    Q_INVOKABLE bool dbDeleteRecord(int patientId, QString serialNumber, int resetIndex);
    Q_INVOKABLE bool dbRestore();
    Q_INVOKABLE void updateOldDB();
    Q_INVOKABLE QVariantList getAllPatients();
    Q_INVOKABLE int getAndUpdateQuickstart();
    Q_INVOKABLE int getConnectedResetIndex(QString serialNumber);
    // Of the device patients about to be deleted from the series of the connected device, those
    // the next copy brings back (their results are newer than every one kept).
    Q_INVOKABLE QVariantList patientsCopiedAgain(QString serialNumber, int resetIndex, QVariantList deleted);
    // The connected device's records the copy refused, as its results show them
    // (DatabaseSync::refusedResults): the device page marks them as not copied.
    QVariantList notCopiedDeviceResults() override;
    Q_INVOKABLE QStringList getDistinctSerialNumbers(QString dateFrom = QString(), QString dateTo = QString());
    Q_INVOKABLE QVariantList getFilteredRecords(bool patientsTab, QString filter, QString connectedSN,
                                                int connectedResetIdx, QString snFilter = QString(),
                                                QString dateFrom = QString(), QString dateTo = QString());
    // The records page's list: read off the GUI thread, paged as the view scrolls.
    Q_PROPERTY(PatientLogModel *patientLogModel READ patientLogModel CONSTANT)
    PatientLogModel *patientLogModel();
    Q_INVOKABLE QVariantList getUnassignedFilteredRecords(QString filter);
    Q_INVOKABLE QVariantList getInfoRowsByStudyId(QString plainStudyId);
    // The patient's fields under the interface's names (database/PatientFields); "" and "-" name
    // no patient.
    Q_INVOKABLE QVariantMap getPatient(QString plainStudyId);
    Q_INVOKABLE QVariantList getResultsForEye(QString eye, int patientId, QString serialNumber, int resetIndex);
    // Changes with the stored rows getResultsForEye gives for the series (maps of patientId,
    // serialNumber, resetIndex), both eyes: a page's reload compares it, not the rows.
    Q_INVOKABLE QString getResultsFingerprint(QVariantList series);
    // The rows getResultsForEye gives for the series, both eyes, in one compact answer: the keys
    // once, then each row's values in their order ({"keys", "OD", "OS"}).
    Q_INVOKABLE QVariantMap getResultsTable(QVariantList series) override;
    Q_INVOKABLE QString getStudyIdForPatient(QString serialNumber, int patientId, int resetIndex);
    Q_INVOKABLE bool isStudyResultAssignedToPatient(QString studyId);
    Q_INVOKABLE bool studyIdExistsInPatients(QString plainStudyId);
    Q_INVOKABLE bool unassignResult(QString date);
    // The pages name the series, so a minute shared with another series detaches only this one.
    Q_INVOKABLE bool unassignResult(QString date, int patientId, QString serialNumber, int resetIndex) override;
    // key: the interface's name of a field (database/PatientFields), its value in the form the
    // pages hold it (PatientService::updatePatientField); a patients column takes its text.
    Q_INVOKABLE bool updatePatientField(QString key, QVariant value, QString plainStudyId) override;
    Q_INVOKABLE bool updatePatientStudyId(QString newPlainId, QString oldPlainId);
    Q_INVOKABLE bool updatePdfCounter(int patientId, QString serialNumber, int resetIndex, QString datetime,
                                      QString eye, QString measureMode, QString softwareVersion);
    Q_INVOKABLE void copyPatientInfo(QString plainStudyId);
    Q_INVOKABLE void dbDownload();
    Q_INVOKABLE void exportSelectionToCSV(QVariantList list);
    // path: the file dialog's URL (or an absolute path).
    Q_INVOKABLE bool saveDatabase(QString path);
    // The save dialog was cancelled: the waiting export is removed.
    Q_INVOKABLE void discardExport();
    // Stops the running CSV export (exportCancelled() once it has stopped, no file left).
    Q_INVOKABLE void cancelExport();
    Q_INVOKABLE bool exportToTextFile(QString filename, QString content);
    PatientService *patientService();
signals:
    void databaseSaved();
    void exportFailed();
    void exportNothingSelected();
    // The running CSV export's share done, 0 to 100.
    void exportProgress(int percent);
    void exportCancelled();

private:
    PatientService *m_patients = nullptr;

public:
    // Cloud jobs: update checks and downloads (UpdateJobs), the measurement upload (UploadJobs)
    // and the support ticket (SupportTicketJob).
    Q_INVOKABLE void updateFirmware();
    Q_INVOKABLE void updateApp();
    Q_INVOKABLE void updateLanguageValidation();
    Q_INVOKABLE void downloadFirmware();
    Q_INVOKABLE void cancelFirmwareUpdate();
    Q_INVOKABLE void cancelAppUpdate();
    Q_INVOKABLE void uploadPatientDbsToAWS();
    Q_INVOKABLE void sendComplainFormToWrike(QString formData, QString uploadedFilepaths);
    // Aborts the pending ticket's requests; true when its task had been filed already.
    Q_INVOKABLE bool cancelComplainForm();
    // Installs the shipped translation database when the installed one is missing or outdated.
    void languageDbCheck();
    // After the start's check: the data folder when no translation database could be put in
    // place there (a full disk, a read-only folder), else "".
    QString unwritableDataFolder();
    UpdateJobs *updateJobs() const { return m_updates; }
    UploadJobs *uploadJobs() const { return m_uploads; }
    // Start-up: the first requests of the main window (network and TLS set-up) wait for its first
    // frame; firstFrameShown() sends them.
    void holdCloudRequestsUntilFirstFrame() { m_cloudHeld = true; }
    // Sends the held cloud requests and makes a held Bluetooth manager.
    void firstFrameShown();
private slots:
    // Hand-over of a checked firmware package to the device link.
    void requestNewFirmware(QByteArray pkg);
    bool isFirmwareVersionLowerThan(QString version, QString minimum);
signals:
    void firmwareAvailable(QString version, QString newFeatures);
    void appAvailable(QString version, QString newFeatures);
    void firmwareOfflineAvailable();
    void firmwareNetworkError();
    void firmwareServerError();
    void appNetworkError();
    void appServerError();
    void langNetworkError();
    void langServerError();
    // A downloaded translation database was refused (the installed texts stay); once a session.
    void languageDownloadRefused();
    void uploadNetworkError();
    void uploadServerError();
    void supportNetworkError();
    void supportServerError();
    void sendComplainFormToWrikeFinishedToQML();
    void supportTicketFiledWithoutAttachments();
    // A cancel came while the tracker had the task request, and the tracker created the task.
    void supportTicketFiledAfterCancel();
    // The tracker did not answer the request in time and may have filed it; sent again, it is
    // filed only when the tracker has no ticket of it.
    void supportTicketMayHaveArrived();

public:
    // Whether the internet can be reached (a HEAD request to CONNECTIVITY_CHECK_URL, 3000 ms):
    // an id above 0 answered once by connectivityChecked, or 0 for an unusable address.
    Q_INVOKABLE int checkConnectivity();
signals:
    void connectivityChecked(int requestId, bool online);

private:
    void createCloudJobs();
    // Runs the request now, or once the first frame is shown while requests are held.
    void sendCloudRequest(const std::function<void()> &request);
    bool m_cloudHeld = false;
    QList<std::function<void()>> m_heldCloudRequests;
    UpdateJobs *m_updates = nullptr;
    UploadJobs *m_uploads = nullptr;
    SupportTicketJob *m_support = nullptr;
    ConnectivityCheck *m_connectivity = nullptr;

public:
    // Detailed results page (forwarded to DetailedResultsJobRunner): the id of the accepted
    // request, which its two answers carry, or 0 while a job runs.
    Q_INVOKABLE int getDetailedResults(QVariantList zernikeCoefficients, QVariantList autorrefractionOneEye,
                                       QVariantList subjectiveRefractionOneEye, QVariantList currentGlassesOneEye,
                                       float pupilSize, int cylinderNotation);

    // Read access for the other back-end domains.
    bool isLoggedIn() const { return pinLock && pinLock->loggedIn(); }
    const AppSettings &settings() const { return m_settings; }
    QString settingsFilePath() const { return settingsDir + QStringLiteral("settings.ini"); }

signals:
    void inactivityLogout();

    // A display option was stored (setDisplayOption).
    void displayOptionSet();
    void readFinished(QJsonObject data);
    void getScreeningConfigurationResults(QJsonObject results);
    void setScreeningConfigurationResults();
    void getLanguageValidationConfigurationResults(QJsonObject results);
    void languageValuesSet();
    // settings.ini could not be written (full disk, read-only folder): the change holds until exit.
    void settingsSaveFailed();
    void sendWorldCountriesListToQML(QStringList countryList);
    void newSettingsShadow(QJsonObject settingsShadow);
    void pdfReportFinished(int jobId, bool ok, QString error);

    // Outcome of a report's DICOM step.
    void dicomReportFinished(bool success, QString message);

    void sendSurfaces2QML(QJsonArray surface, QJsonArray LOA_surface, QJsonArray HOA_surface, float arcmin,
                          float axisWM, float axisWM_LOA, float axisWM_HOA, QVariantList zernikeList, int requestId);
    void detailedResultsImagesSaved(QString folderUrl, int requestId);

private slots:
    void onDicomGenerationCompleted(bool success, QString message);
    void dbSavePatientFinished(QString status);

private:
    void createAppFolders();
    void applyDefaultConfiguration();
    void loadSettings();
    void saveSettings();
    // The display options take the stored ones, and the connected device's units of its record
    // (none while no device is connected).
    void publishStoredDisplayOptions();
    void publishDeviceUnits();
    void initBluetoothManager();

    // Local data folder tree.
    QString appDataDir;
    QString bluetoothDir;
    QString patientsDir;
    PatientLogModel *m_patientLogModel = nullptr;
    QString detailedResultsDir;
    QString pdfReportDir;
    QString settingsDir;
    QString deviceLogsDir;

    DbController *dbWorker = nullptr;
    QThread *dbWorkerThread = nullptr;
    bool dbWorkerRunning = false;
    bool cleanupInProgress = false;
    friend class TstMainController; // reaches the worker's thread to stall it

    QTimer *inactivityTimer = nullptr;
    // Runs while the inactivity is over and a copy still runs: the logout follows its end.
    QTimer *logoutAfterCopyTimer = nullptr;
    void inactivityRanOut();
    void logoutOnceCopied();
    bool verboseLogging = lcApp().isDebugEnabled();
    bool m_constructed = false; // a failure to save settings is signalled at once from here on

    DetailedResultsJobRunner *detailedResultsJobs = nullptr;

    QThread *dicomThread = nullptr;
    DicomWrapperProxy *dicomWrapper = nullptr;

    // DICOM step of a report: the request map is built by DicomRequestMap from reportRequest.
    // Each request sent keeps its own copy until its answer, so that a report started meanwhile
    // never has its documents deleted by an earlier answer.
    void generateDicomReport();
    ReportJob reportRequest;
    // A report's DICOM files (one per measuring device) until the last one is answered.
    struct PendingDicom
    {
        ReportJob job;
        int unanswered = 0;
        bool ok = true;
        QStringList messages; // of the files written, or the first failure
    };
    QList<PendingDicom> pendingDicomJobs;
    friend class TstDicomRequestMap;

    AppSettings m_settings;
    DisplayOptions *m_displayOptions = nullptr;
    DisplayOptions *m_deviceDisplayOptions = nullptr;
    std::unique_ptr<PinLock> pinLock;
    ReportController *m_reports = nullptr;
    FileChooser *m_fileChooser = nullptr;

    // ---- database synchronisation (forwarded to DatabaseSync, MainControllerSync.cpp) ----
    Q_PROPERTY(int databaseStatus READ currentDatabaseStatus NOTIFY dbStatusChanged)
    // The counts of the connection's frame copy, as DatabaseSync::syncProgress gives them, and
    // "resultsLackingStored": the stored results of any device still lacking frames, read from
    // the patient database while no copy runs.
    Q_PROPERTY(QVariantMap syncProgress READ syncProgress NOTIFY syncProgressChanged)
public:
    int currentDatabaseStatus() const;
    QVariantMap syncProgress() const;

private:
    // Reads the stored results lacking frames again, unless a copy runs (its counts tell then).
    void noteStoredLackingFrames();
    bool m_patientDbReady = false;
    int m_storedLackingFrames = 0;

public:
    Q_INVOKABLE QString dbLastSync();
    Q_INVOKABLE bool getIsDbSynced();
    DatabaseSync *databaseSync() const { return m_sync; }
signals:
    void patientLogRecordsArrived(QVariantList records);
private slots:
    void requestDatabase();
    void startSequentialSync(qint64 fromRecordId);
    void requestNextRecord();
    void startPhaseADelta();
    void restartPhaseAAfterInterruption(const char *reason);
    void dbConnected() override;
    void handleResetDatabaseConnection() override;
    void dbUpdate();
    void startBatchB();
    void requestNextAbePatient();
    void startBatchC();
    void requestNextKerPatient();
    void onBatchCycleComplete();
    void rebuildSyncBatchFromLocalDb();
    bool ensureSyncBatchForFrames();
    void pauseFrameSyncForNewRecord();
    void resumeFrameSyncAfterPhaseA();
    void onDatabaseWatchdogTimeout();
    void onDbRxFrameDropped() override;
    bool isPriorityTransferActive();
    void onPriorityTransferFinished();
    void scheduleSyncResumeAfterPriorityTransfer();
    void resumeDbSyncAfterPriorityTransfer();
    void cancelPendingSyncResumeTimer();
    void resumePriorityTransferAfterDbReconnect();
    bool shouldDeferDbSync();
    void setDbUpdateTimer();
    void deleteDbCtl();
    int countDisplayTrue(QJsonArray jsonArray);
    QString getLastTimeShadow(QJsonArray jsonArray);
    void compareLastDate(QString lastPatientIDLastDate, QString lastTimeShadowOD, QString lastTimeShadowOS);
    void pauseDbSyncForPriorityTransfer(bool force = false);

private:
    void createDatabaseSync();
    std::unique_ptr<SyncStore> m_syncStore;
    DatabaseSync *m_sync = nullptr;

    // Priority transfers (forwarded to PriorityTransfers, MainControllerTransfers.cpp); the cloud
    // and report slots below are handed to their jobs (MainControllerRelays.cpp).
public:
    Q_INVOKABLE void requestConfigurationImport(QString filePath);
    Q_INVOKABLE void cancelLogsExportRequest();
    // An empty path: "deviceLogs.enc" in the device-logs folder.
    Q_INVOKABLE void requestLogsExport(QString filePath = QString());
signals:
    void firmwareUpdateCancel();
    // The update ended in a failure (after firmwareUpdateCancel): refusedByDevice with the
    // device's own reason text, which may be empty; otherwise the link or the device's silence.
    void firmwareUpdateFailed(bool refusedByDevice, QString reason);
    // stage 1: bytes of the package downloaded of total (-1 unknown); stage 2: parts sent to the device.
    void firmwareUpdateProgress(int stage, double done, double total);
    // The device accepted the package but has not restarted within the bounded wait.
    void firmwareRestartOverdue();
    // The downloaded package cannot be used (too large, wrong size or digest, not a firmware
    // package); nothing was sent.
    void firmwarePackageRefused();
    // The package download received nothing for the stall bound and was given up.
    void firmwareDownloadStalled();
    // The link was lost while the update downloaded or went to the device; nothing was installed.
    void firmwareUpdateInterrupted();
    // The link dropped because the device restarts into its new firmware; the link comes back
    // by itself. Said in place of the connection error.
    void deviceRestartingForUpdate();
    // once per export taken on or refused: true only when the file was written; the user's
    // cancel ends an export without it
    void exportFileFinished(bool ok);
    // true only when the device answered "OK"
    void importFileFinished(bool ok);
    void importFileNotConfiguration();
    void technicalSupportProgressChanged(int progressPercent);
    void technicalSupportBusyChanged(bool busy);
    void getFirmware();
    void getLanguage();
    void getApp();
    void sendDatabaseToUploadToApiCtl(QJsonArray dbRecords);
    void sameDatabasesDetected();
    void dbComparisonError();
    void pdfReportStart();
private slots:
    // Priority transfers and support files.
    void sendConfigurationFile(QJsonObject payload);
    void onDbOutboundInfoAckFlushed() override;
    void startBinaryImportTransfer();
    void scheduleFirstImportChunkAfterReady();
    void sendNextImportBinaryChunk();
    void sendNextFirmwareBinaryChunk();
    bool technicalSupportUsesChunkedTransfer();
    void beginFirmwareUpdateSession();
    void scheduleFirstFirmwareChunkAfterReady();
    void sendFirmwareHandshakeRequest();
    void endFirmwareUpdateSession();
    void clearFirmwareTransferState();
    void clearTechnicalSupportImportState();
    void scheduleResumeAfterExportAck();
    void armNextExportChunkAfterAck();
    void armNextImportChunkAfterAck();
    void armNextFirmwareChunkAfterAck();
    bool extractImportPayloadFromConfig(QJsonObject config, QByteArray *outBytes, QString *outPath,
                                        QString *outFilename);
    // Cloud jobs: their behaviour lives in UpdateJobs, UploadJobs and SupportTicketJob.
    void onFirmwareDownloadFailed();
    void checkAppVersion(QString latestVersion, QString newFeatures);
    void checkFirmwareVersion(QString latestVersion, QString newFeatures);
    void checkLanguageVersion(QString latestVersion);
    void languageValidationAvailable(QJsonObject languageValidation);
    void saveLanguageDatabase(QByteArray dataReceived);
    void deleteFirmwareApiCtl();
    void deleteAppApiCtl();
    void deleteLangApiCtl();
    void firmwareOfflineCheck();
    void deleteTechnicalSupportApiCtl();
    void deleteUploadPatientDbCtl();
    void compareDbHashes(QJsonArray dbRecords, QString dbHash);
    void updateDbHash();
    void deleteDbUploadDbWriterCtl();
    void deleteDbUploadDbReaderCtl();
    // Detailed results and reports: their behaviour lives in DetailedResultsJobRunner and ReportController.
    void deleteDetailedResultsCtl();
    void deleteDetailedResultsCtlOD();
    void deleteDetailedResultsCtlOS();
    void deleteGeneratePdfReportCtl();
    void ODDetailedResultFinished();
    void OSDetailedResultFinished();
    void bothEyesDetailedResultFinished();
    void onPdfGenerationCompleted(bool success);

    // Priority transfers (PriorityTransfers): firmware, configuration import, log export.
public:
    PriorityTransfers *priorityTransfers() const { return transfers; }

private:
    void initPriorityTransfers();
    // The connection error is said unless the device is restarting after its update.
    void relayConnectionError(ProjectEnums::BluetoothConnectionError error);
    void onBluetoothStatusForUpdates(int status);
    PriorityTransfers *transfers = nullptr;
    // The device accepted its firmware: the next link loss is its restart.
    bool m_restartAfterUpdate = false;
    bool m_restartAnnounced = false;
    // A device state arrived since the link last went down: the update check may ask with it.
    bool m_stateOnThisLink = false;
    bool m_firmwareCheckHeld = false;
    // The start's check of the translation database and its first read, beside the window's
    // set-up; what reads the file otherwise (the report texts) waits for the check.
    std::shared_future<bool> m_languageChecked;
    // The check put the shipped file in place; the stored version of downloaded texts is forgotten.
    std::shared_ptr<std::atomic<bool>> m_shippedLanguageInstalled = std::make_shared<std::atomic<bool>>(false);
    void forgetLanguageVersionOfRemovedTexts();
    std::future<InterfaceTexts::Read> m_textsAhead;
    QString m_textsAheadColumn; // the language column that read holds

    // Published with no behaviour of their own.
signals:
    void saveFinished(bool status); // the patient pages handle their saves
private slots:
    void syncPriorityTransferSocketGuards();
};
