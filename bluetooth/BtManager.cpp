/*
 * Owns the local adapter, the paired device list and two socket workers, one for the UI link and
 * one for the database link. Public calls may come from other threads: they pass through
 * onOwnThread, so that workers, flags and the request queue are touched on the manager's thread
 * only. Requests are routed by kind to one of the workers through signals, and those bound for a
 * database link that is not ready wait in a queue while a connection is scheduled.
 */
#include "BtManager.h"
#include "LogCategories.h"

#include "BtAdapter.h"
#include "BtBackend.h"
#include "BtScanner.h"
#include "BtThreadCheck.h"

#include "Timing.h"

#include <QDebug>

#include <algorithm>
#include <memory>

const QBluetoothUuid BtManager::UiServiceUuid(QStringLiteral("cb6c183d-d411-4962-bae6-fa8f819fb4b6"));
const QBluetoothUuid BtManager::DbServiceUuid(QStringLiteral("e8e10f95-1a70-4b27-9ccf-02010264e9c9"));
const QString BtManager::NamePrefix = QStringLiteral("Zenvara One");

BtManager::BtManager(const QString &baseDir)
    : baseDir(baseDir)
    , pairedDevices(baseDir)
    , stateReports(Timing::scaled(StateReportGate::SpacingMs))
{
    stateClock.start();
    // Qt needs these types registered before queued signals can carry them between threads.
    qRegisterMetaType<ProjectEnums::BluetoothConnectionError>();
    qRegisterMetaType<FrameChunk>();
    qRegisterMetaType<ProjectEnums::BluetoothScanError>();
    qRegisterMetaType<QBluetoothServiceInfo>();
    qRegisterMetaType<QBluetoothSocket::SocketError>();
    qRegisterMetaType<QBluetoothLocalDevice::HostMode>();
    qRegisterMetaType<QBluetoothLocalDevice::Error>();
    qRegisterMetaType<QBluetoothLocalDevice::Pairing>();

    // The paired list is there even without an adapter.
    loadPairedDevices();

    // The adapter is a child, so it moves to the manager's thread with it.
    auto *adapter = BtBackend::instance().createAdapter(this);
    // Without a valid adapter the constructor stops before localDevice is assigned, which is why
    // setBluetoothPower tests it.
    if (!adapter->isValid()) {
        delete adapter;
        return;
    }
    localAdapters << QBluetoothHostInfo();
    localAdapters.first().setAddress(adapter->address());
    localDevice = adapter;
    // The three modes in which the host accepts connections count as on; any other, such as
    // powered off, counts as off.
    switch (localDevice->hostMode()) {
    case QBluetoothLocalDevice::HostConnectable:
    case QBluetoothLocalDevice::HostDiscoverable:
    case QBluetoothLocalDevice::HostDiscoverableLimitedInquiry:
        btState = ProjectEnums::BTON;
        break;
    default:
        btState = ProjectEnums::BTOFF;
        break;
    }
    connect(localDevice, &BtAdapter::hostModeStateChanged, this, &BtManager::localDeviceModeChange);
    connect(localDevice, &BtAdapter::errorOccurred, this, &BtManager::localDevicePairingError);
    connect(localDevice, &BtAdapter::pairingFinished, this, &BtManager::localDevicePairingFinished);
    scanningMode = 0;
}

BtManager::~BtManager()
{
    // Deleted here rather than later: the manager usually goes as its thread ends, when no event
    // loop is left to run a deferred deletion. The worker's destructor closes its socket.
    for (BtSocketWorker *w : {uiWorker, dbWorker}) {
        if (!w)
            continue;
        // Cut first, so that nothing a worker emits while closing its socket reaches a manager
        // that is being destroyed.
        disconnect(w, nullptr, this, nullptr);
        delete w;
    }
    uiWorker = dbWorker = nullptr;
    delete scanner;
    scanner = nullptr;
}

