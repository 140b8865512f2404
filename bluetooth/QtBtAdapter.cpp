#include "QtBtAdapter.h"

QtBtAdapter::QtBtAdapter(QObject *parent)
    : BtAdapter(parent)
    , m_device(new QBluetoothLocalDevice(this))
{
    connect(m_device, &QBluetoothLocalDevice::hostModeStateChanged, this, &BtAdapter::hostModeStateChanged);
    connect(m_device, &QBluetoothLocalDevice::pairingFinished, this, &BtAdapter::pairingFinished);
    connect(m_device, &QBluetoothLocalDevice::errorOccurred, this, &BtAdapter::errorOccurred);
}
