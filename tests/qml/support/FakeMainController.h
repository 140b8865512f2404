#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Stands in for the back end's MainController in the QML tests: answers from fields the
// test sets and logs every call, so a test can tell what a document asked of the back end.
class FakeMainController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentLanguage MEMBER m_currentLanguage NOTIFY currentLanguageChanged)
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)
    // Window shell: answers the tests set before they trigger a call.
    Q_PROPERTY(int bluetoothStatus MEMBER m_bluetoothStatus NOTIFY bluetoothStatusValueChanged)
    Q_PROPERTY(QString pairedDevicesList MEMBER m_pairedDevicesList NOTIFY pairedDevicesListChanged)
    Q_PROPERTY(QString deviceShadow MEMBER m_deviceShadow NOTIFY deviceShadowChanged)
    Q_PROPERTY(QString alias MEMBER m_alias NOTIFY aliasChanged)
    Q_PROPERTY(int dataUsagePolicy MEMBER m_dataUsagePolicy NOTIFY dataUsagePolicyChanged)
    Q_PROPERTY(bool loginFileExists MEMBER m_loginFileExists NOTIFY loginFileExistsChanged)
    Q_PROPERTY(QString correctPin MEMBER m_correctPin NOTIFY correctPinChanged)
    Q_PROPERTY(QJsonObject languageValidation MEMBER m_languageValidation NOTIFY languageValidationChanged)

public:
    using QObject::QObject;

    QStringList calls() const { return m_calls; }
    Q_INVOKABLE void clearCalls();

    Q_INVOKABLE QString getCurrentLanguage();
    Q_INVOKABLE void setCurrentLanguage(QString newLanguage);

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
    Q_INVOKABLE void isDeviceNotConnectedPageActive(bool isActive);
    Q_INVOKABLE void startScanning();
    Q_INVOKABLE void connectToDevice(QString macAddress);
    Q_INVOKABLE QString getDeviceShadow();
    Q_INVOKABLE QString getAlias();
    Q_INVOKABLE void updateFirmware();
    Q_INVOKABLE void downloadFirmware();
    Q_INVOKABLE void cancelFirmwareUpdate();
    // The three overloads of the controller; the log tells the one QML picked ("5", true, "text").
    Q_INVOKABLE void updateSettings(QString key, QString value);
    Q_INVOKABLE void updateSettings(QString key, int value);
    Q_INVOKABLE void updateSettings(QString key, bool value);
    Q_INVOKABLE void dbDeleteRecord(int patientId, QString serialNumber, int resetIndex);
    Q_INVOKABLE void dbDeletePatient(QString studyId);

signals:
    // Emitted by the tests (signals are callable from QML) in place of the back end.
    void bluetoothStatusChanged(int status, QString name, QString mac, QString error);
    void deviceShadowUpdated();
    void firmwareAvailable(QString version, QString newFeatures);
    void firmwareUpdateCancel();
    void firmwareNetworkError();
    void firmwareServerError();
    void firmwareOfflineAvailable();
    void dbStatusChanged(int status, QString lastSync);
    void databaseUpdated();
    void technicalSupportBusyChanged(bool busy);
    void inactivityLogout();
    void getLanguageValidationConfigurationResults(QJsonObject results);
    void bluetoothStatusValueChanged();
    void pairedDevicesListChanged();
    void deviceShadowChanged();
    void aliasChanged();
    void dataUsagePolicyChanged();
    void loginFileExistsChanged();
    void correctPinChanged();
    void languageValidationChanged();

    void currentLanguageChanged();
    void callsChanged();
    void languageValuesSet();

private:
    void log(const QString &call);

    QString m_currentLanguage = QStringLiteral("EN");
    QStringList m_calls;
    int m_bluetoothStatus = 0;
    QString m_pairedDevicesList;
    QString m_deviceShadow = QStringLiteral("{}");
    QString m_alias;
    int m_dataUsagePolicy = 0;
    bool m_loginFileExists = true;
    QString m_correctPin = QStringLiteral("1234");
    QJsonObject m_languageValidation;
};
