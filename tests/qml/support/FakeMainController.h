#pragma once

#include "ProjectEnums.h"
#include "device/DeviceState.h"
#include "device/DisplayOptions.h"
#include "patients/PatientLogModel.h"
#include "patients/PatientResultsSource.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <QVariantMap>
#include <utility>

#include <memory>

class QTemporaryDir;
// Stands in for the back end's MainController in the QML tests: answers from fields the
// test sets and logs every call, so a test can tell what a document asked of the back end.
// Every member published under a name of the controller's interface has that member's form
// (tests/app/tst_uicontract checks it); the others are the tests' own controls, listed in
// testControls().
class FakeMainController : public QObject, public PatientResultsSource
{
    Q_OBJECT
    Q_INTERFACES(PatientResultsSource)
    Q_PROPERTY(QString currentLanguage MEMBER m_currentLanguage NOTIFY currentLanguageChanged)
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)
    // The controller's two Bluetooth values. Writing one stores it without a report (a page's
    // start state, or a controller ahead of a document); a test that writes and then emits
    // does what the controller does. Emitting alone stores the reported value too, but only
    // after the documents' handlers ran (QML receivers come first), so a document reading the
    // value inside its handler sees the one before.
    Q_PROPERTY(int bluetoothStatus READ bluetoothStatus WRITE setBluetoothStatus NOTIFY bluetoothStatusChanged)
    Q_PROPERTY(
        QString pairedDevicesList READ pairedDevicesList WRITE setPairedDevicesList NOTIFY pairedDevicesListChanged)
    // Answers the tests set before they trigger a call.
    Q_PROPERTY(bool noLocalAdapter MEMBER m_noLocalAdapter NOTIFY noLocalAdapterChanged)
    Q_PROPERTY(int quickstart MEMBER m_quickstart NOTIFY quickstartChanged)
    // The device's state as the JSON object the device reports; each text written is read by the
    // controller's own reading (DeviceShadowRecord) into deviceState, the reset record for what it
    // leaves out. A text that is no JSON object, or that the reading refuses, leaves deviceState
    // as it was.
    Q_PROPERTY(QString deviceShadow MEMBER m_deviceShadow NOTIFY deviceShadowChanged)
    Q_PROPERTY(DeviceState *deviceState READ deviceState CONSTANT)
    Q_PROPERTY(QString alias MEMBER m_alias NOTIFY aliasChanged)
    Q_PROPERTY(int dataUsagePolicy MEMBER m_dataUsagePolicy NOTIFY dataUsagePolicyChanged)
    Q_PROPERTY(bool loginFileExists MEMBER m_loginFileExists NOTIFY loginFileExistsChanged)
    Q_PROPERTY(QString correctPin MEMBER m_correctPin NOTIFY correctPinChanged)
    // Login: the code generatePUK answers ("" for a login that could not be written) and
    // checkPUK accepts (blanks around it ignored), the seconds loginLockRemainingSeconds answers,
    // and the text of the last checkPIN, checkPUK or generatePUK call.
    Q_PROPERTY(QString recoveryCode MEMBER m_recoveryCode NOTIFY loginAnswersChanged)
    Q_PROPERTY(int lockRemaining MEMBER m_lockRemaining NOTIFY loginAnswersChanged)
    Q_PROPERTY(QString lastLoginText MEMBER m_lastLoginText NOTIFY loginAnswersChanged)
    // What updateSettings answers.
    Q_PROPERTY(bool settingsSent MEMBER m_settingsSent NOTIFY loginAnswersChanged)
    Q_PROPERTY(QJsonObject languageValidation MEMBER m_languageValidation NOTIFY languageValidationChanged)
    // Connected device page: the stored options the getters answer with inside the call, the
    // outcome of the calls that can fail, the id the next report request gets and the arguments
    // of the last one.
    // The stored unit display options (keys as settings.ini's JSON form), which the published
    // display options show with the device units of deviceShadow (those while bluetoothStatus is
    // CONNECTED) by the application's rule.
    Q_PROPERTY(QJsonObject unitDisplayOptions MEMBER m_unitDisplayOptions NOTIFY connectedAnswersChanged)
    Q_PROPERTY(DisplayOptions *displayOptions READ displayOptions CONSTANT)
    Q_PROPERTY(DisplayOptions *deviceDisplayOptions READ deviceDisplayOptions CONSTANT)
    Q_PROPERTY(QJsonObject screeningOptions MEMBER m_screeningOptions NOTIFY connectedAnswersChanged)
    Q_PROPERTY(QJsonObject pdfConfig MEMBER m_pdfConfig NOTIFY connectedAnswersChanged)
    Q_PROPERTY(bool createPatientFails MEMBER m_createPatientFails NOTIFY connectedAnswersChanged)
    Q_PROPERTY(bool exportSucceeds MEMBER m_exportSucceeds NOTIFY connectedAnswersChanged)
    Q_PROPERTY(bool updatesSucceed MEMBER m_updatesSucceed NOTIFY connectedAnswersChanged)
    Q_PROPERTY(int nextPdfJobId MEMBER m_nextPdfJobId NOTIFY connectedAnswersChanged)
    Q_PROPERTY(QVariantMap lastReportRequest MEMBER m_lastReportRequest NOTIFY connectedAnswersChanged)
    // Report wizard: the files existingFiles finds (compared as given) and the page total
    // reportPageCount answers.
    Q_PROPERTY(QStringList existingFileList MEMBER m_existingFileList NOTIFY connectedAnswersChanged)
    Q_PROPERTY(int reportPages MEMBER m_reportPages NOTIFY connectedAnswersChanged)
    // Detailed results page: the ids the next getDetailedResults calls answer with, first first
    // (0 a refusal; once empty, fresh ids counting up), and the arguments of every call. The
    // tests emit sendSurfaces2QML and detailedResultsImagesSaved themselves.
    Q_PROPERTY(QVariantList detailedResultsIds MEMBER m_detailedResultsIds NOTIFY detailedAnswersChanged)
    Q_PROPERTY(QVariantList detailedResultsRequests MEMBER m_detailedResultsRequests NOTIFY detailedAnswersChanged)
    // The records page: the synchronisation status (stored without a report, like the Bluetooth
    // status), the rows the list queries answer with (Results rows carry serialNumber,
    // Patients rows none; the search text and the serial filter are applied), the answers of
    // the connected device's identity, the study IDs that have results, and the outcome of
    // the exports, whose result signals come queued.
    Q_PROPERTY(int databaseStatus READ databaseStatus WRITE setDatabaseStatus NOTIFY dbStatusChanged)
    Q_PROPERTY(QVariantMap syncProgress READ syncProgress WRITE setSyncProgress NOTIFY syncProgressChanged)
    Q_PROPERTY(QVariantMap databaseProblem READ databaseProblem WRITE setDatabaseProblem NOTIFY databaseProblemChanged)
    Q_PROPERTY(
        bool deviceStateRefused READ deviceStateRefused WRITE setDeviceStateRefused NOTIFY deviceStateRefusedChanged)
    Q_PROPERTY(QVariantList logResults MEMBER m_logResults NOTIFY recordsAnswersChanged)
    // The device patients patientsCopiedAgain answers with, of those it is asked about.
    Q_PROPERTY(QVariantList copiedAgain MEMBER m_copiedAgain NOTIFY recordsAnswersChanged)
    // What notCopiedDeviceResults answers.
    Q_PROPERTY(QVariantList notCopied MEMBER m_notCopied NOTIFY recordsAnswersChanged)
    Q_PROPERTY(QVariantList logPatients MEMBER m_logPatients NOTIFY recordsAnswersChanged)
    Q_PROPERTY(QStringList logSerialNumbers MEMBER m_logSerialNumbers NOTIFY recordsAnswersChanged)
    Q_PROPERTY(QString connectedSerial MEMBER m_connectedSerial NOTIFY recordsAnswersChanged)
    Q_PROPERTY(int connectedReset MEMBER m_connectedReset NOTIFY recordsAnswersChanged)
    Q_PROPERTY(QStringList studiesWithResults MEMBER m_studiesWithResults NOTIFY recordsAnswersChanged)
    Q_PROPERTY(bool csvExportSucceeds MEMBER m_csvExportSucceeds NOTIFY recordsAnswersChanged)
    Q_PROPERTY(bool saveSucceeds MEMBER m_saveSucceeds NOTIFY recordsAnswersChanged)
    // The export answers exportNothingSelected() (before csvExportSucceeds is looked at).
    Q_PROPERTY(bool csvExportMatchesNothing MEMBER m_csvExportMatchesNothing NOTIFY recordsAnswersChanged)
    Q_PROPERTY(QVariantList lastExportSelection MEMBER m_lastExportSelection NOTIFY recordsAnswersChanged)
    // The export does not answer: the test sends exportProgress and the outcome itself;
    // cancelExport() then answers exportCancelled(), queued.
    Q_PROPERTY(bool csvExportHeld MEMBER m_csvExportHeld NOTIFY recordsAnswersChanged)
    // Device settings page: what getIsDbSynced answers (the controller's own flag, not the status).
    Q_PROPERTY(bool dbSynced MEMBER m_dbSynced NOTIFY connectedAnswersChanged)
    // What dbLastSync answers: the last finished copy's time, of an earlier session too.
    Q_PROPERTY(QString lastSync MEMBER m_lastSync NOTIFY connectedAnswersChanged)
    // What restoreSettings (the factory reset was sent) and copyStoreLogoToLocalFolder answer.
    Q_PROPERTY(bool restoreSent MEMBER m_restoreSent NOTIFY connectedAnswersChanged)
    Q_PROPERTY(bool logoCopied MEMBER m_logoCopied NOTIFY connectedAnswersChanged)
    // Support section: how checkConnectivity answers (1 online, 0 offline, both queued; -1 an
    // unusable address, id 0; -2 no answer, the test emits connectivityChecked) and its last id.
    Q_PROPERTY(int connectivityAnswer MEMBER m_connectivityAnswer NOTIFY supportAnswersChanged)
    Q_PROPERTY(int lastConnectivityId MEMBER m_lastConnectivityId NOTIFY supportAnswersChanged)
    // Technical support page: the names obtainWorldCountriesList reports within the call, and
    // every sendComplainFormToWrike call as {form, files} (the two JSON texts). The tests emit
    // the transfers' and the ticket's signals themselves.
    Q_PROPERTY(QStringList countries MEMBER m_countries NOTIFY supportAnswersChanged)
    Q_PROPERTY(QVariantList complaints MEMBER m_complaints NOTIFY supportAnswersChanged)
    // File dialogs: the request map of the last chooseFile call ({} before one) and its id;
    // answerFileChoice(url) answers it as the dialog would ("" a cancel).
    Q_PROPERTY(QVariantMap lastFileChoice MEMBER m_lastFileChoice NOTIFY fileChoiceAnswersChanged)
    Q_PROPERTY(int lastFileChoiceId MEMBER m_lastFileChoiceId NOTIFY fileChoiceAnswersChanged)

