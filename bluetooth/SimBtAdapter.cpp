#include "SimBtAdapter.h"

#include "SimBluetoothEnvironment.h"

#include "Timing.h"

#include <QTimer>

bool SimBtAdapter::isValid() const
{
    return SimBluetoothEnvironment::instance().adapter().present;
}

QBluetoothAddress SimBtAdapter::address() const
{
    return isValid() ? QBluetoothAddress(QStringLiteral("02:00:00:00:00:01")) : QBluetoothAddress();
}

QBluetoothLocalDevice::HostMode SimBtAdapter::hostMode() const
{
    const auto a = SimBluetoothEnvironment::instance().adapter();
    return a.present ? a.hostMode : QBluetoothLocalDevice::HostPoweredOff;
}

void SimBtAdapter::setHostMode(QBluetoothLocalDevice::HostMode mode)
{
    auto &env = SimBluetoothEnvironment::instance();
    auto a = env.adapter();
    if (!a.present) {
        QTimer::singleShot(0, this, [this] { emit errorOccurred(QBluetoothLocalDevice::MissingPermissionsError); });
        return;
    }
    a.hostMode = mode;
    env.setAdapter(a);
    QTimer::singleShot(0, this, [this, mode] { emit hostModeStateChanged(mode); });
}

void SimBtAdapter::powerOn()
{
    setHostMode(QBluetoothLocalDevice::HostConnectable);
}

QBluetoothLocalDevice::Pairing SimBtAdapter::pairingStatus(const QBluetoothAddress &address) const
{
    return SimBluetoothEnvironment::instance().adapter().paired.contains(address.toString())
               ? QBluetoothLocalDevice::Paired
               : QBluetoothLocalDevice::Unpaired;
}

void SimBtAdapter::requestPairing(const QBluetoothAddress &address, QBluetoothLocalDevice::Pairing pairing)
{
    auto &env = SimBluetoothEnvironment::instance();
    const auto a = env.adapter();
    if (!a.present) {
        QTimer::singleShot(0, this, [this] { emit errorOccurred(QBluetoothLocalDevice::PairingError); });
        return;
    }
    const auto outcome =
        pairing == QBluetoothLocalDevice::Unpaired ? QBluetoothLocalDevice::Unpaired : a.pairingOutcome;
    Timing::singleShot(a.pairingDelayMs, this, [this, address, outcome] {
        SimBluetoothEnvironment::instance().setPaired(address, outcome != QBluetoothLocalDevice::Unpaired);
        emit pairingFinished(address, outcome);
    });
}
