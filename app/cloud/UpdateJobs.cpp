/*
 * Runs three independent cloud jobs, for device firmware, the application and the translation
 * database, each through a CloudJobThread whose ApiController is wired up here. A job
 * authenticates, asks for a version or the language validation, and compares the version reply:
 * firmware and application results are announced, while a newer translation is fetched at once.
 * Replies arrive as signals from the job's thread, so the slots that release a job in answer to
 * one first ask fromOtherJob whether the sender still belongs to it. Within a job the connection
 * order counts, with the result handled first and the release last. setDevice has to come before
 * updateFirmware, which builds its request from the stored device data.
 */
#include "cloud/UpdateJobs.h"
#include "DeviceModelRule.h"
#include "LogCategories.h"

#include "ApiController.h"
#include "LanguageCodes.h"
#include "LogCategories.h"
#include "ProjectEnums.h"
#include "cloud/UpdateVersions.h"
#include "settings/AppSettings.h"
#include "settings/LanguageDatabase.h"

#include <QDebug>
#include <QThread>

#include <utility>

#ifndef ZV_APP_VERSION
// Used when the build defines no version. It compares as 0.0.0, so a reply with a higher number in
// its first three parts counts as newer until setAppVersion replaces it.
#define ZV_APP_VERSION "0.0.0"
#endif

