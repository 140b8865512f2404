/*
 * Runs a Bluetooth search in one of three modes and turns the events of the discovery object into
 * one small set of signals. The start methods store mode and filters and then share startScan.
 * Mode 0 reports devices as they are found, mode 1 reports services, and mode 2 first collects
 * devices and then searches them one after another, with m_deviceIndex as the cursor.
 * Cancellations that come from restarting a busy search are counted and swallowed, so the receiver
 * sees just those of the scan itself.
 */
#include "BtScanner.h"
#include "LogCategories.h"

#include "BtBackend.h"
#include "BtDiscovery.h"
#include "BtThreadCheck.h"

#include <QDebug>

BtScanner::BtScanner()
    : m_discovery(BtBackend::instance().createDiscovery(nullptr))
{
    connect(m_discovery, &BtDiscovery::serviceDiscovered, this, &BtScanner::scanServiceFound);
    connect(m_discovery, &BtDiscovery::serviceDiscoveryFinished, this, &BtScanner::scanServiceFinished);
    connect(m_discovery, &BtDiscovery::serviceDiscoveryCanceled, this, &BtScanner::scanServiceCancelled);
    connect(m_discovery, &BtDiscovery::serviceDiscoveryError, this, &BtScanner::scanServiceError);
    connect(m_discovery, &BtDiscovery::deviceDiscovered, this, &BtScanner::scanDeviceFound);
    connect(m_discovery, &BtDiscovery::deviceDiscoveryFinished, this, &BtScanner::scanDeviceFinished);
    connect(m_discovery, &BtDiscovery::deviceDiscoveryCanceled, this, &BtScanner::scanDeviceCancelled);
    connect(m_discovery, &BtDiscovery::deviceDiscoveryError, this, &BtScanner::scanDeviceError);
}

BtScanner::~BtScanner()
{
    m_foundServices.clear();
    // Disconnected first: a stopped agent reports no cancellation to a scanner that is going away.
    disconnect(m_discovery, nullptr, this, nullptr);
    if (m_discovery->isServiceDiscoveryActive())
        m_discovery->stopServiceDiscovery();
    if (m_discovery->isDeviceDiscoveryActive())
        m_discovery->stopDeviceDiscovery();
    // The scanner owns the discovery object, so it is deleted here, after both searches were told
    // to stop.
    delete m_discovery;
}

void BtScanner::startDeviceScan(int mode, const QString &namePrefix)
{
    ZV_ASSERT_OWN_THREAD();
    // Checked before any field changes, so a call with another mode leaves a running scan and its
    // filters as they were.
    if (mode != 0)
        return;
    m_mode = 0;
    m_namePrefix = namePrefix;
    startScan();
}

void BtScanner::startServiceScan(int mode, const QBluetoothUuid &uuid)
{
    ZV_ASSERT_OWN_THREAD();
    // Modes 1 and 2 both pass; mode 0 has no service search and is ignored.
    if (mode == 0)
        return;
    m_mode = mode;
    // Matters in mode 2: a prefix left from an earlier scan would still filter the inquiry. With
    // an empty prefix every device that has a name is accepted.
    m_namePrefix.clear();
    m_uuidFilter = uuid;
    startScan();
}

void BtScanner::startDeviceServiceScan(int mode, const QBluetoothUuid &uuid, const QString &namePrefix)
{
    ZV_ASSERT_OWN_THREAD();
    m_mode = mode;
    m_namePrefix = namePrefix;
    m_uuidFilter = uuid;
    startScan();
}

void BtScanner::stop()
{
    ZV_ASSERT_OWN_THREAD();
    // Zeroed before the stops, so that the cancellations they cause reach the receiver as
    // scanCancelled instead of being taken for restarts.
    m_restartCancels = 0;
    m_discovery->stopDeviceDiscovery();
    m_discovery->stopServiceDiscovery();
}

void BtScanner::startScan()
{
    // Mode 2 begins like mode 0; its service searches start from scanDeviceFinished.
    if (m_mode == 0 || m_mode == 2) {
        m_foundDevices.clear();
        if (m_discovery->isDeviceDiscoveryActive()) {
            // A restart, not a cancellation of the scan.
            ++m_restartCancels;
            m_discovery->stopDeviceDiscovery();
        }
        if (m_verbose)
            qCDebug(lcBt) << "[Bt Scanner] DEVICE Scan has started";
        m_discovery->startDeviceDiscovery();
    } else if (m_mode == 1) {
        m_foundServices.clear();
        if (m_discovery->isServiceDiscoveryActive()) {
            // Counted before the stop, so that a cancellation signalled while the stop call is
            // still running already finds the counter raised.
            ++m_restartCancels;
            m_discovery->stopServiceDiscovery();
        }
        if (m_verbose)
            qCDebug(lcBt) << "[Bt Scanner] SERVICE Scan has started";
        // The default address names no device, so the search is limited by the UUID and not to one
        // peer.
        m_discovery->startServiceDiscovery(QBluetoothAddress(), m_uuidFilter);
    }
}

void BtScanner::scanServicesOfDevice()
{
    // m_deviceIndex must be a valid position. Both callers see to that: one checks for an empty
    // list and starts at 0, the other compares with the size first.
    const QBluetoothDeviceInfo &device = m_foundDevices.at(m_deviceIndex);
    // Remembered because scanServiceFound puts this name on the services reported for the device.
    m_currentDeviceName = device.name();
    m_foundServices.clear();
    if (m_discovery->isServiceDiscoveryActive()) {
        ++m_restartCancels;
        m_discovery->stopServiceDiscovery();
    }
    m_discovery->startServiceDiscovery(device.address(), m_uuidFilter);
}