// Returns true when no valid adapter is found and false when one is present. A temporary adapter
// is used, so no manager is needed.
bool BtManager::checkLocalAdapterAvailability()
{
    std::unique_ptr<BtAdapter> adapter(BtBackend::instance().createAdapter(nullptr));
    return !adapter->isValid();
}

bool BtManager::localAdapterConnectable()
{
    std::unique_ptr<BtAdapter> adapter(BtBackend::instance().createAdapter(nullptr));
    // Only HostConnectable passes; an adapter in a discoverable mode gives false.
    return adapter->isValid() && adapter->hostMode() == QBluetoothLocalDevice::HostConnectable;
}

int BtManager::state()
{
    return onOwnThread([this] { return btState; });
}

bool BtManager::hasUiWorker()
{
    return onOwnThread([this] { return uiWorker != nullptr; });
}

void BtManager::connectToDevice(const QString &mac)
{
    onOwnThread([this, mac] { doConnectToDevice(mac); });
}

void BtManager::disconnectFromDevice()
{
    onOwnThread([this] { doDisconnectFromDevice(); });
}

void BtManager::setBluetoothPower(bool on)
{
    onOwnThread([this, on] {
        if (!localDevice)
            return;
        if (on)
            localDevice->powerOn();
        else
            localDevice->setHostMode(QBluetoothLocalDevice::HostPoweredOff);
    });
}

bool BtManager::sendRequest(const QJsonObject &request)
{
    if (QThread::currentThread() != thread() && isDatabaseRequest(request)) {
        // A database request is always taken (sent, or queued until the link is up), so the
        // caller need not wait for the manager's thread: the request is posted in order with
        // every other call.
        QMetaObject::invokeMethod(
            this, [this, request] { doSendRequest(request); }, Qt::QueuedConnection);
        return true;
    }
    // Other kinds need the real answer, since doSendRequest returns false when a request belongs
    // on the UI link and no UI worker exists.
    return onOwnThread([this, request] { return doSendRequest(request); });
}

bool BtManager::isDatabaseRequest(const QJsonObject &request) const
{
    const QString kind = request.value(requestKeys.request).toString();
    return kind == requestKeys.database || kind == requestKeys.databaseAbe || kind == requestKeys.databaseKer;
}

bool BtManager::sendBinary(const QByteArray &data)
{
    return onOwnThread([this, data] {
        // The UI link takes precedence whenever its worker exists; the database link is the
        // fallback, and false means neither is there.
        if (uiWorker) {
            emit uiSocketSendBinary(data);
            return true;
        }
        if (dbWorker) {
            emit dbSocketSendBinary(data);
            return true;
        }
        return false;
    });
}

void BtManager::setFileTransferSocket(bool ui)
{
    // Affects only the transfer kinds in doSendRequest, and there only while no UI worker exists.
    onOwnThread([this, ui] { fileTransferOnUi = ui; });
}

void BtManager::setFirmwareSessionFraming(bool atLeast810)
{
    onOwnThread([this, atLeast810] { doSetFirmwareSessionFraming(atLeast810); });
}

void BtManager::resetDbBlockSize()
{
    onOwnThread([this] { invokeOnWorker(dbWorker, "resetBlockSize"); });
}

void BtManager::abortDbPartialFrame()
{
    onOwnThread([this] { invokeOnWorker(dbWorker, "abortPartialDbFrame"); });
}

void BtManager::socketErrorDetected()
{
    onOwnThread([this] { invokeOnWorker(uiWorker, "socketErrorDetected"); });
}

void BtManager::startScanning()
{
    onOwnThread([this] { doStartScanning(); });
}

void BtManager::stopScanning()
{
    onOwnThread([this] { doStopScanning(); });
}

void BtManager::deletePairedDevice(const QString &mac)
{
    onOwnThread([this, mac] {
        // An unknown address changes nothing, so the list is neither written nor announced.
        if (pairedDevices.remove(mac))
            savePairedDevices();
    });
}

