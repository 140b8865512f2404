#pragma once

#include "BtStreamSocket.h"

// RFCOMM socket of the platform's Bluetooth stack.
class QtBtStreamSocket : public BtStreamSocket
{
    Q_OBJECT
public:
    explicit QtBtStreamSocket(QObject *parent = nullptr);

    qint64 bytesAvailable() const override { return m_socket->bytesAvailable(); }
    QByteArray read(qint64 maxSize) override { return m_socket->read(maxSize); }
    QByteArray peek(qint64 maxSize) override { return m_socket->peek(maxSize); }
    qint64 write(const QByteArray &bytes) override { return m_socket->write(bytes); }
    qint64 bytesToWrite() const override { return m_socket->bytesToWrite(); }
    bool waitForBytesWritten(int msecs) override { return m_socket->waitForBytesWritten(msecs); }
    QBluetoothSocket::SocketState state() const override { return m_socket->state(); }
    QString peerName() const override { return m_socket->peerName(); }

    void connectToService(const QBluetoothServiceInfo &service) override
    {
        m_socket->connectToService(service, QIODevice::ReadWrite);
    }
    void connectToService(const QBluetoothAddress &address, quint16 channel) override
    {
        m_socket->connectToService(address, channel, QIODevice::ReadWrite);
    }
    void disconnectFromService() override { m_socket->disconnectFromService(); }
    void close() override { m_socket->close(); }
    void abort() override { m_socket->abort(); }

private:
    QBluetoothSocket *m_socket;
};
