#pragma once

#include <QString>
#include <QStringList>

// Site values and secrets of an installation (hosts, credentials, passphrases, salts, the
// DICOM UID root). None is a constant of the code. A value is taken from, in this order:
//   1. the environment variable "ZV_" + key (for tests and service technicians),
//   2. site.ini in the settings folder (the installation's own values),
//   3. the defaults shipped as the resource ":/assets/site/site-defaults.ini".
// Values are never logged.
class SiteConfig
{
public:
    static constexpr const char *CloudBaseUrl = "CLOUD_BASE_URL";
    static constexpr const char *CloudUser = "CLOUD_USER";
    static constexpr const char *CloudPassword = "CLOUD_PASSWORD";
    static constexpr const char *TrackerBaseUrl = "TRACKER_BASE_URL";
    static constexpr const char *ConnectivityCheckUrl = "CONNECTIVITY_CHECK_URL";
    static constexpr const char *FieldCipherPassphrase = "FIELD_CIPHER_PASSPHRASE";
    static constexpr const char *SupportFilePassphrase = "SUPPORT_FILE_PASSPHRASE";
    static constexpr const char *RecoverySalt = "RECOVERY_SALT";
    static constexpr const char *PairingKey = "PAIRING_KEY";
    static constexpr const char *PairingRequireIntegrity = "PAIRING_REQUIRE_INTEGRITY";
    static constexpr const char *BtBackend = "BT_BACKEND";
    static constexpr const char *BtSimEnvironment = "BT_SIM_ENV";
    static constexpr const char *DicomUidRoot = "DICOM_UID_ROOT";
    static constexpr const char *MakerWebSiteUrl = "MAKER_WEBSITE_URL";
    // Pages the Support section opens in the system's browser.
    static constexpr const char *ManualLinkUrl = "MANUAL_LINK_URL";
    static constexpr const char *ContactPageUrl = "CONTACT_PAGE_URL";
    static constexpr const char *UserManualsPageUrl = "USER_MANUALS_PAGE_URL";
    static constexpr const char *AppStorePageUrl = "APP_STORE_PAGE_URL";
    // Developer setting, "1" to connect to the first device a scan finds (screenshots).
    static constexpr const char *DevAutoConnect = "DEV_AUTO_CONNECT";
    // Developer setting, "1" to log the time to the first frame of the main window and quit
    // (the start-up bench).
    static constexpr const char *DevFirstFrameExit = "DEV_FIRST_FRAME_EXIT";

    static QString value(const char *key);

    // The secrets (passphrases, recovery salt, pairing key, DICOM UID root) that neither the
    // environment nor site.ini sets, so that the development defaults serve them.
    static QStringList secretsFromDevelopmentDefaults();
    // One warning naming those keys, never their values; nothing when there are none.
    static void warnAboutDevelopmentDefaults();

    // The folder that holds site.ini; the controller sets it once it knows its settings folder.
    static void setSettingsDir(const QString &dir);
    static QString siteFilePath();

    // Drops what was read, so the next value() reads the sources again (tests).
    static void reload();
};
