#include "FakeMainController.h"

#include "AppSettings.h"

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

void FakeMainController::dbDeleteRecord(int patientId, QString serialNumber, int resetIndex)
{
    log(QStringLiteral("dbDeleteRecord(%1,%2,%3)").arg(patientId).arg(serialNumber).arg(resetIndex));
}

void FakeMainController::dbDeletePatient(QString studyId)
{
    log(QStringLiteral("dbDeletePatient(%1)").arg(studyId));
}
