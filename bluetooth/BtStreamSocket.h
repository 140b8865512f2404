#pragma once

#include <QBluetoothDeviceInfo>
#include <QBluetoothServiceInfo>
#include <QBluetoothSocket>
#include <QObject>

// The RFCOMM stream the socket worker talks through. Backends: Qt Bluetooth, or the simulated
// environment (a TCP socket to a local simulator).
class BtStreamSocket : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray read(qint64 maxSize) = 0;
    virtual QByteArray peek(qint64 maxSize) = 0;
    virtual qint64 write(const QByteArray &bytes) = 0;
    virtual qint64 bytesToWrite() const = 0;
    virtual bool waitForBytesWritten(int msecs) = 0;
    virtual QBluetoothSocket::SocketState state() const = 0;
    virtual QString peerName() const = 0;

    virtual void connectToService(const QBluetoothServiceInfo &service) = 0;
    virtual void connectToService(const QBluetoothAddress &address, quint16 channel) = 0;
    virtual void disconnectFromService() = 0;
    virtual void close() = 0;
    virtual void abort() = 0;

signals:
    void stateChanged(QBluetoothSocket::SocketState state);
    void errorOccurred(QBluetoothSocket::SocketError error);
    void readyRead();
};
