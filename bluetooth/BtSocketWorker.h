#pragma once

#include "BtRequestKeys.h"
#include "BtResponseKeys.h"
#include "FrameChunk.h"
#include "LogCategories.h"
#include "ProtocolFrameReader.h"

#include <QBluetoothDeviceInfo>
#include <QBluetoothServiceInfo>
#include <QBluetoothSocket>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QTimer>

class BtStreamSocket;

// Runs one RFCOMM connection to the device: connect, pairing handshake, framing, binary frame
// decoding, acknowledgements, keep-alive and the read/write guards. Role "UI" or "DB".
class BtSocketWorker : public QObject
{
    Q_OBJECT
public:
    enum ProtocolFrameMode {
        NewRawFrame = ProtocolFrame::NewRawFrame,
        LegacyQDataStreamFrame = ProtocolFrame::LegacyQDataStreamFrame
    };
    Q_ENUM(ProtocolFrameMode)

    explicit BtSocketWorker(const QString &role);
    ~BtSocketWorker() override;

    void setServiceInfo(const QBluetoothServiceInfo &service) { m_service = service; }
    QString role() const { return m_role; }
    ProtocolFrameMode protocolFrameMode() const { return ProtocolFrameMode(m_reader.mode()); }
    bool frameModeLocked() const { return m_reader.isLocked(); }
    bool keepAliveAllowed() const { return m_keepAliveAllowed; }
    BtStreamSocket *socket() const { return m_socket; }

signals:
    void deviceConnected();
    void deviceDisconnected();
    void connectionError(QBluetoothSocket::SocketError e);
    void serverResponded(QJsonObject response);
    // A binary answer of aberrometry or keratometry frames: the response without the frames
    // (its payload holds "hasMore") and the frames as rows.
    void framesResponded(QJsonObject response, FrameChunk frames);
    void protocolFrameModeDetected(int mode);
    void dbOutboundInfoAckFlushed();
    void bluetoothSecurityRequested();
    void badSecurityCode();
    void dbRxFrameDropped();
    // The device's pairing message could not be deciphered; the UI link closes next.
    void pairingMessageUnreadable();

public slots:
    void disconnectFromDevice();
    void startPairingTimer();
    void socketErrorDetected();
    void abortPartialDbFrame();
    void setSuppressInfoAcks(bool suppress);
    void setProtocolFrameMode(ProtocolFrameMode mode);
    void applyProtocolFrameMode(int mode);
    // Opens the socket, on the worker's thread: queued by the manager once the service is set.
    void connectToDevice();

private slots:
    void socketStatusChanged(QBluetoothSocket::SocketState s);
    void socketConnected();
    void socketDisconnected();
    void socketError(QBluetoothSocket::SocketError e);
    void reconnectUISocket();
    bool handlePairingRequest(QJsonObject response);
    void stopPairingTimer();
    void readSocketData();
    void sendRequest(QJsonObject request);
    void sendBinaryPayload(QByteArray payload);
    void resetBlockSize();
    void drainOneAck();
    void startReadingTimer();
    void onReadingTimeout();
    void startSendingTimer();
    void stopReadingTimer();
    void stopSendingTimer();
    void sendPing();
    void onPongTimeout();
    void startKeepAlive();
    void stopKeepAlive();

private:
    bool isDb() const { return m_role == QLatin1String("DB"); }
    bool isUi() const { return m_role == QLatin1String("UI"); }
    QString tag() const;
    // `first`: the socket's first payload, not already locked to raw frames as a binary one.
    void handlePayload(const QByteArray &payload, bool first);
    void detectFirmwareFraming(const QJsonObject &message, ProtocolFrame::Mode mode, bool first);
    void noteGrowth(qint64 buffered);
    void queueAck(qint64 id);
    void lockFrameMode(ProtocolFrame::Mode mode);
    bool writeFrame(const QByteArray &frame, bool dbFlush);
    QString decipherChallenge(const QString &text, bool *ok) const;
    static void dropTimer(QPointer<QTimer> &timer);
    QTimer *ensureTimer(QPointer<QTimer> &timer, bool singleShot, void (BtSocketWorker::*slot)());

    const QString m_role;
    BtStreamSocket *m_socket = nullptr;
    QBluetoothServiceInfo m_service;
    ProtocolFrameReader m_reader;

    bool m_keepAliveAllowed = false;
    QPointer<QTimer> m_pairingTimer, m_readingTimer, m_sendingTimer, m_pingTimer, m_pongTimer, m_ackTimer;
    bool m_awaitingPong = false;
    qint64 m_lastActivityMs = 0;
    qint64 m_lastReconnectMs = 0;
    bool m_intentionalDisconnect = false;
    bool m_disconnectHandled = false;
    QList<qint64> m_ackQueue;
    bool m_ackDrainScheduled = false;
    bool m_suppressInfoAcks = false;
    bool m_writeInProgress = false;
    mutable QMutex m_writeLock;
    qint64 m_maxBytesSeen = -1;
    int m_stallCount = 0;

    const BtRequestKeys m_rq;
    const BtResponseKeys m_rs;
    const QString m_pairingMsgKey = QStringLiteral("pairingMsg");
    bool m_verbose = lcBt().isDebugEnabled();
};

// DB receive watchdog state, written by the DB worker and read by the synchronisation watchdog.
bool dbRxInProgress();
// Whether the frame in progress has not grown for `ms` (nominal, scaled) milliseconds.
bool dbRxStalledFor(int ms);
