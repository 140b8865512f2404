/*
 * Holds the BtManager and its thread, and turns the manager's signals into state, signals of its
 * own, and calls to the receiver and the hooks. init creates, wires and reads the manager before
 * moving it to the thread; stop ends that thread and the manager with it. updateBluetoothStatus is
 * the centre: it decides whether a reported state is taken over and what it means for requests and
 * synchronisation. manualDisconnect separates a disconnect by the user from a lost link and
 * silences the errors that follow the former. Calls to the manager are skipped while there is
 * none.
 */
#include "device/BluetoothControl.h"
#include "LogCategories.h"

#include "BtManager.h"
#include "Timing.h"
#include "device/DeviceLinkReceiver.h"

#include <QDebug>
#include <QMetaEnum>
#include <QThread>

#include <utility>

namespace {
// Intervals of the two polling loops below: a held-back error is tried again ten times a second,
// the adapter once a second.
constexpr int kErrorRecheckMs = 100;
constexpr int kAdapterRecheckMs = 1000;

const char *stateName(int status)
{
    // valueToKey returns null for a number outside the enum, and a null text must not reach the
    // log stream.
    const char *key = QMetaEnum::fromType<ProjectEnums::BluetoothStates>().valueToKey(status);
    return key ? key : "?";
}
} // namespace

BluetoothControl::BluetoothControl(QObject *parent, DeviceLinkReceiver *receiver, const QString &bluetoothDir,
                                   Hooks hooks, bool verbose)
    : QObject(parent)
    , receiver(receiver)
    , bluetoothDir(bluetoothDir)
    , hooks(std::move(hooks))
    , verboseLogging(verbose)
{}

BluetoothControl::~BluetoothControl()
{
    // The limit only decides when stop logs a warning; it then waits on without one.
    stop(3000);
}

// Has to run for each new manager, as the connections belong to the instance and vanish with it.
void BluetoothControl::wire(BtManager *m)
{
    connect(m, &BtManager::bluetoothStatusChanged, this, &BluetoothControl::updateBluetoothStatus);
    connect(m, &BtManager::pairedDevicesListChanged, this, &BluetoothControl::updateListOfPairedDevices);
    connect(m, &BtManager::connectionErrorOccurred, this, &BluetoothControl::handleBtConnectionError);
    connect(m, &BtManager::startScanningStarted, this, &BluetoothControl::startScanningStarted);
    connect(m, &BtManager::scanErrorOccurred, this, &BluetoothControl::handleBtScanError);
    if (DeviceLinkReceiver *r = receiver) {
        // With this object as context the lambda runs on its thread. The receiver is held as a
        // bare pointer and has to outlive the connection.
        connect(m, &BtManager::serverResponded, this,
                [r](const QJsonObject &response) { r->handleBtServerResponse(response); });
        connect(m, &BtManager::framesResponded, this, [r](const QJsonObject &response, const FrameChunk &frames) {
            r->handleBtFramesResponse(response, frames);
        });
    }
    connect(m, &BtManager::bluetoothSecurityRequested, this, &BluetoothControl::bluetoothSecurityRequested);
    connect(m, &BtManager::badSecurityCode, this, &BluetoothControl::badSecurityCode);
    if (DeviceLinkReceiver *r = receiver)
        connect(m, &BtManager::resetDatabaseConnectionRequired, this, [r] { r->handleResetDatabaseConnection(); });
    // setAlias is reached by a signal, so that it runs on the manager's thread.
    connect(this, &BluetoothControl::newAlias, m, &BtManager::setAlias);
    if (DeviceLinkReceiver *r = receiver) {
        connect(m, &BtManager::dbConnectionEstablished, this, [r] { r->dbConnected(); });
        connect(m, &BtManager::dbOutboundInfoAckFlushed, this, [r] { r->onDbOutboundInfoAckFlushed(); });
        connect(m, &BtManager::dbRxFrameDropped, this, [r] { r->onDbRxFrameDropped(); });
    }
    connect(m, &BtManager::bluetoothOffMac, this, &BluetoothControl::checkLocalAdapterMacSlot);
    // The controller reads the newest state report only, one at a time (stateReportTaken).
    m->gateStateReports();
}

void BluetoothControl::stateReportTaken()
{
    // Posted instead of called, so that the manager's state is touched on its own thread only.
    if (btManager)
        QMetaObject::invokeMethod(btManager, &BtManager::stateReportTaken, Qt::QueuedConnection);
}

void BluetoothControl::resetDatabaseConnection()
{
    if (btManager)
        QMetaObject::invokeMethod(btManager, &BtManager::resetDatabaseConnection, Qt::QueuedConnection);
}

