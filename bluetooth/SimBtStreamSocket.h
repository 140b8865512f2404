#pragma once

#include "BtStreamSocket.h"

#include <QTcpSocket>

// The simulated RFCOMM socket: a TCP connection to 127.0.0.1, channel 2 to the device's UI port
// and channel 1 to its DB port, with Qt Bluetooth's states and errors.
class SimBtStreamSocket : public BtStreamSocket
{
    Q_OBJECT
public:
    explicit SimBtStreamSocket(QObject *parent = nullptr);

    qint64 bytesAvailable() const override { return m_tcp->bytesAvailable(); }
    QByteArray read(qint64 maxSize) override { return m_tcp->read(maxSize); }
    QByteArray peek(qint64 maxSize) override { return m_tcp->peek(maxSize); }
    qint64 write(const QByteArray &bytes) override;
    qint64 bytesToWrite() const override { return m_tcp->bytesToWrite(); }
    bool waitForBytesWritten(int msecs) override { return m_tcp->waitForBytesWritten(msecs); }
    QBluetoothSocket::SocketState state() const override { return m_state; }
    QString peerName() const override { return m_peerName; }

    void connectToService(const QBluetoothServiceInfo &service) override;
    void connectToService(const QBluetoothAddress &address, quint16 channel) override;
    void disconnectFromService() override;
    void close() override;
    void abort() override;

    static QBluetoothSocket::SocketError mapError(QAbstractSocket::SocketError error);

private:
    void setState(QBluetoothSocket::SocketState state);
    void failLater(QBluetoothSocket::SocketError error);

    QTcpSocket *m_tcp;
    QBluetoothSocket::SocketState m_state = QBluetoothSocket::SocketState::UnconnectedState;
    QString m_peerName;
};
