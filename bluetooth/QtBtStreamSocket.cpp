#include "QtBtStreamSocket.h"

QtBtStreamSocket::QtBtStreamSocket(QObject *parent)
    : BtStreamSocket(parent)
    , m_socket(new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol, this))
{
    connect(m_socket, &QBluetoothSocket::stateChanged, this, &BtStreamSocket::stateChanged);
    connect(m_socket, &QBluetoothSocket::errorOccurred, this, &BtStreamSocket::errorOccurred);
    connect(m_socket, &QBluetoothSocket::readyRead, this, &BtStreamSocket::readyRead);
}
