#pragma once

#include "BtAdapter.h"

// The adapter of the simulated environment; its signals arrive from the event loop.
class SimBtAdapter : public BtAdapter
{
    Q_OBJECT
public:
    using BtAdapter::BtAdapter;

    bool isValid() const override;
    QBluetoothAddress address() const override;
    QBluetoothLocalDevice::HostMode hostMode() const override;
    void setHostMode(QBluetoothLocalDevice::HostMode mode) override;
    void powerOn() override;
    QBluetoothLocalDevice::Pairing pairingStatus(const QBluetoothAddress &address) const override;
    void requestPairing(const QBluetoothAddress &address, QBluetoothLocalDevice::Pairing pairing) override;
};
