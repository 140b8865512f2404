// BtManager: discovery passes and the adapter's events.
#include "BtManager.h"
#include "LogCategories.h"

#include "BtAdapter.h"
#include "BtScanner.h"
#include "BtThreadCheck.h"

#include "Timing.h"

#include <QDebug>

namespace {
constexpr int kScanPauseMs = 2000;
constexpr int kScanRetryMs = 2000;
} // namespace

// Starts discovery afresh with an empty list, so devices seen before are announced again. Until a
// device is found anew, doConnectToDevice can reach it only if it is paired.
void BtManager::doStartScanning()
{
    ZV_ASSERT_OWN_THREAD();
    discoveredServices.clear();
    emit startScanningStarted();
    setState(ProjectEnums::SCANNING);
    // Its destructor disconnects and stops the agents: the old scan reports nothing more.
    delete scanner;
    scanner = new BtScanner();
    connect(scanner, &BtScanner::deviceFound, this, &BtManager::deviceFound);
    connect(scanner, &BtScanner::scanFinished, this, &BtManager::scanFinished);
    connect(scanner, &BtScanner::scanCancelled, this, &BtManager::scanCancelled);
    connect(scanner, &BtScanner::scanError, this, &BtManager::scanErrorHandler);
    startScannerByMode();
}

// Needs a scanner to exist. Mode 0 looks for devices by name prefix and yields no service data,
// which is why doConnectToDevice fills in the UI service for that mode. A mode outside 0 to 2
// starts nothing.
void BtManager::startScannerByMode()
{
    switch (scanningMode) {
    case 0:
        scanner->startDeviceScan(0, NamePrefix);
        break;
    case 1:
        scanner->startServiceScan(1, UiServiceUuid);
        break;
    case 2:
        scanner->startDeviceServiceScan(2, UiServiceUuid, NamePrefix);
        break;
    default:
        break;
    }
}

void BtManager::doStopScanning()
{
    ZV_ASSERT_OWN_THREAD();
    if (scanner)
        scanner->stop();
}

void BtManager::releaseScanner()
{
    if (!scanner)
        return;
    // Disconnected at once, since deletion comes later and a signal from the old scanner could
    // otherwise still be handled. A null scanner also makes a pending setScanningMode do nothing.
    disconnect(scanner, nullptr, this, nullptr);
    scanner->deleteLater(); // it may be the sender of the signal being handled
    scanner = nullptr;
}

void BtManager::setScanningMode()
{
    ZV_ASSERT_OWN_THREAD();
    if (scanner)
        startScannerByMode();
}

void BtManager::deviceFound(QBluetoothServiceInfo servInfo)
{
    ZV_ASSERT_OWN_THREAD();
    // The name comes from the air: held to what a Bluetooth name can be before anything keeps it.
    bool cut = false;
    const QString name = PairedDeviceStore::boundedName(servInfo.device().name(), &cut);
    if (cut) {
        QBluetoothDeviceInfo device = servInfo.device();
        device.setName(name);
        servInfo.setDevice(device);
    }
    const QString mac = servInfo.device().address().toString();
    // Repeated passes find the same devices again, so each address is announced once per list. The
    // name warning comes after this check and is therefore not repeated with every pass.
    for (const QBluetoothServiceInfo &s : discoveredServices) {
        if (s.device().address().toString() == mac) {
            if (verbose)
                qCDebug(lcBt) << "[Bt Manager] Device already exists: " << mac;
            return;
        }
    }
    if (cut)
        qCWarning(lcBt).noquote() << "[Bt Manager] Device" << mac << "announces a name beyond"
                                  << PairedDeviceStore::MaxNameBytes << "bytes: cut to it";
    discoveredServices << servInfo;
    if (verbose)
        qCDebug(lcBt) << "[Bt Manager] New device found: Name: " << name << " , MAC: " << mac;
    emit bluetoothStatusChanged(ProjectEnums::SCANNING, name, mac, QString());
}