void BluetoothControl::init(bool announce)
{
    // exchange returns the old value, so the first call passes and later ones leave the existing
    // manager alone.
    if (std::exchange(started, true))
        return;
    noLocalAdapter = BtManager::checkLocalAdapterAvailability();
    if (verboseLogging)
        qCDebug(lcBt) << "[BluetoothControl] initBluetoothManager";
    btManager = new BtManager(bluetoothDir);
    wire(btManager);

    // Kept for the comparison below: with announce set, listeners hear only of values that really
    // changed.
    const int statusBefore = btStatus;
    const QString pairedBefore = pairedDevices;
    // Read while the manager still lives on this thread; after moveToThread these plain calls
    // could run beside its own work.
    btStatus = btManager->state();
    pairedDevices = btManager->pairedDevicesString(false);

    btThread = new QThread();
    btManager->moveToThread(btThread);
    // The manager belongs to the other thread, so its deletion is tied to that thread's end
    // instead of being done from here.
    connect(btThread, &QThread::finished, btManager, &QObject::deleteLater);
    btThread->start(QThread::InheritPriority);
    if (announce && btStatus != statusBefore)
        emit bluetoothStatusChanged(btStatus, QString(), QString(), QString());
    if (announce && pairedDevices != pairedBefore)
        emit pairedDevicesListChanged(pairedDevices);
}

void BluetoothControl::stop(unsigned long ms)
{
    if (!btThread)
        return;
    btThread->quit();
    // The manager's current event is let finish: a thread cut off mid-call aborts the process.
    if (!btThread->wait(ms)) {
        qCWarning(lcBt) << "[BluetoothControl] the Bluetooth thread is still finishing its work; waiting for it";
        btThread->wait();
    }
    // Only the pointer is dropped; the finished connection made in init has disposed of the
    // object.
    btManager = nullptr;
    delete btThread;
    btThread = nullptr;
}

void BluetoothControl::startScanning()
{
    if (btManager)
        btManager->startScanning();
}

void BluetoothControl::deletePairedDevice(const QString &macAddress)
{
    if (btManager)
        btManager->deletePairedDevice(macAddress);
}

void BluetoothControl::connectToDevice(const QString &macAddress)
{
    // A flag left over from an earlier disconnect would make handleBtConnectionError swallow the
    // errors of this attempt.
    manualDisconnect = false;
    if (btManager)
        btManager->connectToDevice(macAddress);
}

void BluetoothControl::disconnectFromDevice()
{
    if (hooks.cancelLogsExport)
        hooks.cancelLogsExport();
    // Set before the manager is told, so that the status reports caused by the disconnect are not
    // held back as CONNECTED and do not call markDatabaseSynced.
    manualDisconnect = true;
    if (hooks.clearSyncState)
        hooks.clearSyncState();
    if (btManager)
        btManager->disconnectFromDevice();
    if (hooks.initDeviceShadow)
        hooks.initDeviceShadow();
    // Reported at once, without waiting for the manager's own status signal.
    btStatus = ProjectEnums::BTON;
    emit bluetoothStatusChanged(ProjectEnums::BTON, QString(), QString(), QString());
}

bool BluetoothControl::sendRequest(const QJsonObject &request)
{
    // False means either that no manager exists or that it did not take the request.
    return btManager && btManager->sendRequest(request);
}

void BluetoothControl::sendBtSecurityCode(const QString &securityCode)
{
    if (securityCode.isEmpty()) {
        // The user cancelled the prompt.
        if (btManager)
            btManager->disconnectFromDevice();
        return;
    }
    if (!sendRequest(QJsonObject{{"request", "securityResponse"}, {"payload", securityCode}}) && verboseLogging)
        qCDebug(lcBt) << "[BluetoothControl] Cannot make request. SOCKET is BUSY";
}

void BluetoothControl::getBluetoothStatus()
{
    if (verboseLogging)
        qCDebug(lcBt) << "[BluetoothControl] Getting Bluetooth state: " << stateName(btStatus);
    emit bluetoothStatusRetrieved(btStatus);
}

void BluetoothControl::setAlias(const QString &alias)
{
    // Remembered because healToConnected reports the device under this name.
    connectedDeviceName = alias;
    emit newAlias(alias);
}

