#pragma once

#include "AppSettings.h"
#include "PinLock.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class QThread;
class QTimer;
class DbController;
class ZvDicomWrapper;

// The one back-end object behind the user interface (the QML singleton "MainController").
// It owns the local data folders, the long-lived worker threads and the settings, and
// forwards each domain to a class of its own.
class MainController : public QObject
{
    Q_OBJECT

public:
    explicit MainController(QObject *parent = nullptr);
    ~MainController() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    Q_INVOKABLE void resetInactivityTimer();
    Q_INVOKABLE QString getPatientsDir();

    // Settings and display options.
    Q_INVOKABLE void getUnitDisplayOptions();
    Q_INVOKABLE void setUnitDisplayConfiguration(int diopterPrecision, int axisPrecision, int cylinderNotation,
                                                 int eyeNotation, int keratometryUnit, int keratometryIndex,
                                                 int matchCurrentDevice, int vaNotation);
    Q_INVOKABLE void getPdfConfig();
    Q_INVOKABLE void setPdfConfig(QString storeName, QString storeAddress, QString storeLogoDir,
                                  double visualExamHandle1, double visualExamHandle2, QString customMessage,
                                  int customMessageCheck);
    Q_INVOKABLE void getScreeningOptions();
    Q_INVOKABLE void setScreeningConfiguration(bool enable, bool showPopUp);
    Q_INVOKABLE void getLanguageValidationOptions();
    Q_INVOKABLE void getLanguageValidationVersion();
    Q_INVOKABLE void setLanguageValidationConfiguration(int EN, int ES, int NL, int FR, int DE, int IT, int NO, int PT,
                                                        int SV, int ZH, int ZHT, int JA, int AR, int PL, int EL, int TR,
                                                        int DK);
    Q_INVOKABLE void setLanguageValidationVersion(QString languageVersion);
    Q_INVOKABLE QString getCurrentLanguage();
    Q_INVOKABLE void setCurrentLanguage(QString newLanguage);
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

    // Read access for the other back-end domains.
    bool isLoggedIn() const { return pinLock && pinLock->loggedIn(); }
    const AppSettings &settings() const { return m_settings; }
    QString settingsFilePath() const { return settingsDir + QStringLiteral("settings.ini"); }

signals:
    void inactivityLogout();

    void getUnitDisplayConfigurationResults(QJsonObject results);
    void setUnitDisplayConfigurationResults();
    void readFinished(QJsonObject data);
    void getScreeningConfigurationResults(QJsonObject results);
    void setScreeningConfigurationResults();
    void getLanguageValidationConfigurationResults(QJsonObject results);
    void getLanguageValidationVersionResult(QString languageVersion);
    void languageValuesSet();
    void getPatientDisplayConfigurationResults(QJsonObject results);
    void sendWorldCountriesListToQML(QStringList countryList);
    void newSettingsShadow(QJsonObject settingsShadow);

private slots:
    void onDicomGenerationCompleted(bool success, QString message);
    void dbSavePatientFinished(QString error);

private:
    void createAppFolders();
    void applyDefaultConfiguration();
    void loadSettings();
    void saveSettings();
    void initBluetoothManager();

    // Local data folder tree.
    QString appDataDir;
    QString bluetoothDir;
    QString patientsDir;
    QString detailedResultsDir;
    QString pdfReportDir;
    QString settingsDir;
    QString deviceLogsDir;

    DbController *dbWorker = nullptr;
    QThread *dbWorkerThread = nullptr;
    bool dbWorkerRunning = false;
    bool cleanupInProgress = false;

    QTimer *inactivityTimer = nullptr;
    bool inactivityPausedByConnection = false;
    bool verboseLogging = false;

    QThread *dicomThread = nullptr;
    ZvDicomWrapper *dicomWrapper = nullptr;

    QObject *btManager = nullptr;
    QThread *btThread = nullptr;
    bool noLocalAdapter = false;

    int databaseStatus = 1; // SYNCED
    bool isDbSynced = true;

    AppSettings m_settings;
    std::unique_ptr<PinLock> pinLock;
};