void BtScanner::scanDeviceFound(QBluetoothDeviceInfo deviceInfo)
{
    ZV_ASSERT_OWN_THREAD();
    const QString name = deviceInfo.name();
    // Devices without a name are dropped even when the prefix is empty. The match is case
    // sensitive: prefix "Ab" accepts "Ab12" but not "ab12".
    if (name.isEmpty() || !name.startsWith(m_namePrefix, Qt::CaseSensitive))
        return;
    m_foundDevices << deviceInfo;
    if (m_mode == 0) {
        // The device is wrapped in an otherwise empty service record, so that deviceFound carries
        // one type in all modes. In mode 2 the device is only collected and reported later with
        // its services.
        QBluetoothServiceInfo info;
        info.setDevice(deviceInfo);
        emit deviceFound(info);
    }
}

void BtScanner::scanDeviceFinished()
{
    ZV_ASSERT_OWN_THREAD();
    if (m_verbose)
        qCDebug(lcBt) << "[Bt Scanner] ------ DEVICE Scan has finished";
    if (m_mode == 0) {
        emit scanFinished();
    } else if (m_mode == 2) {
        // Without a device there is no service search whose end could report the finish, so it is
        // reported here.
        if (m_foundDevices.isEmpty()) {
            emit scanFinished();
            return;
        }
        m_deviceIndex = 0;
        scanServicesOfDevice();
    }
}

void BtScanner::scanServiceFound(QBluetoothServiceInfo serviceInfo)
{
    ZV_ASSERT_OWN_THREAD();
    m_foundServices << serviceInfo;
    if (m_mode == 1) {
        emit deviceFound(serviceInfo);
    } else if (m_mode == 2) {
        const QBluetoothDeviceInfo d = serviceInfo.device();
        // The copy gets the name seen during the inquiry, so the receiver sees the name that
        // passed the prefix filter whatever the service record says.
        QBluetoothServiceInfo renamed = serviceInfo;
        renamed.setDevice(QBluetoothDeviceInfo(d.address(), m_currentDeviceName, d.majorDeviceClass()));
        emit deviceFound(renamed);
    }
}

void BtScanner::scanServiceFinished()
{
    ZV_ASSERT_OWN_THREAD();
    if (m_mode == 1) {
        emit scanFinished();
    } else if (m_mode == 2) {
        // With three devices, positions 0, 1 and 2 are searched in turn; the third finish raises
        // the index to 3, which equals the size and ends the scan.
        ++m_deviceIndex;
        if (m_deviceIndex < m_foundDevices.size())
            scanServicesOfDevice();
        else
            emit scanFinished();
    }
}

void BtScanner::scanDeviceCancelled()
{
    ZV_ASSERT_OWN_THREAD();
    // One counter serves both kinds of search. Each restart raised it by one, and each swallowed
    // cancellation takes one off.
    if (m_restartCancels > 0) {
        --m_restartCancels;
        return;
    }
    emit scanCancelled();
}

void BtScanner::scanServiceCancelled()
{
    ZV_ASSERT_OWN_THREAD();
    if (m_restartCancels > 0) {
        --m_restartCancels;
        return;
    }
    emit scanCancelled();
}

void BtScanner::scanDeviceError(QBluetoothDeviceDiscoveryAgent::Error e)
{
    ZV_ASSERT_OWN_THREAD();
    if (m_verbose)
        qCWarning(lcBt) << "[Bt Scanner] DEVICE Scan error: " << e;
    // Maps the Qt error to the application's own enum, so receivers need not know which of the two
    // agents failed.
    switch (e) {
    case QBluetoothDeviceDiscoveryAgent::InputOutputError:
        emit scanError(ProjectEnums::INPUT_OUTPUT_ERROR);
        break;
    case QBluetoothDeviceDiscoveryAgent::PoweredOffError:
        emit scanError(ProjectEnums::POWERED_OFF_ERROR);
        break;
    case QBluetoothDeviceDiscoveryAgent::UnsupportedPlatformError:
        emit scanError(ProjectEnums::UNSUPPORTED_PLATFORM);
        break;
    case QBluetoothDeviceDiscoveryAgent::UnsupportedDiscoveryMethod:
        emit scanError(ProjectEnums::UNSUPPORTED_DISCOVERY);
        break;
    case QBluetoothDeviceDiscoveryAgent::LocationServiceTurnedOffError:
        emit scanError(ProjectEnums::LOCATION_IS_OFF);
        break;
    case QBluetoothDeviceDiscoveryAgent::UnknownError:
        emit scanError(ProjectEnums::UNKNOWN_SCAN_ERROR);
        break;
    default: // invalid adapter, missing permission, no error: not reported
        break;
    }
}

void BtScanner::scanServiceError(QBluetoothServiceDiscoveryAgent::Error e)
{
    ZV_ASSERT_OWN_THREAD();
    if (m_verbose)
        qCWarning(lcBt) << "[Bt Scanner] SERVICE Scan error: " << e;
    switch (e) {
    case QBluetoothServiceDiscoveryAgent::InputOutputError:
        emit scanError(ProjectEnums::INPUT_OUTPUT_ERROR);
        break;
    case QBluetoothServiceDiscoveryAgent::PoweredOffError:
        emit scanError(ProjectEnums::POWERED_OFF_ERROR);
        break;
    case QBluetoothServiceDiscoveryAgent::UnknownError:
        emit scanError(ProjectEnums::UNKNOWN_SCAN_ERROR);
        break;
    // Errors without a counterpart above are only logged, and only in verbose mode.
    default:
        break;
    }
}
