#pragma once

#include "cloud/CloudJobThread.h"
#include "cloud/FirmwarePackageCheck.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

class AppSettings;

// The controller's update jobs: firmware of the connected device, the application and the
// translation database. Each is a fresh cloud client on a thread of its own, wired by
// signature and released when the job ends; the slots run on the controller's thread.
class UpdateJobs : public QObject
{
    Q_OBJECT

public:
    // settings and save are the controller's; databasesDir holds the translation database.
    UpdateJobs(AppSettings *settings, std::function<void()> saveSettings, const QString &databasesDir,
               QObject *parent = nullptr);
    ~UpdateJobs() override;

    // What the device link reports of the connected device.
    void setDevice(const QString &serialNumber, const QString &softwareVersion,
                   const QString &updateFolder = QStringLiteral("Release"));
    QString updateFolder() const { return m_updateFolder; }
    void setAppVersion(const QString &version) { m_appVersion = version; }

    bool hasFirmwareJob() const { return m_firmware.exists(); }
    // downloadFirmware would ask for the package: a job exists and offered a newer version.
    bool canDownloadFirmware() const { return m_firmware.exists() && m_firmwareOffered; }
    bool hasAppJob() const { return m_app.exists(); }
    bool hasLanguageJob() const { return m_language.exists(); }

    static bool isFirmwareVersionLowerThan(const QString &version, const QString &minimum);

public slots:
    void updateFirmware();
    void updateApp();
    void updateLanguageValidation();
    void downloadFirmware();
    void downloadApp();
    void cancelFirmwareUpdate();
    void cancelAppUpdate();
    void cancelLangUpdate();

    void checkFirmwareVersion(QString latestVersion, QString newFeatures);
    void checkAppVersion(QString latestVersion, QString newFeatures);
    void checkLanguageVersion(QString latestVersion);
    void languageValidationAvailable(QJsonObject languageValidation);
    void saveLanguageDatabase(QByteArray dataReceived);
    void firmwareOfflineCheck();
    void onFirmwareDownloadFailed();
    void onFirmwarePackage(QByteArray package);
    // The package-address reply: its "sha256" (hex) and "size", when present, bind the download.
    void onFirmwarePackageAddress(QJsonObject addressReply);
    void deleteFirmwareApiCtl();
    void deleteAppApiCtl();
    void deleteLangApiCtl();

signals:
    void firmwareAvailable(QString version, QString newFeatures);
    void appAvailable(QString version, QString newFeatures);
    void firmwareOfflineAvailable();
    void getFirmware();
    void getApp();
    void getLanguage();
    void firmwareNetworkError();
    void firmwareServerError();
    void appNetworkError();
    void appServerError();
    void langNetworkError();
    void langServerError();
    // A downloaded translation database was refused; said once a session.
    void languageDownloadRefused();
    void getLanguageValidationConfigurationResults(QJsonObject results);
    // A checked package for the device (the controller's requestNewFirmware).
    void firmwarePackageReady(QByteArray package);
    // A firmware download ended in an error: an open update session ends.
    void firmwareDownloadFailed();
    // The downloaded package, or one cut off for its size, is not fit for the device.
    void firmwarePackageRefused();
    // The package download received nothing for the stall bound and was given up.
    void firmwareDownloadStalled();
    // Bytes of the package received, of the announced size (-1 when unknown).
    void firmwareDownloadProgress(qint64 received, qint64 total);

private slots:
    void onFirmwareNetworkError(bool packageTooLarge, bool stalled);

private:
    bool fromOtherJob(const CloudJobThread &job) const;

    AppSettings *m_settings;
    std::function<void()> m_saveSettings;
    QString m_databasesDir;
    QString m_serialNumber;
    QString m_softwareVersion;
    QString m_updateFolder = QStringLiteral("Release");
    QString m_appVersion;
    QString m_latestLanguageVersion;

    CloudJobThread m_firmware;
    CloudJobThread m_app;
    CloudJobThread m_language;
    bool m_firmwareOffered = false;
    bool m_firmwareDownloadAccepted = false;
    bool m_languageRefusalSaid = false;
    FirmwarePackageCheck::Expectation m_packageExpectation;
};