// Starts no job. The settings pointer is kept without ownership and read whenever a job is
// created, so it has to stay valid as long as jobs can start.
UpdateJobs::UpdateJobs(AppSettings *settings, std::function<void()> saveSettings, const QString &databasesDir,
                       QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_saveSettings(std::move(saveSettings))
    , m_databasesDir(databasesDir)
    , m_appVersion(QStringLiteral(ZV_APP_VERSION))
{}

UpdateJobs::~UpdateJobs()
{
    // The progress hook and the posted lambdas capture this, so the jobs are stopped while the
    // object and its members are still whole.
    m_firmware.stopAndWait();
    m_app.stopAndWait();
    m_language.stopAndWait();
}

// Only stores the values. A running firmware job keeps the channel it was created with, but
// checkFirmwareVersion compares against the version held when the reply arrives.
void UpdateJobs::setDevice(const QString &serialNumber, const QString &softwareVersion, const QString &updateFolder)
{
    m_serialNumber = serialNumber;
    m_softwareVersion = softwareVersion;
    // The folder serves as the channel of all three jobs, so an empty one falls back to the
    // default instead of reaching a request.
    m_updateFolder = updateFolder.isEmpty() ? QStringLiteral("Release") : updateFolder;
}

bool UpdateJobs::isFirmwareVersionLowerThan(const QString &version, const QString &minimum)
{
    return UpdateVersions::isLowerThan(version, minimum);
}

bool UpdateJobs::fromOtherJob(const CloudJobThread &job) const
{
    // A queued signal of a job released meanwhile must not act on its successor.
    const QObject *s = sender();
    // A plain call has no sender and passes, as does a signal of this object. Only a foreign
    // sender that the given job does not own is turned away.
    return s && s != this && !job.owns(s);
}

// ---- firmware ---------------------------------------------------------------------------

void UpdateJobs::updateFirmware()
{
    // The previous job goes first, together with its offer, its acceptance and the digest and size
    // expected of its package, so that none of them is applied to the new one.
    m_firmware.release();
    m_firmwareOffered = false;
    m_firmwareDownloadAccepted = false;
    m_packageExpectation = {};

    const int deviceType = DeviceModelRule::modelOf(m_serialNumber);
    // A device on exactly 6.0.3 asks the Patch channel whatever folder was set; 6.0.4, for
    // instance, uses m_updateFolder.
    const QString channel = m_softwareVersion == QLatin1String("6.0.3") ? QStringLiteral("Patch") : m_updateFolder;

    m_firmware = CloudJobThread::create(deviceType, channel, m_settings->language);
    ApiController *api = m_firmware.api();
    // Signal and slot both belong to the client, so the version request follows authentication on
    // the job's thread without a detour through this object.
    connect(api, &ApiController::authenticationFinished, api, &ApiController::requestVersion);
    connect(api, &ApiController::checkVersion, this, &UpdateJobs::checkFirmwareVersion);
    connect(api, &ApiController::checkVersion, api, &ApiController::saveSoftwareVersionAWS);
    // The request is a signal so that requestSoftwareUrl runs on the client's thread, not on that
    // of the caller of downloadFirmware.
    connect(this, &UpdateJobs::getFirmware, api, &ApiController::requestSoftwareUrl);
    // Slots are served in the order of connection: on a network error the failure is told first,
    // its cause follows through the posted lambda, and the job is released last.
    connect(api, &ApiController::networkError, this, &UpdateJobs::onFirmwareDownloadFailed);
    // A package cut off for its size is this side's refusal, not the network's: read in the
    // job's thread when the error is emitted.
    connect(
        api, &ApiController::networkError, api,
        [this, api]() {
            // Both flags are copied into the posted call, because the client may already be gone
            // when this object's thread gets to it.
            const bool tooLarge = api->downloadTooLarge();
            const bool stalled = api->downloadStalled();
            QMetaObject::invokeMethod(
                this, [this, tooLarge, stalled]() { onFirmwareNetworkError(tooLarge, stalled); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    connect(api, &ApiController::networkError, this, &UpdateJobs::deleteFirmwareApiCtl);
    connect(api, &ApiController::serverError, this, &UpdateJobs::onFirmwareDownloadFailed);
    connect(api, &ApiController::serverError, this, &UpdateJobs::firmwareServerError);
    connect(api, &ApiController::serverError, this, &UpdateJobs::deleteFirmwareApiCtl);
    // The address reply may announce the package's digest and size: hand it over, read on the
    // job's thread at the moment the package arrives, ahead of the package itself.
    connect(
        api, &ApiController::softwarePkgAvailable, api,
        [this, api]() {
            const QJsonObject reply = api->packageAddressReply();
            QMetaObject::invokeMethod(
                this, [this, reply]() { onFirmwarePackageAddress(reply); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    connect(api, &ApiController::softwarePkgAvailable, this, &UpdateJobs::onFirmwarePackage);
    // This has to stay behind onFirmwarePackage: once the job is released it no longer owns the
    // sender, and the package would be dropped as coming from another job.
    connect(api, &ApiController::softwarePkgAvailable, this, &UpdateJobs::deleteFirmwareApiCtl);
    m_firmware.endOn(&ApiController::softwarePkgAvailable);
    m_firmware.endOn(&ApiController::serverError);
    m_firmware.endOn(&ApiController::networkError);
    // The hook only posts, so firmwareDownloadProgress is emitted on this object's thread wherever
    // the hook itself is called.
    api->setDownloadProgressHook([this](qint64 received, qint64 total) {
        QMetaObject::invokeMethod(
            this, [this, received, total]() { emit firmwareDownloadProgress(received, total); }, Qt::QueuedConnection);
    });
    // Device data and connections are complete before start(), since the first signals may follow
    // at once.
    api->setDeviceInfoValues(m_serialNumber, m_softwareVersion);
    m_firmware.start();
}

void UpdateJobs::downloadFirmware()
{
    // The offer flag alone is not enough: after a network error it can still be set although the
    // job has been released.
    if (!m_firmware.exists() || !m_firmwareOffered)
        return;
    // Set before asking, so that checkFirmwareVersion recognises a version reply arriving in the
    // middle of the download.
    m_firmwareDownloadAccepted = true;
    emit getFirmware();
}

void UpdateJobs::cancelFirmwareUpdate()
{
    if (!m_firmware.exists())
        return;
    // A cancel ends quietly: no failure signal is emitted from here, so the caller has to update
    // the interface itself.
    m_firmware.stopAndWait();
    m_firmwareOffered = false;
    m_firmwareDownloadAccepted = false;
}

void UpdateJobs::checkFirmwareVersion(QString latestVersion, QString newFeatures)
{
    if (fromOtherJob(m_firmware))
        return;
    // A repeated version reply (after a token expiry) during an accepted download continues it.
    if (m_firmwareDownloadAccepted) {
        emit getFirmware();
        return;
    }
    // Without a device version there is nothing to compare. No verdict is emitted and the job
    // stays in place.
    if (m_softwareVersion.isEmpty())
        return;
    if (!UpdateVersions::isReadableVersion(latestVersion)) {
        // No version can be read from the reply: neither an offer nor "up to date" holds.
        qCWarning(lcCloud) << "[UpdateJobs] unreadable firmware version reply:" << latestVersion.left(40);
        // Released before the signal, so a directly connected handler finds no job of the old run
        // and can start a new one.
        m_firmware.release();
        emit firmwareServerError();
        return;
    }
    if (UpdateVersions::firmwareIsNewer(m_softwareVersion, latestVersion)) {
        // The job is kept, because downloadFirmware needs both it and this flag. With device 8.1.0
        // and reply v8.2.0 the cleaned second parts give 1 < 2, so the version is offered.
        m_firmwareOffered = true;
        emit firmwareAvailable(latestVersion, newFeatures);
        return;
    }
    m_firmware.release();
    // The version argument doubles as a verdict: receivers have to test for this word before
    // treating it as a number.
    emit firmwareAvailable(QStringLiteral("upToDate"), QString());
}

void UpdateJobs::onFirmwarePackage(QByteArray package)
{
    if (fromOtherJob(m_firmware))
        return;
    // Firmware before the database protocol takes the whole package with its ISO 3309 checksum.
    const bool legacy =
        !m_softwareVersion.isEmpty() && UpdateVersions::isLowerThan(m_softwareVersion, QStringLiteral("8.1.0"));
    // Version 8.0.9 is checked as Legacy and 8.1.0 as Modern; an empty version also counts as
    // Modern. An empty result means that nothing speaks against the package.
    const QString refusal = FirmwarePackageCheck::refusal(package, m_packageExpectation,
                                                          legacy ? FirmwarePackageCheck::Device::Legacy
                                                                 : FirmwarePackageCheck::Device::Modern);
    qCDebug(lcApp) << "[UpdateJobs] Firmware package" << package.size() << "bytes, SHA-256"
                   << FirmwarePackageCheck::sha256Hex(package);
    // The offer is used up whether or not the package passes, so another download needs a new
    // updateFirmware.
    m_firmwareOffered = false;
    m_firmwareDownloadAccepted = false;
    if (!refusal.isEmpty()) {
        qCWarning(lcApp) << "[UpdateJobs] Firmware package refused:" << refusal;
        // Two signals follow a refusal: the general failure, which ends an open update session,
        // and then the specific reason.
        onFirmwareDownloadFailed();
        emit firmwarePackageRefused();
        return;
    }
    emit firmwarePackageReady(package);
}

void UpdateJobs::onFirmwarePackageAddress(QJsonObject addressReply)
{
    if (fromOtherJob(m_firmware))
        return;
    // Replaces the empty expectation set by updateFirmware. It has to be in place before
    // onFirmwarePackage runs, which reads it for its check.
    m_packageExpectation = FirmwarePackageCheck::expectationFrom(addressReply);
}

void UpdateJobs::firmwareOfflineCheck()
{
    // The third part decides for 6.0.3, as 3 < 4. An empty version reads as 0.0.0 and is therefore
    // below the bound too.
    if (UpdateVersions::compareParts(m_softwareVersion, QStringLiteral("6.0.4"), 3) < 0)
        emit firmwareOfflineAvailable();
}

void UpdateJobs::onFirmwareNetworkError(bool packageTooLarge, bool stalled)
{
    if (fromOtherJob(m_firmware))
        return;
    // The causes exclude one another, with size ahead of stall. Only an error that is neither goes
    // on to the offline check.
    if (packageTooLarge) {
        emit firmwarePackageRefused();
        return;
    }
    if (stalled) {
        emit firmwareDownloadStalled();
        return;
    }
    emit firmwareNetworkError();
    firmwareOfflineCheck();
}

void UpdateJobs::onFirmwareDownloadFailed()
{
    // Shared by network errors, server errors and refused packages. With the acceptance cleared, a
    // later version reply is judged afresh instead of continuing a download.
    m_firmwareDownloadAccepted = false;
    emit firmwareDownloadFailed();
}

void UpdateJobs::deleteFirmwareApiCtl()
{
    // Without this check a late error of an old client would release the job that has just
    // replaced it.
    if (fromOtherJob(m_firmware))
        return;
    m_firmware.release();
}

// ---- application ------------------------------------------------------------------------

void UpdateJobs::updateApp()
{
    m_app.release();
    // The application job takes the device's update folder as its channel as well, so a folder
    // given to setDevice redirects both.
    m_app = CloudJobThread::create(ProjectEnums::ZVONE_COMPANION_APP, m_updateFolder, m_settings->language);
    ApiController *api = m_app.api();
    connect(api, &ApiController::authenticationFinished, api, &ApiController::requestVersion);
    connect(api, &ApiController::checkVersion, this, &UpdateJobs::checkAppVersion);
    connect(this, &UpdateJobs::getApp, api, &ApiController::requestSoftwareUrl);
    connect(api, &ApiController::networkError, this, &UpdateJobs::appNetworkError);
    connect(api, &ApiController::networkError, this, &UpdateJobs::deleteAppApiCtl);
    connect(api, &ApiController::serverError, this, &UpdateJobs::appServerError);
    connect(api, &ApiController::serverError, this, &UpdateJobs::deleteAppApiCtl);
    // A downloaded application package is dropped: nothing stores or opens it.
    connect(api, &ApiController::softwarePkgAvailable, this, &UpdateJobs::deleteAppApiCtl);
    m_app.endOn(&ApiController::softwarePkgAvailable);
    m_app.endOn(&ApiController::serverError);
    m_app.endOn(&ApiController::networkError);
    m_app.start();
}

void UpdateJobs::downloadApp()
{
    emit getApp();
}

void UpdateJobs::cancelAppUpdate()
{
    m_app.stopAndWait();
}

void UpdateJobs::checkAppVersion(QString latestVersion, QString newFeatures)
{
    if (fromOtherJob(m_app))
        return;
    // Parts compare as integers: own version 1.9.0 against 1.10.0 gives 9 < 10 and an offer. The
    // job is not released here in either case.
    if (UpdateVersions::appIsNewer(m_appVersion, latestVersion))
        emit appAvailable(latestVersion, newFeatures);
    else
        emit appAvailable(QStringLiteral("upToDate"), QString());
}

void UpdateJobs::deleteAppApiCtl()
{
    if (fromOtherJob(m_app))
        return;
    m_app.release();
}

// ---- translation ------------------------------------------------------------------------

void UpdateJobs::updateLanguageValidation()
{
    m_language.release();
    m_language = CloudJobThread::create(ProjectEnums::ZVONE_COMPANION_APP, m_updateFolder, m_settings->language);
    ApiController *api = m_language.api();
    // Unlike the other two jobs, this one asks for the language validation after authentication,
    // not for a version.
    connect(api, &ApiController::authenticationFinished, api, &ApiController::requestLanguageValidation);
    connect(api, &ApiController::networkError, this, &UpdateJobs::langNetworkError);
    connect(api, &ApiController::networkError, this, &UpdateJobs::deleteLangApiCtl);
    connect(api, &ApiController::serverError, this, &UpdateJobs::langServerError);
    connect(api, &ApiController::serverError, this, &UpdateJobs::deleteLangApiCtl);
    connect(api, &ApiController::languageValidationAvailable, this, &UpdateJobs::languageValidationAvailable);
    connect(api, &ApiController::checkLanguageVersion, this, &UpdateJobs::checkLanguageVersion);
    // checkLanguageVersion emits this itself, so a newer database is fetched without a question to
    // the user.
    connect(this, &UpdateJobs::getLanguage, api, &ApiController::requestLanguageUrl);
    connect(api, &ApiController::languageDatabaseAvailable, this, &UpdateJobs::saveLanguageDatabase);
    connect(api, &ApiController::languageDatabaseAvailable, this, &UpdateJobs::deleteLangApiCtl);
    m_language.endOn(&ApiController::languageDatabaseAvailable);
    m_language.endOn(&ApiController::serverError);
    m_language.endOn(&ApiController::networkError);
    m_language.start();
}

void UpdateJobs::cancelLangUpdate()
{
    m_language.stopAndWait();
}

void UpdateJobs::checkLanguageVersion(QString latestVersion)
{
    if (fromOtherJob(m_language))
        return;
    // Kept aside until the database is installed; only then does saveLanguageDatabase copy it to
    // the settings. For the comparison, 1.2.3 and 1.2.9 are equal, as two parts count, and the job
    // ends without a download.
    m_latestLanguageVersion = latestVersion;
    if (UpdateVersions::languageIsNewer(m_settings->languageVersion, latestVersion))
        emit getLanguage();
    else
        m_language.release();
}

void UpdateJobs::languageValidationAvailable(QJsonObject languageValidation)
{
    const auto &codes = LanguageCodes::all();
    // The whole range is rewritten: a language missing from the reply, or with a value that is not
    // a bool, becomes 0 instead of keeping its earlier mark.
    for (int i = 0; i < LanguageCodes::Count; ++i)
        m_settings->languageValidation[i] =
            languageValidation.value(QLatin1String(codes[i].code)).toBool(false) ? 1 : 0;
    m_saveSettings();
    emit getLanguageValidationConfigurationResults(languageValidation);
}

void UpdateJobs::saveLanguageDatabase(QByteArray dataReceived)
{
    if (fromOtherJob(m_language))
        return;
    switch (LanguageDatabase::install(m_databasesDir, dataReceived)) {
    case LanguageDatabase::Install::Installed:
        // The version is saved only after a successful install, so after a refusal the old one
        // remains and the next check asks for the download again.
        m_settings->languageVersion = m_latestLanguageVersion;
        m_saveSettings();
        break;
    case LanguageDatabase::Install::Deferred:
        // Installed at the next start; the version follows once it is in place.
        break;
    case LanguageDatabase::Install::Refused:
        emit langServerError();
        // exchange returns the previous value: false on the first refusal, which emits the signal,
        // and true from then on. langServerError above is emitted on each refusal.
        if (!std::exchange(m_languageRefusalSaid, true))
            emit languageDownloadRefused();
        break;
    }
}

void UpdateJobs::deleteLangApiCtl()
{
    if (fromOtherJob(m_language))
        return;
    m_language.release();
}
