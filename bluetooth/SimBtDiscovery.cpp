#include "SimBtDiscovery.h"

#include "SimBluetoothEnvironment.h"

#include "Timing.h"

namespace {
const QBluetoothUuid kUiService(QStringLiteral("cb6c183d-d411-4962-bae6-fa8f819fb4b6"));
const QBluetoothUuid kDbService(QStringLiteral("e8e10f95-1a70-4b27-9ccf-02010264e9c9"));

QBluetoothServiceInfo serviceOf(const QBluetoothDeviceInfo &device, const QBluetoothUuid &uuid, int channel)
{
    QBluetoothServiceInfo info;
    info.setDevice(device);
    info.setServiceUuid(uuid);
    QBluetoothServiceInfo::Sequence protocol;
    protocol << QVariant::fromValue(QBluetoothUuid(QBluetoothUuid::ProtocolUuid::Rfcomm))
             << QVariant::fromValue(quint8(channel));
    QBluetoothServiceInfo::Sequence list;
    list << QVariant::fromValue(protocol);
    info.setAttribute(QBluetoothServiceInfo::ProtocolDescriptorList, list);
    return info;
}
} // namespace

SimBtDiscovery::SimBtDiscovery(QObject *parent)
    : BtDiscovery(parent)
    , m_devicePass(new QTimer(this))
    , m_servicePass(new QTimer(this))
{
    m_devicePass->setSingleShot(true);
    m_servicePass->setSingleShot(true);
    connect(m_devicePass, &QTimer::timeout, this, &SimBtDiscovery::finishDevicePass);
    connect(m_servicePass, &QTimer::timeout, this, &SimBtDiscovery::finishServicePass);
}

void SimBtDiscovery::startDeviceDiscovery()
{
    const auto env = SimBluetoothEnvironment::instance().adapter();
    if (!env.present || env.hostMode == QBluetoothLocalDevice::HostPoweredOff) {
        QTimer::singleShot(0, this,
                           [this] { emit deviceDiscoveryError(QBluetoothDeviceDiscoveryAgent::PoweredOffError); });
        return;
    }
    Timing::start(m_devicePass, SimBluetoothEnvironment::instance().discovery().passMs);
}

void SimBtDiscovery::stopDeviceDiscovery()
{
    if (!m_devicePass->isActive())
        return;
    m_devicePass->stop();
    QTimer::singleShot(0, this, [this] { emit deviceDiscoveryCanceled(); });
}

void SimBtDiscovery::finishDevicePass()
{
    auto &env = SimBluetoothEnvironment::instance();
    const int error = env.takeDiscoveryError();
    if (error >= 0) {
        emit deviceDiscoveryError(QBluetoothDeviceDiscoveryAgent::Error(error));
        return;
    }
    for (const auto &d : env.devices())
        emit deviceDiscovered(QBluetoothDeviceInfo(d.address, d.name, 0x240404));
    emit deviceDiscoveryFinished();
}

void SimBtDiscovery::startServiceDiscovery(const QBluetoothAddress &remote, const QBluetoothUuid &uuid)
{
    m_serviceAddress = remote;
    m_serviceFilter = uuid;
    Timing::start(m_servicePass, SimBluetoothEnvironment::instance().discovery().passMs);
}

void SimBtDiscovery::stopServiceDiscovery()
{
    if (!m_servicePass->isActive())
        return;
    m_servicePass->stop();
    QTimer::singleShot(0, this, [this] { emit serviceDiscoveryCanceled(); });
}

void SimBtDiscovery::finishServicePass()
{
    for (const auto &d : SimBluetoothEnvironment::instance().devices()) {
        if (!m_serviceAddress.isNull() && d.address != m_serviceAddress)
            continue;
        const QBluetoothDeviceInfo device(d.address, d.name, 0x240404);
        if (d.uiPort && (m_serviceFilter.isNull() || m_serviceFilter == kUiService))
            emit serviceDiscovered(serviceOf(device, kUiService, 2));
        if (d.dbPort && (m_serviceFilter.isNull() || m_serviceFilter == kDbService))
            emit serviceDiscovered(serviceOf(device, kDbService, 1));
    }
    emit serviceDiscoveryFinished();
}