void BtManager::scanFinished()
{
    ZV_ASSERT_OWN_THREAD();
    if (verbose)
        qCDebug(lcBt) << "[Bt Manager] Scan FINISHED";
    // Keeps discovery going: after a pause of 2000 ms the same scanner starts another pass with
    // the list kept. If a connect has changed the state by the time the pass ends, no further pass
    // is scheduled.
    if (btState == ProjectEnums::SCANNING)
        Timing::singleShot(kScanPauseMs, this, [this] { setScanningMode(); });
}

void BtManager::scanCancelled()
{
    ZV_ASSERT_OWN_THREAD();
    if (verbose)
        qCDebug(lcBt) << "[Bt Manager] Scan CANCELLED";
    // A late cancel from a scanner already replaced must not release the current one.
    if (sender() == scanner)
        releaseScanner();
}

void BtManager::scanErrorHandler(ProjectEnums::BluetoothScanError e)
{
    ZV_ASSERT_OWN_THREAD();
    switch (e) {
    case ProjectEnums::POWERED_OFF_ERROR:
        bluetoothTurnedOff();
        break;
    case ProjectEnums::INPUT_OUTPUT_ERROR:
        if (verbose)
            qCWarning(lcBt) << "[Bt Manager] Scan INPUT - OUTPUT error. Retrying with backoff";
        // A connect in between stops the scan for good: a retry then would turn the link's
        // state into SCANNING, after which the DB link never opens and a lost link goes unreported.
        Timing::singleShot(kScanRetryMs, this, [this, generation = scanRetryGeneration] {
            if (generation == scanRetryGeneration)
                doStartScanning();
        });
        break;
    default:
        // Here the scan is given up. The scanner goes first; then bluetoothTurnedOn turns SCANNING
        // into BTON, and the error is announced after the state has changed.
        releaseScanner();
        bluetoothTurnedOn();
        emit scanErrorOccurred(e);
        break;
    }
}

// The result depends on the current state: from SCANNING it goes to BTON, as after a failed scan,
// and from any other state it starts a scan.
void BtManager::bluetoothTurnedOn()
{
    ZV_ASSERT_OWN_THREAD();
    if (btState != ProjectEnums::SCANNING)
        doStartScanning();
    else
        setState(ProjectEnums::BTON);
}

// Both the adapter and a failed scan can report the power loss; the check announces it once. In
// BTOFF, doConnectToDevice and scheduleReconnect go no further.
void BtManager::bluetoothTurnedOff()
{
    ZV_ASSERT_OWN_THREAD();
    if (btState != ProjectEnums::BTOFF)
        setState(ProjectEnums::BTOFF);
}

void BtManager::bluetoothTurnedOffMac()
{
    ZV_ASSERT_OWN_THREAD();
    emit bluetoothOffMac();
}

void BtManager::localDeviceModeChange(QBluetoothLocalDevice::HostMode state)
{
    ZV_ASSERT_OWN_THREAD();
    if (state == QBluetoothLocalDevice::HostPoweredOff)
        bluetoothTurnedOff();
    else if (state == QBluetoothLocalDevice::HostConnectable)
        bluetoothTurnedOn();
}

void BtManager::localDevicePairingError(QBluetoothLocalDevice::Error error)
{
    ZV_ASSERT_OWN_THREAD();
    Q_UNUSED(error)
    osPairingPending = false;
    // A pairing broken off by the user's own disconnect is neither reported nor retried. Otherwise
    // the retry reaches startConnecting, which requests pairing again if the device is still
    // unpaired.
    if (userDisconnect)
        return;
    bluetoothTurnedOn();
    emit connectionErrorOccurred(ProjectEnums::PAIRING_ERROR);
    scheduleReconnect();
}

// Resumes the connect that startConnecting suspended. Pairings with other devices, or ones this
// class did not ask for, are ignored. The flag is cleared before startConnecting, which may set it
// again; a result of Unpaired is reported without a retry.
void BtManager::localDevicePairingFinished(QBluetoothAddress address, QBluetoothLocalDevice::Pairing pairing)
{
    ZV_ASSERT_OWN_THREAD();
    if (!osPairingPending || address != targetService.device().address())
        return;
    osPairingPending = false;
    if (pairing == QBluetoothLocalDevice::Unpaired)
        emit connectionErrorOccurred(ProjectEnums::PAIRING_ERROR);
    else
        startConnecting();
}
