#pragma once

#include "BtDiscovery.h"

// Classic inquiry and service search of the platform's stack.
class QtBtDiscovery : public BtDiscovery
{
    Q_OBJECT
public:
    explicit QtBtDiscovery(QObject *parent = nullptr);

    void startDeviceDiscovery() override;
    void stopDeviceDiscovery() override { m_devices->stop(); }
    bool isDeviceDiscoveryActive() const override { return m_devices->isActive(); }
    void startServiceDiscovery(const QBluetoothAddress &remote, const QBluetoothUuid &uuid) override;
    void stopServiceDiscovery() override;
    bool isServiceDiscoveryActive() const override { return m_services && m_services->isActive(); }

private:
    QBluetoothDeviceDiscoveryAgent *m_devices;
    QBluetoothServiceDiscoveryAgent *m_services = nullptr;
};