QString BtManager::pairedDevicesString(bool emitSignal)
{
    return onOwnThread([this, emitSignal] {
        const QString list = pairedDevices.listString();
        if (emitSignal)
            emit pairedDevicesListChanged(list);
        return list;
    });
}

// The method is looked up by name at run time, so it must be a slot or invokable of the worker,
// and renaming it there does not break the build here. The call is queued to the worker's thread;
// a null worker is ignored.
void BtManager::invokeOnWorker(BtSocketWorker *worker, const char *method)
{
    if (worker)
        QMetaObject::invokeMethod(worker, method, Qt::QueuedConnection);
}

void BtManager::setState(int state, const QString &name, const QString &mac)
{
    // Stored before the signal goes out, so a directly connected slot that asks for the state gets
    // the new one.
    btState = state;
    emit bluetoothStatusChanged(state, name, mac, QString());
}

// ---- routing --------------------------------------------------------------------------------

bool BtManager::doSendRequest(const QJsonObject &request)
{
    ZV_ASSERT_OWN_THREAD();
    const QString kind = request.value(requestKeys.request).toString();
    const bool dbKind = isDatabaseRequest(request);
    const bool transfer = kind == requestKeys.fileTransfer || kind == requestKeys.firmware ||
                          kind == requestKeys.fileImport || kind == requestKeys.fileExport;
    // Database kinds always go to the database link. A firmware request goes there only if
    // fileTransferOnUi is false and there is no UI worker; once a UI worker exists it takes the UI
    // link.
    const bool toDb = dbKind || (transfer && !fileTransferOnUi && !uiWorker);
    if (!toDb) {
        if (!uiWorker)
            return false;
        emit uiSocketSendData(request);
        if (kind == requestKeys.securityResponse)
            emit startTimer();
        return true;
    }
    // An existing worker is not enough: until dbReady is set, requests are queued.
    if (dbWorker && dbReady) {
        emit dbSocketSendData(request);
        return true;
    }
    // One queued request per kind, the newest: a re-sent request replaces the one it repeats,
    // so the link never delivers two answers for one question when it comes up.
    if (dbKind)
        pendingDbRequests.erase(std::remove_if(pendingDbRequests.begin(), pendingDbRequests.end(),
                                               [&](const QJsonObject &queued) {
                                                   return queued.value(requestKeys.request).toString() == kind;
                                               }),
                                pendingDbRequests.end());
    // A repeated database request moves to the end: with database and databaseAbe queued, a new
    // database request leaves databaseAbe, then database. Transfer requests skip the replacement
    // and are all kept in order.
    pendingDbRequests << request;
    qCDebug(lcBt) << "[Bt Manager] Queue DB request until DB RFCOMM is up:" << kind;
    scheduleDbConnect(500);
    // True here means accepted, not yet sent.
    return true;
}

// ---- paired devices -------------------------------------------------------------------------

bool BtManager::loadPairedDevices()
{
    // Passed on before loading, so that the load already runs with the manager's current setting.
    pairedDevices.verbose = verbose;
    return pairedDevices.load();
}

bool BtManager::savePairedDevices()
{
    // On a failed write no signal is sent, so listeners are not told of a list that was not
    // stored.
    if (!pairedDevices.save())
        return false;
    emit pairedDevicesListChanged(pairedDevices.listString());
    return true;
}

void BtManager::addPairedDevice(const QBluetoothServiceInfo &service)
{
    if (verbose)
        qCDebug(lcBt) << "[Bt Manager] addPairedDevice: " << service.device().address().toString();
    pairedDevices.add(service, Timing::now());
    savePairedDevices();
}

void BtManager::setAlias(QString alias)
{
    ZV_ASSERT_OWN_THREAD();
    // The alias goes to the device of the current targetService, so that must be set to the
    // intended device beforehand.
    pairedDevices.setAlias(targetService.device().address(), alias);
    savePairedDevices();
}
