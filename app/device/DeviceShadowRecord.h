#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The connected device's state as the device reports it ("shadowState"/"shadowAvailable"):
// identity, firmware, battery, temperatures, the current patient's results per eye, the
// device settings and its screening configuration. Pure data: applying a report and
// serialising it back are plain functions.
class DeviceShadowRecord
{
public:
    DeviceShadowRecord();

    // Every member back to its reset value; isFoggingResult is kept.
    void reset();

    // What applying a report did.
    struct Applied
    {
        // Empty when the report was taken; otherwise why it was refused whole (a serial number or
        // software version that is no device text), and the record is unchanged.
        QString refusal;
        bool versionPresent = false; // the report carried "softwareVersion" (and was taken)
        // Members of another JSON type than the record holds (or a number it cannot hold), as
        // paths ("battery", "settings/bt_port"): left as they were.
        QStringList notTaken;
    };

    // Applies a device report. Absent keys keep their value, and so does a present key whose value
    // the member cannot hold, as the device does with "newSettings".
    Applied apply(const QJsonObject &payload);

    // The record as the device's JSON object: 12 top-level members, 31 settings.
    QJsonObject toJson() const;
    QJsonObject settingsJson() const { return m_settings; }

    // A float member as the record's JSON writes it: the double of its shortest text.
    static double jsonNumber(float value);

    // True from firmware 8.1.0 on; an empty version is not modern.
    static bool supportsModernDbSync(const QString &softwareVersion);

    QString serialNumber;
    int resetIndex = 1;
    QString softwareVersion;
    int deviceModel = 0;
    int currentState = 0;
    float availableMemory = 0.0f;
    int batteryLevel = 0;
    bool isCharging = false;
    float cpuTemperature = 0.0f;
    float devTemperature = 0.0f;
    QDateTime lastTemperatureReading;
    int patientID = 0;
    QJsonArray rightEye;
    QJsonArray leftEye;
    QJsonObject screeningCfg;
    bool isFoggingResult = false;

    QString updateFolder() const { return m_settings.value(QStringLiteral("updateFolder")).toString(); }
    void setUpdateFolder(const QString &folder) { m_settings.insert(QStringLiteral("updateFolder"), folder); }

private:
    QJsonObject m_settings;
};
