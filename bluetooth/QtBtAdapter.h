#pragma once

#include "BtAdapter.h"

// The platform's local Bluetooth device.
class QtBtAdapter : public BtAdapter
{
    Q_OBJECT
public:
    explicit QtBtAdapter(QObject *parent = nullptr);

    bool isValid() const override { return m_device->isValid(); }
    QBluetoothAddress address() const override { return m_device->address(); }
    QBluetoothLocalDevice::HostMode hostMode() const override { return m_device->hostMode(); }
    void setHostMode(QBluetoothLocalDevice::HostMode mode) override { m_device->setHostMode(mode); }
    void powerOn() override { m_device->powerOn(); }
    QBluetoothLocalDevice::Pairing pairingStatus(const QBluetoothAddress &address) const override
    {
        return m_device->pairingStatus(address);
    }
    void requestPairing(const QBluetoothAddress &address, QBluetoothLocalDevice::Pairing pairing) override
    {
        m_device->requestPairing(address, pairing);
    }

private:
    QBluetoothLocalDevice *m_device;
};
