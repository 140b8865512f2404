/*
 * Abstract interface through which BtManager reads and switches the adapter. Calls go down through
 * the virtual methods, while mode changes, pairing results and errors come back as signals.
 */
#pragma once

#include <QBluetoothAddress>
#include <QBluetoothLocalDevice>
#include <QObject>

// The local Bluetooth adapter: presence, host mode and operating-system pairing.
class BtAdapter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Checked by BtManager straight after creation; an adapter that gives false is deleted and
    // never connected.
    virtual bool isValid() const = 0;
    virtual QBluetoothAddress address() const = 0;
    virtual QBluetoothLocalDevice::HostMode hostMode() const = 0;
    virtual void setHostMode(QBluetoothLocalDevice::HostMode mode) = 0;
    virtual void powerOn() = 0;
    virtual QBluetoothLocalDevice::Pairing pairingStatus(const QBluetoothAddress &address) const = 0;
    virtual void requestPairing(const QBluetoothAddress &address, QBluetoothLocalDevice::Pairing pairing) = 0;

signals:
    void hostModeStateChanged(QBluetoothLocalDevice::HostMode state);
    void pairingFinished(const QBluetoothAddress &address, QBluetoothLocalDevice::Pairing pairing);
    void errorOccurred(QBluetoothLocalDevice::Error error);
};
