#pragma once

#include "device/DeviceShadowRecord.h"
#include "device/DeviceState.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class BluetoothControl;

// The controller's side of the device state: the record of the connected device, published to
// QML as its DeviceState, settings changes sent back to the device, and the handling of a state
// report.
class DeviceStateController : public QObject
{
    Q_OBJECT

public:
    // What a state report asks of the database synchronisation.
    struct SyncHooks
    {
        std::function<bool()> syncInProgress;   // a synchronisation is running
        std::function<void()> requestDatabase;  // start one
        std::function<bool()> newResultRule;    // the new-result rule; true when handling ends there
        std::function<bool()> dbIdIgnored;      // a new result is waiting for the next run
        std::function<bool()> packetQueueEmpty; // no record packet waiting
    };

    DeviceStateController(BluetoothControl *bluetooth, bool verbose, QObject *parent = nullptr);

    void setSyncHooks(SyncHooks hooks) { m_sync = std::move(hooks); }

    const DeviceShadowRecord &record() const { return m_state->record(); }
    // The record as the pages read it; set before deviceShadowUpdated is signalled.
    DeviceState *state() const { return m_state; }
    void initDeviceShadow();
    // False when the report was refused whole (the record unchanged); said in the log.
    bool parseDeviceShadow(const QJsonObject &payload);
    QJsonObject parseDeviceShadowToJson() const { return record().toJson(); }
    bool deviceSupportsModernDbSync() const;

    // One setting changed in a copy of the settings and sent; "updateFolder" (text) is kept, not
    // sent. True when the request went to the device or the folder was kept; a folder that is
    // not 1 to 10 ASCII letters or digits is refused (it becomes a query item of cloud requests).
    bool updateSettings(const QString &key, const QJsonValue &value);
    static bool isValidUpdateFolder(const QString &folder);
    // The factory reset: true when the request went to the device.
    bool restoreSettings();
    bool requestNewSettingsShadow(const QJsonObject &settings);

    // The last report was refused whole: what the record holds is not the device's state (the
    // reset values when no report was taken on this connection). Cleared by a taken report and
    // by initDeviceShadow.
    bool stateRefused() const { return m_stateRefused; }
    // A "shadowAvailable" report: status healing, the record, and what it means for the copy.
    // False when the report was refused: nothing follows from it.
    bool handleStateReport(const QJsonObject &payload);

signals:
    void newSettingsShadow(QJsonObject settingsShadow);
    void deviceShadowUpdated();
    void stateRefusedChanged();

private:
    int resultCount() const { return record().rightEye.size() + record().leftEye.size(); }
    void setStateRefused(bool refused);
    // A device that keeps sending the same fault is told of once, not at every report.
    void warnOnce(const QString &text);

    BluetoothControl *m_bluetooth;
    bool m_verbose;
    DeviceState *m_state;
    SyncHooks m_sync;
    bool m_lastSendOk = false; // outcome of the last requestNewSettingsShadow
    bool m_stateRefused = false;
    QString m_lastWarning;
    // A state report holds every result of the patient: each one parsed and dropped, and the
    // record dropped at a disconnection, leave free heap as large as the largest, handed back
    // once the reports stop for a while.
    QTimer m_releaseHeap;
};
