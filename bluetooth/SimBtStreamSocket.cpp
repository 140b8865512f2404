#include "SimBtStreamSocket.h"

#include "SimBluetoothEnvironment.h"

#include <QHostAddress>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>

namespace {
const QBluetoothUuid kUiService(QStringLiteral("cb6c183d-d411-4962-bae6-fa8f819fb4b6"));
const QBluetoothUuid kDbService(QStringLiteral("e8e10f95-1a70-4b27-9ccf-02010264e9c9"));
} // namespace

SimBtStreamSocket::SimBtStreamSocket(QObject *parent)
    : BtStreamSocket(parent)
    , m_tcp(new QTcpSocket(this))
{
    connect(m_tcp, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
        switch (s) {
        case QAbstractSocket::UnconnectedState:
            setState(QBluetoothSocket::SocketState::UnconnectedState);
            break;
        case QAbstractSocket::HostLookupState:
            setState(QBluetoothSocket::SocketState::ServiceLookupState);
            break;
        case QAbstractSocket::ConnectingState:
            setState(QBluetoothSocket::SocketState::ConnectingState);
            break;
        case QAbstractSocket::ConnectedState:
            // RFCOMM sends at once; without this a request after an acknowledgement waits for
            // the peer's delayed TCP acknowledgement (40 ms a message on the loopback).
            m_tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            setState(QBluetoothSocket::SocketState::ConnectedState);
            break;
        case QAbstractSocket::ClosingState:
            setState(QBluetoothSocket::SocketState::ClosingState);
            break;
        default:
            break;
        }
    });
    connect(m_tcp, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { emit errorOccurred(mapError(e)); });
    connect(m_tcp, &QTcpSocket::readyRead, this, &BtStreamSocket::readyRead);
}

QBluetoothSocket::SocketError SimBtStreamSocket::mapError(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QBluetoothSocket::SocketError::ServiceNotFoundError;
    case QAbstractSocket::RemoteHostClosedError:
        return QBluetoothSocket::SocketError::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
        return QBluetoothSocket::SocketError::HostNotFoundError;
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::TemporaryError:
        return QBluetoothSocket::SocketError::NetworkError;
    default:
        return QBluetoothSocket::SocketError::UnknownSocketError;
    }
}

void SimBtStreamSocket::setState(QBluetoothSocket::SocketState state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void SimBtStreamSocket::failLater(QBluetoothSocket::SocketError error)
{
    // As on a platform: the failure arrives from the event loop, not inside the call.
    setState(QBluetoothSocket::SocketState::ServiceLookupState);
    QTimer::singleShot(0, this, [this, error] {
        emit errorOccurred(error);
        setState(QBluetoothSocket::SocketState::UnconnectedState);
    });
}

void SimBtStreamSocket::connectToService(const QBluetoothServiceInfo &service)
{
    int channel = service.serverChannel();
    if (channel <= 0) {
        const QBluetoothUuid uuid = service.serviceUuid();
        channel = uuid == kUiService ? 2 : uuid == kDbService ? 1 : 0;
    }
    connectToService(service.device().address(), quint16(qMax(0, channel)));
}

void SimBtStreamSocket::connectToService(const QBluetoothAddress &address, quint16 channel)
{
    if (m_state != QBluetoothSocket::SocketState::UnconnectedState)
        return;
    SimBluetoothEnvironment::Device device;
    if (!SimBluetoothEnvironment::instance().findDevice(address, &device)) {
        failLater(QBluetoothSocket::SocketError::HostNotFoundError);
        return;
    }
    const quint16 port = channel == 2 ? device.uiPort : channel == 1 ? device.dbPort : 0;
    if (port == 0) {
        failLater(QBluetoothSocket::SocketError::ServiceNotFoundError);
        return;
    }
    m_peerName = device.name;
    m_tcp->connectToHost(QHostAddress::LocalHost, port);
}

qint64 SimBtStreamSocket::write(const QByteArray &bytes)
{
    // RFCOMM hands the bytes on at once. With nothing queued before them they go straight to the
    // descriptor: through the TCP socket's buffer every message turned its write notifier on and
    // off, two wake-ups of the thread's event loop and a turn of it more for each message.
    if (!bytes.isEmpty() && m_tcp->bytesToWrite() == 0 && m_tcp->state() == QAbstractSocket::ConnectedState) {
        const qintptr fd = m_tcp->socketDescriptor();
        qint64 sent = 0;
        while (fd >= 0 && sent < bytes.size()) {
            const ssize_t n =
                ::send(int(fd), bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                sent += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else
                break; // a full send buffer or an error: the socket's own path takes the rest
        }
        if (sent == bytes.size())
            return sent;
        const qint64 rest = m_tcp->write(bytes.constData() + sent, bytes.size() - sent);
        if (rest > 0)
            m_tcp->flush();
        return rest < 0 ? (sent > 0 ? sent : rest) : sent + rest;
    }
    const qint64 written = m_tcp->write(bytes);
    if (written > 0)
        m_tcp->flush();
    return written;
}

void SimBtStreamSocket::disconnectFromService()
{
    m_tcp->disconnectFromHost();
}

void SimBtStreamSocket::close()
{
    m_tcp->close();
    setState(QBluetoothSocket::SocketState::UnconnectedState);
}

void SimBtStreamSocket::abort()
{
    m_tcp->abort();
    setState(QBluetoothSocket::SocketState::UnconnectedState);
}
