#include "QtBtDiscovery.h"

QtBtDiscovery::QtBtDiscovery(QObject *parent)
    : BtDiscovery(parent)
    , m_devices(new QBluetoothDeviceDiscoveryAgent(this))
{
    connect(m_devices, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &BtDiscovery::deviceDiscovered);
    connect(m_devices, &QBluetoothDeviceDiscoveryAgent::finished, this, &BtDiscovery::deviceDiscoveryFinished);
    connect(m_devices, &QBluetoothDeviceDiscoveryAgent::canceled, this, &BtDiscovery::deviceDiscoveryCanceled);
    connect(m_devices, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, &BtDiscovery::deviceDiscoveryError);
}

void QtBtDiscovery::startDeviceDiscovery()
{
    m_devices->start(QBluetoothDeviceDiscoveryAgent::ClassicMethod);
}

void QtBtDiscovery::startServiceDiscovery(const QBluetoothAddress &remote, const QBluetoothUuid &uuid)
{
    // The agent is bound to one remote address, so each search gets a fresh one.
    if (m_services)
        m_services->deleteLater();
    m_services = new QBluetoothServiceDiscoveryAgent(this);
    if (!remote.isNull())
        m_services->setRemoteAddress(remote);
    if (!uuid.isNull())
        m_services->setUuidFilter(uuid);
    connect(m_services, &QBluetoothServiceDiscoveryAgent::serviceDiscovered, this, &BtDiscovery::serviceDiscovered);
    connect(m_services, &QBluetoothServiceDiscoveryAgent::finished, this, &BtDiscovery::serviceDiscoveryFinished);
    connect(m_services, &QBluetoothServiceDiscoveryAgent::canceled, this, &BtDiscovery::serviceDiscoveryCanceled);
    connect(m_services, &QBluetoothServiceDiscoveryAgent::errorOccurred, this, &BtDiscovery::serviceDiscoveryError);
    m_services->start(QBluetoothServiceDiscoveryAgent::FullDiscovery);
}

void QtBtDiscovery::stopServiceDiscovery()
{
    if (m_services)
        m_services->stop();
}