void BluetoothControl::updateBluetoothStatus(int status, QString name, QString mac, QString error)
{
    if (verboseLogging)
        qCDebug(lcBt) << "[BluetoothControl] Bluetooth state changed: " << status << "     => " << name;
    // A connected device's live UI socket keeps CONNECTED until it is gone or the user
    // disconnects. An attempt's socket does not: its PAIRING is reported.
    if (btStatus == ProjectEnums::CONNECTED && status != ProjectEnums::CONNECTED && btManager && !manualDisconnect &&
        btManager->hasUiWorker()) {
        if (verboseLogging)
            qCDebug(lcBt) << "[BluetoothControl] ignoring BT status" << status
                          << "— UI socket still alive (keep CONNECTED)";
        // For example, SCANNING arriving while CONNECTED with a live UI worker changes nothing:
        // btStatus stays and no signal goes out.
        return;
    }
    btStatus = status;
    if (verboseLogging)
        qCDebug(lcBt) << "[BluetoothControl] Bluetooth state changed: " << stateName(status);
    if (status == ProjectEnums::CONNECTED) {
        if (verboseLogging)
            qCDebug(lcBt) << "[BluetoothControl] Bluetooth connected";
        connectedDeviceName = name;
        justUiConnected = true;
        // Cleared on connecting, so that a later loss of this link counts as unexpected.
        manualDisconnect = false;
        // The device's shadow state is requested as soon as the link is up; a refused request is
        // only logged, not repeated here.
        if (!sendRequest(QJsonObject{{"request", "shadowState"}}) && verboseLogging)
            qCDebug(lcBt) << "[BluetoothControl] Cannot request shadow. SOCKET is BUSY";
    } else {
        // Read before the transfers and the synchronisation state are cleared.
        const bool syncWasRunning = hooks.syncRunning && hooks.syncRunning();
        if (hooks.dropPriorityTransfers)
            hooks.dropPriorityTransfers();
        if (syncWasRunning) {
            if (verboseLogging)
                qCDebug(lcBt) << "[SYNC] clearing sync hold on BT status" << status;
            if (hooks.clearSyncState)
                hooks.clearSyncState();
        }
        // Called only when the user did not disconnect. The argument tells whether a
        // synchronisation was cut off, which is why it was read before the clearing.
        if (!manualDisconnect && hooks.markDatabaseSynced)
            hooks.markDatabaseSynced(syncWasRunning);
    }
    emit bluetoothStatusChanged(status, name, mac, error);
}

void BluetoothControl::updateListOfPairedDevices(QString nameMacList)
{
    pairedDevices = nameMacList;
    emit pairedDevicesListChanged(pairedDevices);
}

void BluetoothControl::handleBtConnectionError(ProjectEnums::BluetoothConnectionError error)
{
    if (verboseLogging)
        qCDebug(lcBt) << "[BluetoothControl - handleBtConnectionError]" << error;
    // This also ends a pending recheck: an error still held back when the user disconnects is
    // never shown.
    if (manualDisconnect)
        return;
    if (notConnectedPageActive) {
        emit btConnectionErrorOccurred(error);
        return;
    }
    // Held back until the discovery page can show it.
    Timing::singleShot(kErrorRecheckMs, this, [this, error] {
        if (verboseLogging)
            qCDebug(lcBt) << "[BluetoothControl] handleBtConnectionError call check again ";
        // The call schedules itself again every 100 ms until the page is active or the user has
        // disconnected.
        handleBtConnectionError(error);
    });
}

void BluetoothControl::handleBtScanError(ProjectEnums::BluetoothScanError error)
{
    emit btScanErrorOccurred(error);
}

void BluetoothControl::checkLocalAdapterMacSlot()
{
    // Only the adapter-off signal of another platform reaches here. Replacing the manager
    // disposes of the old one and its thread first.
    if (btStatus != ProjectEnums::SCANNING && !BtManager::localAdapterConnectable()) {
        // Repeats each second until the adapter is connectable or the state has become SCANNING;
        // only then is the manager replaced.
        Timing::singleShot(kAdapterRecheckMs, this, [this] {
            if (verboseLogging)
                qCDebug(lcBt) << "[BluetoothControl] checkLocalAdapterMacSlot call check again ";
            checkLocalAdapterMacSlot();
        });
        return;
    }
    stop(3000);
    btManager = new BtManager(bluetoothDir);
    wire(btManager);
    // Taken over silently; listeners learn of changes from the signals that follow the scan.
    btStatus = btManager->state();
    btManager->pairedDevicesString(true);
    btManager->startScanning();
    // The new manager stays on this thread; a later stop() has no thread to end.
    btManager->setParent(this);
}

void BluetoothControl::healToConnected()
{
    // Sets the state directly instead of going through updateBluetoothStatus, so no shadow state
    // is requested and no hook runs. The signal carries the last known name, with address and
    // error left empty.
    btStatus = ProjectEnums::CONNECTED;
    justUiConnected = true;
    emit bluetoothStatusChanged(ProjectEnums::CONNECTED, connectedDeviceName, QString(), QString());
}
