#pragma once

#include "device/DeviceShadowRecord.h"
#include "device/DisplayOptionsRule.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The connected device's state as the pages read it: the last record taken from the device (or
// the reset record while none was), published as typed properties with one change signal.
// DeviceStateController sets it after each taken report; the C++ readers take the record whole.
class DeviceState : public QObject
{
    Q_OBJECT
    // Identity and firmware.
    Q_PROPERTY(QString serialNumber READ serialNumber NOTIFY changed)
    Q_PROPERTY(int deviceModel READ deviceModel NOTIFY changed)
    Q_PROPERTY(QString softwareVersion READ softwareVersion NOTIFY changed)
    Q_PROPERTY(int resetIndex READ resetIndex NOTIFY changed)
    // Battery and storage (megabytes).
    Q_PROPERTY(int batteryLevel READ batteryLevel NOTIFY changed)
    Q_PROPERTY(bool isCharging READ isCharging NOTIFY changed)
    Q_PROPERTY(double availableMemory READ availableMemory NOTIFY changed)
    // The device settings under their record keys (SHADOW_KEYS), and its screening guidelines.
    Q_PROPERTY(QVariantMap settings READ settings NOTIFY changed)
    Q_PROPERTY(QVariantMap screeningConfig READ screeningConfig NOTIFY changed)
    // The current patient's results, each eye's list as the device sends it.
    Q_PROPERTY(int patientId READ patientId NOTIFY changed)
    Q_PROPERTY(QVariantList rightEye READ rightEye NOTIFY changed)
    Q_PROPERTY(QVariantList leftEye READ leftEye NOTIFY changed)

public:
    explicit DeviceState(QObject *parent = nullptr);

    const DeviceShadowRecord &record() const { return m_record; }
    // Takes the record and signals the change.
    void setRecord(const DeviceShadowRecord &record);

    QString serialNumber() const { return m_record.serialNumber; }
    int deviceModel() const { return m_record.deviceModel; }
    QString softwareVersion() const { return m_record.softwareVersion; }
    int resetIndex() const { return m_record.resetIndex; }
    int batteryLevel() const { return m_record.batteryLevel; }
    bool isCharging() const { return m_record.isCharging; }
    double availableMemory() const { return DeviceShadowRecord::jsonNumber(m_record.availableMemory); }
    QVariantMap settings() const { return m_record.settingsJson().toVariantMap(); }
    QVariantMap screeningConfig() const { return m_record.screeningCfg.toVariantMap(); }
    int patientId() const { return m_record.patientID; }
    QVariantList rightEye() const { return m_record.rightEye.toVariantList(); }
    QVariantList leftEye() const { return m_record.leftEye.toVariantList(); }

    // The device's own unit display options, which the device pages' display options take.
    DisplayOptionsRule::DeviceUnits units() const { return DisplayOptionsRule::read(m_record.settingsJson()); }

signals:
    void changed();

private:
    DeviceShadowRecord m_record;
};
