#pragma once

#include "ProjectEnums.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

class BtManager;
class DeviceLinkReceiver;
class QThread;

// The controller's side of the device link: creates the connection manager on the Bluetooth
// thread, mirrors its status and paired list, relays its errors and prompts, and turns the
// user's commands into manager calls. The device's answers and the DB link's reports go to the
// controller's DeviceLinkReceiver; what a lost link means for transfers, synchronisation and the
// device state is asked of the controller through the hooks.
class BluetoothControl : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void()> dropPriorityTransfers; // log export, configuration import, firmware, in order
        std::function<void()> cancelLogsExport;
        std::function<bool()> syncRunning; // dbSyncInProgress or a phase other than 0
        std::function<void()> clearSyncState;
        // Database status after a link loss: `interrupted` when a synchronisation was cut short.
        std::function<void(bool interrupted)> markDatabaseSynced;
        std::function<void()> initDeviceShadow;
    };

    // `receiver` (may be null: the reports go nowhere) outlives the control, as its parent does.
    BluetoothControl(QObject *parent, DeviceLinkReceiver *receiver, const QString &bluetoothDir, Hooks hooks,
                     bool verbose);
    ~BluetoothControl() override;

    // Makes the manager, wires it (its reports to the receiver) and starts its thread; once.
    // Until then the status is BTOFF, the paired list empty and the adapter counts as present;
    // `announce` signals the status and the list when the manager's differ (a late start, after
    // the interface read them).
    void init(bool announce = false);
    // Stops the Bluetooth thread, said when it takes longer than `ms`; the manager goes with it.
    void stop(unsigned long ms);

    BtManager *manager() const { return btManager; }
    // The state report the manager passed on is handled: the newest one waiting may follow.
    void stateReportTaken();
    // Sets the DB link up again, on the manager's thread; nothing without a manager.
    void resetDatabaseConnection();
    int status() const { return btStatus; }
    QString pairedDevicesList() const { return pairedDevices; }
    bool isNoLocalAdapterAvailable() const { return noLocalAdapter; }
    bool isJustUiConnected() const { return justUiConnected; }
    void clearJustUiConnected() { justUiConnected = false; }
    void setJustUiConnected(bool on) { justUiConnected = on; }
    // A state report arrived while the status says otherwise but the UI link lives: CONNECTED again.
    void healToConnected();
    bool isManualDisconnect() const { return manualDisconnect; }

    void startScanning();
    void deletePairedDevice(const QString &macAddress);
    void connectToDevice(const QString &macAddress);
    void disconnectFromDevice();
    void sendBtSecurityCode(const QString &securityCode);
    void manualDisconnectCheck() { manualDisconnect = true; }
    void isDeviceNotConnectedPageActive(bool isActive) { notConnectedPageActive = isActive; }
    void getBluetoothStatus();
    void setAlias(const QString &alias);
    QString getAlias() const { return connectedDeviceName; }
    // A request for the device; false when the link did not take it.
    bool sendRequest(const QJsonObject &request);

signals:
    void bluetoothStatusChanged(int status, QString name, QString mac, QString error);
    void pairedDevicesListChanged(QString nameMacList);
    void btConnectionErrorOccurred(ProjectEnums::BluetoothConnectionError e);
    void btScanErrorOccurred(ProjectEnums::BluetoothScanError e);
    void newAlias(QString alias);
    void bluetoothSecurityRequested();
    void badSecurityCode();
    void startScanningStarted();
    void bluetoothStatusRetrieved(int _btStatus);
    void bluetoothLocalAdapterError();
    void bluetoothOffMac();

public slots:
    void updateBluetoothStatus(int status, QString name, QString mac, QString error);
    void updateListOfPairedDevices(QString nameMacList);
    void handleBtConnectionError(ProjectEnums::BluetoothConnectionError error);
    void handleBtScanError(ProjectEnums::BluetoothScanError error);
    void checkLocalAdapterMacSlot();

private:
    void wire(BtManager *manager);

    DeviceLinkReceiver *receiver;
    QString bluetoothDir;
    Hooks hooks;
    bool verboseLogging;

    bool started = false; // by init(), never again after a stop()
    BtManager *btManager = nullptr;
    QThread *btThread = nullptr;
    int btStatus = ProjectEnums::BTOFF;
    QString pairedDevices;
    bool noLocalAdapter = false;
    bool notConnectedPageActive = false;
    bool manualDisconnect = false;
    QString connectedDeviceName;
    bool justUiConnected = false;
};