public:
    explicit FakeMainController(QObject *parent = nullptr);
    ~FakeMainController() override;

    // Members that only tests use: the call log and the answers they set.
    static QStringList testControls();

    QStringList calls() const { return m_calls; }
    int bluetoothStatus() const { return m_bluetoothStatus; }
    int databaseStatus() const { return m_databaseStatus; }
    void setDatabaseStatus(int status) { m_databaseStatus = status; }
    QVariantMap syncProgress() const { return m_syncProgress; }
    void setSyncProgress(const QVariantMap &progress)
    {
        m_syncProgress = progress;
        emit syncProgressChanged(progress);
    }
    // A status set by the test starts the device units anew, as a new connection would.
    void setBluetoothStatus(int status)
    {
        m_bluetoothStatus = status;
        m_displayOptions->clearDeviceUnits();
        m_deviceDisplayOptions->clearDeviceUnits();
        publishDisplayOptions();
    }
    DisplayOptions *displayOptions() const { return m_displayOptions; }
    DisplayOptions *deviceDisplayOptions() const { return m_deviceDisplayOptions; }
    DeviceState *deviceState() const { return m_deviceState; }
    const DeviceShadowRecord &deviceRecord() const override { return m_deviceState->record(); }
    QVariantMap databaseProblem() const { return m_databaseProblem; }
    void setDatabaseProblem(const QVariantMap &problem)
    {
        m_databaseProblem = problem;
        emit databaseProblemChanged();
    }
    bool deviceStateRefused() const { return m_deviceStateRefused; }
    void setDeviceStateRefused(bool refused)
    {
        if (std::exchange(m_deviceStateRefused, refused) != refused)
            emit deviceStateRefusedChanged();
    }
    QString pairedDevicesList() const { return m_pairedDevicesList; }
    void setPairedDevicesList(const QString &list) { m_pairedDevicesList = list; }
    Q_INVOKABLE void clearCalls();

    Q_INVOKABLE QString getCurrentLanguage();
    Q_INVOKABLE void setCurrentLanguage(QString newLanguage);
    // Read from the translation database of the engine's offline storage (setDatabasesDir), not
    // logged: reading texts is no action of the user.
    Q_INVOKABLE QVariantMap interfaceTexts(QStringList tables, QString column);
    // The local storage's "Databases" folder of the host's engine.
    void setDatabasesDir(const QString &dir) { m_databasesDir = dir; }

    // Window shell and its sections: each call is logged with its arguments.
    Q_INVOKABLE int getDataUsagePolicy();
    Q_INVOKABLE void loadDatabase();
    Q_INVOKABLE void updateLanguageValidation();
    Q_INVOKABLE void getLanguageValidationOptions();
    Q_INVOKABLE void uploadPatientDbsToAWS();
    Q_INVOKABLE QVariantList buildLanguageOptions(QJsonObject validationJson);
    Q_INVOKABLE void disconnectFromDevice();
    Q_INVOKABLE void resetInactivityTimer();
    Q_INVOKABLE bool checkifLoginFileExists();
    Q_INVOKABLE QString generatePUK(QString pin);
    Q_INVOKABLE bool checkPIN(QString enteredPIN);
    Q_INVOKABLE bool checkPUK(QString enteredPUK);
    Q_INVOKABLE int loginLockRemainingSeconds();
    // Bluetooth: deletePairedDevice reports the shortened list and disconnectFromDevice the
    // status BTON from within the call, as the controller does.
    Q_INVOKABLE void isDeviceNotConnectedPageActive(bool isActive);
    Q_INVOKABLE void startScanning();
    Q_INVOKABLE void connectToDevice(QString macAddress);
    Q_INVOKABLE void deletePairedDevice(QString macAddress);
    Q_INVOKABLE void sendBtSecurityCode(QString securityCode);
    Q_INVOKABLE bool isNoLocalAdapterAvailable();
    Q_INVOKABLE void setDataUsagePolicy(int dataUsage);
    Q_INVOKABLE int getAndUpdateQuickstart();
    Q_INVOKABLE QString getAlias();
    // Stores the alias, then reports it, as the controller does.
    Q_INVOKABLE void setAlias(QString alias);
    Q_INVOKABLE QString dbLastSync();
    Q_INVOKABLE bool getIsDbSynced();
    Q_INVOKABLE bool restoreSettings();
    Q_INVOKABLE void updateFirmware();
    Q_INVOKABLE void downloadFirmware();
    Q_INVOKABLE void cancelFirmwareUpdate();
    // The three overloads of the controller; the log tells the one QML picked ("5", true, "text").
    Q_INVOKABLE bool updateSettings(QString key, QString value);
    Q_INVOKABLE bool updateSettings(QString key, int value);
    Q_INVOKABLE bool updateSettings(QString key, bool value);
    Q_INVOKABLE bool dbDeleteRecord(int patientId, QString serialNumber, int resetIndex);
    Q_INVOKABLE bool dbDeletePatient(QString studyId);

    // Patients and result series live in a real patient database (the application's own
    // schema and database layer) in a temporary folder: the calls below reach it as the
    // controller's do. The tests' controls: resetPatients starts an empty database;
    // addFakePatient creates a patient from a map of patients columns (text values);
    // addFakeResult stores one results row (columns as given, the rest defaults); tieSeries
    // ties a series to a patient, storing one result for it first when it has none;
    // fakeDbRows runs one statement (a query, or a change made behind the page) and answers its rows;
    // storedPatient reads a patient's row as stored (patients columns, deciphered).
    Q_INVOKABLE void resetPatients();
    Q_INVOKABLE void addFakePatient(QVariantMap patient);
    Q_INVOKABLE bool addFakeResult(QVariantMap columns);
    Q_INVOKABLE void tieSeries(QString plainStudyId, int patientId, QString serialNumber, int resetIndex);
    Q_INVOKABLE QVariantList fakeDbRows(QString sql, QVariantList binds = {});
    Q_INVOKABLE QVariantMap storedPatient(QString plainStudyId);
    Q_INVOKABLE QString getStudyIdForPatient(QString serialNumber, int patientId, int resetIndex);
    Q_INVOKABLE QVariantMap getPatient(QString plainStudyId);
    Q_INVOKABLE QVariantList getAllPatients();
    Q_INVOKABLE bool studyIdExistsInPatients(QString plainStudyId);
    Q_INVOKABLE QString createPatient(QString plainStudyId) override;
    Q_INVOKABLE bool updatePatientField(QString key, QVariant value, QString plainStudyId) override;
    Q_INVOKABLE bool assignResultToPatient(QString plainStudyId, int patientId, QString serialNumber,
                                           int resetIndex) override;
    Q_INVOKABLE bool unassignResult(QString date, int patientId, QString serialNumber, int resetIndex) override;
    Q_INVOKABLE QVariantList getInfoRowsByStudyId(QString plainStudyId);
    Q_INVOKABLE QVariantList getResultsForEye(QString eye, int patientId, QString serialNumber, int resetIndex);
    Q_INVOKABLE QString getResultsFingerprint(QVariantList series);
    Q_INVOKABLE QVariantMap getResultsTable(QVariantList series) override;
    Q_INVOKABLE QVariantList getUnassignedFilteredRecords(QString filter);
    Q_INVOKABLE bool updatePatientStudyId(QString newPlainId, QString oldPlainId);
    Q_INVOKABLE void copyPatientInfo(QString plainStudyId);
    Q_INVOKABLE bool updatePdfCounter(int patientId, QString serialNumber, int resetIndex, QString datetime,
                                      QString eye, QString measureMode, QString softwareVersion);
    Q_INVOKABLE bool exportToTextFile(QString filename, QString content);
    Q_INVOKABLE int generatePdfReport(QVariantMap request);
    Q_INVOKABLE void getScreeningOptions();
    Q_INVOKABLE void setScreeningConfiguration(bool enable, bool showPopUp);
    Q_INVOKABLE void getPdfConfig();
    Q_INVOKABLE void setPdfConfig(QString storeName, QString storeAddress, QString storeLogoDir,
                                  double visualExamHandle1, double visualExamHandle2, QString customMessage,
                                  int customMessageCheck);
    Q_INVOKABLE bool copyStoreLogoToLocalFolder(QString sourcePath);
    Q_INVOKABLE QStringList existingFiles(QStringList urls);
    Q_INVOKABLE int reportPageCount(QVariantMap sections, QVariantMap selectedOD, QVariantMap selectedOS);
    Q_INVOKABLE void manualDisconnectCheck();
    Q_INVOKABLE void updateScreeningCfg(QVariantMap screeningCfg);
    Q_INVOKABLE void getBluetoothStatus();
    Q_INVOKABLE bool setDisplayOption(const QString &name, int value);
    Q_INVOKABLE int getDetailedResults(QVariantList zernikeCoefficients, QVariantList autorrefractionOneEye,
                                       QVariantList subjectiveRefractionOneEye, QVariantList currentGlassesOneEye,
                                       float pupilSize, int cylinderNotation);

    // Records page: list queries, device identity, patients, deletion and exports.
    // The real list model over logResults / logPatients; each query is logged as
    // "queryPatientLog(patientsTab,search,connectedSN,snFilter,dateFrom,dateTo)".
    Q_PROPERTY(PatientLogModel *patientLogModel READ patientLogModel CONSTANT)
    PatientLogModel *patientLogModel();
    Q_INVOKABLE QVariantList getFilteredRecords(bool patientsTab, QString filter, QString connectedSN,
                                                int connectedResetIdx, QString snFilter, QString dateFrom,
                                                QString dateTo);
    Q_INVOKABLE QStringList getDistinctSerialNumbers(QString dateFrom, QString dateTo);
    Q_INVOKABLE QString connectedDatabase();
    Q_INVOKABLE int getConnectedResetIndex(QString serialNumber);
    Q_INVOKABLE QVariantList patientsCopiedAgain(QString serialNumber, int resetIndex, QVariantList deleted);
    QVariantList notCopiedDeviceResults() override { return m_notCopied; }
    Q_INVOKABLE QString addPatient();
    Q_INVOKABLE bool isStudyResultAssignedToPatient(QString studyId);
    Q_INVOKABLE void updateOldDB();
    Q_INVOKABLE void exportSelectionToCSV(QVariantList list);
    Q_INVOKABLE void dbDownload();
    Q_INVOKABLE bool dbRestore();
    Q_INVOKABLE bool saveDatabase(QString path);
    Q_INVOKABLE void discardExport();
    Q_INVOKABLE void cancelExport();
    Q_INVOKABLE int chooseFile(QVariantMap request);
    Q_INVOKABLE void answerFileChoice(QString url);
    Q_INVOKABLE void updateApp();
    Q_INVOKABLE void cancelAppUpdate();
    Q_INVOKABLE int checkConnectivity();
    Q_INVOKABLE void obtainWorldCountriesList();
    // Without an argument (the controller's default file) it logs "requestLogsExport()".
    Q_INVOKABLE void requestLogsExport(QString filePath = QString());
    Q_INVOKABLE void requestConfigurationImport(QString filePath);
    Q_INVOKABLE void cancelLogsExportRequest();
    Q_INVOKABLE void sendComplainFormToWrike(QString formData, QString uploadedFilepaths);
    // Logs "cancelComplainForm()" and answers ticketFiled.
    Q_INVOKABLE bool cancelComplainForm();
    Q_PROPERTY(bool ticketFiled MEMBER m_ticketFiled NOTIFY supportAnswersChanged)

