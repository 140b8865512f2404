#include "FakeMainController.h"

#include "AppSettings.h"

FakeMainController::FakeMainController(QObject *parent)
    : QObject(parent)
{
    // The value is the last one reported, for whatever reads it after the report.
    connect(this, &FakeMainController::bluetoothStatusChanged, this,
            [this](int status, const QString &, const QString &, const QString &) { m_bluetoothStatus = status; });
    connect(this, &FakeMainController::pairedDevicesListChanged, this,
            [this](const QString &list) { m_pairedDevicesList = list; });
}

QStringList FakeMainController::testControls()
{
    return {QStringLiteral("calls"),
            QStringLiteral("callsChanged"),
            QStringLiteral("clearCalls"),
            QStringLiteral("currentLanguage"),
            QStringLiteral("currentLanguageChanged"),
            QStringLiteral("noLocalAdapter"),
            QStringLiteral("noLocalAdapterChanged"),
            QStringLiteral("quickstart"),
            QStringLiteral("quickstartChanged"),
            QStringLiteral("deviceShadow"),
            QStringLiteral("deviceShadowChanged"),
            QStringLiteral("alias"),
            QStringLiteral("aliasChanged"),
            QStringLiteral("dataUsagePolicy"),
            QStringLiteral("dataUsagePolicyChanged"),
            QStringLiteral("loginFileExists"),
            QStringLiteral("loginFileExistsChanged"),
            QStringLiteral("correctPin"),
            QStringLiteral("correctPinChanged"),
            QStringLiteral("languageValidation"),
            QStringLiteral("languageValidationChanged")};
}

void FakeMainController::clearCalls()
{
    m_calls.clear();
    emit callsChanged();
}

QString FakeMainController::getCurrentLanguage()
{
    log(QStringLiteral("getCurrentLanguage()"));
    return m_currentLanguage;
}

void FakeMainController::setCurrentLanguage(QString newLanguage)
{
    log(QStringLiteral("setCurrentLanguage(%1)").arg(newLanguage));
    m_currentLanguage = newLanguage;
    emit currentLanguageChanged();
    emit languageValuesSet();
}

void FakeMainController::log(const QString &call)
{
    m_calls << call;
    emit callsChanged();
}

int FakeMainController::getDataUsagePolicy()
{
    log(QStringLiteral("getDataUsagePolicy()"));
    return m_dataUsagePolicy;
}

void FakeMainController::loadDatabase()
{
    log(QStringLiteral("loadDatabase()"));
}

void FakeMainController::updateLanguageValidation()
{
    log(QStringLiteral("updateLanguageValidation()"));
}

void FakeMainController::getLanguageValidationOptions()
{
    log(QStringLiteral("getLanguageValidationOptions()"));
    emit getLanguageValidationConfigurationResults(m_languageValidation);
}

void FakeMainController::uploadPatientDbsToAWS()
{
    log(QStringLiteral("uploadPatientDbsToAWS()"));
}

QVariantList FakeMainController::buildLanguageOptions(QJsonObject validationJson)
{
    log(QStringLiteral("buildLanguageOptions()"));
    return AppSettings::buildLanguageOptions(validationJson);
}

void FakeMainController::disconnectFromDevice()
{
    log(QStringLiteral("disconnectFromDevice()"));
    m_bluetoothStatus = ProjectEnums::BTON;
    emit bluetoothStatusChanged(ProjectEnums::BTON, QString(), QString(), QString());
}

void FakeMainController::resetInactivityTimer()
{
    log(QStringLiteral("resetInactivityTimer()"));
}

bool FakeMainController::checkifLoginFileExists()
{
    log(QStringLiteral("checkifLoginFileExists()"));
    return m_loginFileExists;
}

QString FakeMainController::generatePUK(QString pin)
{
    log(QStringLiteral("generatePUK()"));
    m_correctPin = pin;
    m_loginFileExists = true;
    return QStringLiteral("PUK-0000");
}

bool FakeMainController::checkPIN(QString enteredPIN)
{
    log(QStringLiteral("checkPIN()"));
    return enteredPIN == m_correctPin;
}

void FakeMainController::isDeviceNotConnectedPageActive(bool isActive)
{
    log(QStringLiteral("isDeviceNotConnectedPageActive(%1)").arg(isActive ? "true" : "false"));
}

void FakeMainController::startScanning()
{
    log(QStringLiteral("startScanning()"));
}

void FakeMainController::connectToDevice(QString macAddress)
{
    log(QStringLiteral("connectToDevice(%1)").arg(macAddress));
}

void FakeMainController::deletePairedDevice(QString macAddress)
{
    log(QStringLiteral("deletePairedDevice(%1)").arg(macAddress));
    // The first "name,address" entry whose address is the text given; the store keeps no "," in names.
    QStringList entries = m_pairedDevicesList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).section(QLatin1Char(','), 1, 1) == macAddress) {
            entries.removeAt(i);
            m_pairedDevicesList = entries.join(QLatin1Char(';'));
            emit pairedDevicesListChanged(m_pairedDevicesList);
            return;
        }
    }
}

void FakeMainController::sendBtSecurityCode(QString securityCode)
{
    log(QStringLiteral("sendBtSecurityCode(%1)").arg(securityCode));
}

bool FakeMainController::isNoLocalAdapterAvailable()
{
    log(QStringLiteral("isNoLocalAdapterAvailable()"));
    return m_noLocalAdapter;
}

void FakeMainController::setDataUsagePolicy(int dataUsage)
{
    log(QStringLiteral("setDataUsagePolicy(%1)").arg(dataUsage));
    m_dataUsagePolicy = dataUsage;
    emit dataUsagePolicyChanged();
}

int FakeMainController::getAndUpdateQuickstart()
{
    log(QStringLiteral("getAndUpdateQuickstart()"));
    const int value = m_quickstart;
    m_quickstart = 0;
    emit quickstartChanged();
    return value;
}

QString FakeMainController::getDeviceShadow()
{
    log(QStringLiteral("getDeviceShadow()"));
    return m_deviceShadow;
}

QString FakeMainController::getAlias()
{
    log(QStringLiteral("getAlias()"));
    return m_alias;
}

void FakeMainController::updateFirmware()
{
    log(QStringLiteral("updateFirmware()"));
}

void FakeMainController::downloadFirmware()
{
    log(QStringLiteral("downloadFirmware()"));
}

void FakeMainController::cancelFirmwareUpdate()
{
    log(QStringLiteral("cancelFirmwareUpdate()"));
}

void FakeMainController::updateSettings(QString key, QString value)
{
    log(QStringLiteral("updateSettings(%1,\"%2\")").arg(key, value));
}

void FakeMainController::updateSettings(QString key, int value)
{
    log(QStringLiteral("updateSettings(%1,%2)").arg(key).arg(value));
}

void FakeMainController::updateSettings(QString key, bool value)
{
    log(QStringLiteral("updateSettings(%1,%2)").arg(key, value ? "true" : "false"));
}

bool FakeMainController::dbDeleteRecord(int patientId, QString serialNumber, int resetIndex)
{
    log(QStringLiteral("dbDeleteRecord(%1,%2,%3)").arg(patientId).arg(serialNumber).arg(resetIndex));
    return true;
}

bool FakeMainController::dbDeletePatient(QString studyId)
{
    log(QStringLiteral("dbDeletePatient(%1)").arg(studyId));
    return true;
}