signals:
    void newAlias(QString alias);
    void getScreeningConfigurationResults(QJsonObject results);
    void setScreeningConfigurationResults();
    void readFinished(QJsonObject data);
    void pdfReportFinished(int jobId, bool ok, QString error);
    void connectedAnswersChanged();
    void detailedAnswersChanged();
    void bluetoothStatusRetrieved(int _btStatus);
    void displayOptionSet();
    void sendSurfaces2QML(QJsonArray surface, QJsonArray LOA_surface, QJsonArray HOA_surface, float arcmin,
                          float axisWM, float axisWM_LOA, float axisWM_HOA, QVariantList zernikeList, int requestId);
    void detailedResultsImagesSaved(QString folderUrl, int requestId);
    void recordsAnswersChanged();
    void patientLogRecordsArrived(QVariantList records);
    void databaseSaved();
    void exportFailed();
    void exportNothingSelected();
    void exportProgress(int percent);
    void exportCancelled();
    void fileChosen(int requestId, QString url);
    void importFileNotConfiguration();
    void fileChoiceAnswersChanged();
    void supportAnswersChanged();
    void connectivityChecked(int requestId, bool online);
    void sendWorldCountriesListToQML(QStringList countryList);
    void exportFileFinished(bool ok);
    void importFileFinished(bool ok);
    void technicalSupportProgressChanged(int progressPercent);
    void sendComplainFormToWrikeFinishedToQML();
    void supportNetworkError();
    void supportServerError();
    void supportTicketFiledWithoutAttachments();
    void supportTicketFiledAfterCancel();
    void supportTicketMayHaveArrived();
    void appNetworkError();
    void appServerError();
    // Emitted by the tests (signals are callable from QML) in place of the back end.
    void bluetoothStatusChanged(int status, QString name, QString mac, QString error);
    void pairedDevicesListChanged(QString nameMacList);
    void startScanningStarted();
    void btConnectionErrorOccurred(ProjectEnums::BluetoothConnectionError e);
    void btScanErrorOccurred(ProjectEnums::BluetoothScanError e);
    void bluetoothSecurityRequested();
    void badSecurityCode();
    void appAvailable(QString version, QString newFeatures);
    void deviceShadowUpdated();
    void firmwareAvailable(QString version, QString newFeatures);
    void firmwareUpdateCancel();
    void firmwareNetworkError();
    void firmwareServerError();
    void firmwareOfflineAvailable();
    void firmwareUpdateFailed(bool refusedByDevice, QString reason);
    void firmwareUpdateProgress(int stage, double done, double total);
    void firmwareRestartOverdue();
    void firmwarePackageRefused();
    void languageDownloadRefused();
    void deviceRestartingForUpdate();
    void firmwareDownloadStalled();
    void firmwareUpdateInterrupted();
    void dbStatusChanged(int status, QString lastSync);
    void syncProgressChanged(QVariantMap progress);
    void databaseUpdated();
    void technicalSupportBusyChanged(bool busy);
    void inactivityLogout();
    void settingsSaveFailed();
    void databaseProblemChanged();
    void deviceStateRefusedChanged();
    void getLanguageValidationConfigurationResults(QJsonObject results);
    void noLocalAdapterChanged();
    void quickstartChanged();
    void deviceShadowChanged();
    void aliasChanged();
    void dataUsagePolicyChanged();
    void loginFileExistsChanged();
    void correctPinChanged();
    void loginAnswersChanged();
    void languageValidationChanged();

    void currentLanguageChanged();
    void callsChanged();
    void languageValuesSet();

private:
    void log(const QString &call);
    // databaseSaved or exportFailed, queued, as the export outcome says.
    void answerExportLater();
    // The patients folder of the database, made on first use.
    QString patientsDir();

    QString m_currentLanguage = QStringLiteral("EN");
    QStringList m_calls;
    int m_bluetoothStatus = 0;
    QString m_pairedDevicesList;
    bool m_deviceStateRefused = false;
    bool m_noLocalAdapter = false;
    int m_quickstart = 0;
    QString m_deviceShadow = QStringLiteral("{}");
    QString m_alias;
    int m_dataUsagePolicy = 0;
    bool m_loginFileExists = true;
    QString m_correctPin = QStringLiteral("1234");
    QString m_recoveryCode = QStringLiteral("0123456789AB");
    int m_lockRemaining = 0;
    QString m_lastLoginText;
    bool m_settingsSent = true;
    QJsonObject m_languageValidation;
    QJsonObject m_unitDisplayOptions;
    DisplayOptions *m_displayOptions = nullptr;
    DisplayOptions *m_deviceDisplayOptions = nullptr;
    void publishDisplayOptions();
    DeviceState *m_deviceState = nullptr;
    void readDeviceShadow();
    QJsonObject m_screeningOptions;
    QJsonObject m_pdfConfig;
    bool m_createPatientFails = false;
    bool m_exportSucceeds = true;
    bool m_updatesSucceed = true;
    int m_nextPdfJobId = 1;
    QVariantMap m_lastReportRequest;
    QStringList m_existingFileList;
    int m_reportPages = 3;
    std::unique_ptr<QTemporaryDir> m_patientsRoot;
    QString m_databasesDir;
    QVariantList m_detailedResultsIds;
    QVariantList m_detailedResultsRequests;
    int m_lastDetailedResultsId = 0;
    int m_databaseStatus = ProjectEnums::SYNCED;
    QVariantMap m_syncProgress;
    QVariantMap m_databaseProblem;
    QVariantList m_logResults;
    QVariantList m_copiedAgain;
    QVariantList m_notCopied;
    PatientLogModel *m_patientLogModel = nullptr;
    QVariantList m_logPatients;
    QStringList m_logSerialNumbers;
    QString m_connectedSerial;
    int m_connectedReset = 0;
    QStringList m_studiesWithResults;
    bool m_csvExportSucceeds = true;
    bool m_saveSucceeds = true;
    bool m_csvExportMatchesNothing = false;
    bool m_csvExportHeld = false;
    QVariantList m_lastExportSelection;
    QVariantMap m_lastFileChoice;
    int m_lastFileChoiceId = 0;
    int m_generatedIds = 0; // study IDs addPatient() hands out
    bool m_dbSynced = true;
    QString m_lastSync;
    bool m_restoreSent = true;
    bool m_logoCopied = true;
    int m_connectivityAnswer = 1;
    int m_lastConnectivityId = 0;
    QStringList m_countries;
    QVariantList m_complaints;
    bool m_ticketFiled = false;
};
