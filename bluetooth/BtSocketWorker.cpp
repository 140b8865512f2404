/*
 * Drives one Bluetooth socket to the device, in a UI or a DB role, and turns its byte stream into
 * messages. readSocketData pulls events from the frame reader, handlePayload sorts payloads into
 * database frames, transfer frames and JSON, and the results leave as signals while their message
 * ids are queued for acknowledgement. The link counts as connected once the device accepts the
 * pairing, not when the socket opens. Timers limit how long pairing, an incomplete frame and the
 * answer to new settings may take. Reception progress of the DB role is kept in process-wide
 * atomics.
 */
#include "BtSocketWorker.h"
#include "LogCategories.h"

#include "BtBackend.h"
#include "BtStreamSocket.h"
#include "BtThreadCheck.h"
#include "DatabaseFrame.h"
#include "PairingCipher.h"
#include "ProtocolMessage.h"
#include "TransferFrame.h"
#include "VersionCompare.h"

#include "SiteConfig.h"
#include "Timing.h"

#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>

#include <atomic>

namespace {

// These three values belong to the process, not to a worker, and are atomic so that the free
// functions below can be called from other threads. Only the DB role writes them; two DB workers
// at once would overwrite each other's progress.
std::atomic<bool> g_dbRxInProgress{false};
std::atomic<qint32> g_dbRxLastBytes{0};
// Time of the last rise in buffered bytes, in milliseconds since the epoch; 0 means none is
// recorded.
std::atomic<qint64> g_dbRxLastGrowthMs{0};

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Whether at least `ms` nominal milliseconds have passed since `since` (scaled like the timers).
bool elapsed(qint64 since, int ms)
{
    return nowMs() - since >= Timing::scaled(ms);
}

// Lets the frame reader work on the socket through the ByteSource interface. The pointer is
// borrowed, so the source must not outlive the socket, and it must not be read when the socket is
// null.
class SocketByteSource : public ByteSource
{
public:
    explicit SocketByteSource(BtStreamSocket *socket)
        : m_socket(socket)
    {}
    qint64 bytesAvailable() const override { return m_socket->bytesAvailable(); }
    QByteArray peek(qint64 maxSize) override { return m_socket->peek(maxSize); }
    QByteArray read(qint64 maxSize) override { return m_socket->read(maxSize); }

private:
    BtStreamSocket *m_socket;
};

constexpr int kPairingMs = 3000;
constexpr int kPingIntervalMs = 15000;
// Idleness is checked only on the 15 s ping tick, so at nominal speed a ping leaves after roughly
// 30 to 45 s without traffic.
constexpr int kIdleBeforePingMs = 30000;
constexpr int kPongMs = 8000;
constexpr int kReconnectThrottleMs = 3000;
constexpr int kSendingMs = 5000;
// Size in bytes, 256 KiB, above which startReadingTimer grants the long timeout.
constexpr int kLargeFrame = 262144;

} // namespace

bool dbRxInProgress()
{
    return g_dbRxInProgress.load();
}

bool dbRxStalledFor(int ms)
{
    // Without a reception under way nothing can be stalled, however old the last growth is.
    if (!g_dbRxInProgress.load())
        return false;
    const qint64 last = g_dbRxLastGrowthMs.load();
    // A reception with no recorded growth counts as stalled at once, whatever limit was asked for.
    if (last <= 0)
        return true;
    return elapsed(last, ms);
}

BtSocketWorker::BtSocketWorker(const QString &role)
    : m_role(role)
{
    // Idle time counts from construction; a start value of 0 would look like decades of silence.
    m_lastActivityMs = nowMs();
    m_socket = BtBackend::instance().createSocket(this);
    connect(m_socket, &BtStreamSocket::stateChanged, this, &BtSocketWorker::socketStatusChanged);
    connect(m_socket, &BtStreamSocket::errorOccurred, this, &BtSocketWorker::socketError);
    connect(m_socket, &BtStreamSocket::readyRead, this, &BtSocketWorker::readSocketData);
}

BtSocketWorker::~BtSocketWorker()
{
    stopKeepAlive();
    if (m_socket) {
        // Disconnected before abort, so that the state change it causes cannot reach
        // socketDisconnected and emit signals from an object being destroyed.
        disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
        delete m_socket;
        m_socket = nullptr;
    }
}

QString BtSocketWorker::tag() const
{
    return QStringLiteral("[%1 Socket Worker]").arg(m_role);
}

void BtSocketWorker::dropTimer(QPointer<QTimer> &timer)
{
    if (timer) {
        timer->stop();
        // Deleted later rather than at once, because this can run inside the timer's own timeout:
        // an expired pairing timer calls disconnectFromDevice, which can lead back here through
        // socketDisconnected.
        timer->deleteLater();
    }
    timer = nullptr;
}

QTimer *BtSocketWorker::ensureTimer(QPointer<QTimer> &timer, bool singleShot, void (BtSocketWorker::*slot)())
{
    // The single-shot setting and the slot take effect only when the timer is created. A later
    // call for an existing timer returns it unchanged, whatever arguments it gets.
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(singleShot);
        connect(timer, &QTimer::timeout, this, slot);
    }
    return timer;
}

// ---- connection ------------------------------------------------------------------------------

void BtSocketWorker::connectToDevice()
{
    ZV_ASSERT_OWN_THREAD();
    if (!m_socket)
        return;
    // Any state but unconnected, including closing, makes the call a no-op; no signal tells the
    // caller.
    if (m_socket->state() != QBluetoothSocket::SocketState::UnconnectedState) {
        if (m_verbose)
            qCDebug(lcBt) << tag() << "Cannot connect to device, socket is busy: " << m_socket->state();
        return;
    }
    // The framing learned on the last connection and any half-read frame must not carry over to a
    // device that may frame its messages differently.
    m_reader.unlock();
    m_reader.reset();
    // Rearms the guard in socketDisconnected, so that the end of this attempt is reported too.
    m_disconnectHandled = false;
    // A known channel is used directly with the address; otherwise the whole service record is
    // handed to the socket.
    if (m_service.serverChannel() > 0)
        m_socket->connectToService(m_service.device().address(), quint16(m_service.serverChannel()));
    else
        m_socket->connectToService(m_service);
}

void BtSocketWorker::socketStatusChanged(QBluetoothSocket::SocketState s)
{
    if (s == QBluetoothSocket::SocketState::UnconnectedState) {
        socketDisconnected();
    } else if (s == QBluetoothSocket::SocketState::ConnectedState) {
        // An open socket only starts the pairing limit of the UI role. deviceConnected waits for
        // the pairingAccepted message, and the DB role waits for it without a timer.
        if (isUi())
            startPairingTimer();
    } else if (m_verbose) {
        qCDebug(lcBt) << tag() << "socket state" << s;
    }
}

void BtSocketWorker::socketConnected()
{
    // Reached from handlePairingRequest and not from the socket's state. Clearing the flag lets
    // later socket errors through again.
    m_intentionalDisconnect = false;
    m_disconnectHandled = false;
    if (isUi())
        startKeepAlive();
    emit deviceConnected();
}

void BtSocketWorker::socketDisconnected()
{
    // disconnectFromDevice calls this directly after close(), which may also signal the state
    // change. The guard makes one connection yield one deviceDisconnected.
    if (m_disconnectHandled)
        return;
    m_disconnectHandled = true;
    stopKeepAlive();
    stopPairingTimer();
    m_ackQueue.clear();
    m_ackDrainScheduled = false;
    // Unlocked so that the next connection detects its framing afresh.
    m_reader.unlock();
    m_reader.reset();
    m_intentionalDisconnect = false;
    emit deviceDisconnected();
}

void BtSocketWorker::socketError(QBluetoothSocket::SocketError e)
{
    // Errors that arrive while the worker itself is closing the link are expected and not passed
    // on.
    if (m_intentionalDisconnect) {
        if (m_verbose)
            qCDebug(lcBt) << tag() << "ignored intentional disconnect";
        return;
    }
    switch (e) {
    case QBluetoothSocket::SocketError::UnknownSocketError:
    case QBluetoothSocket::SocketError::RemoteHostClosedError:
    case QBluetoothSocket::SocketError::HostNotFoundError:
    case QBluetoothSocket::SocketError::ServiceNotFoundError:
    case QBluetoothSocket::SocketError::NetworkError:
        if (m_verbose)
            qCDebug(lcBt) << tag() << e << (m_socket ? m_socket->peerName() : QString());
        emit connectionError(e);
        break;
    default:
        if (m_verbose)
            qCDebug(lcBt) << tag() << "Error not available" << e;
        break;
    }
}

void BtSocketWorker::reconnectUISocket()
{
    // Repeated failures cause one disconnect per 3 s: after a call at 0 s, one at 2 s does nothing
    // at all, while one at 3.5 s passes.
    if (!elapsed(m_lastReconnectMs, kReconnectThrottleMs)) {
        if (m_verbose)
            qCDebug(lcBt) << tag() << "reconnect throttled";
        return;
    }
    m_lastReconnectMs = nowMs();
    // Emitted by hand, because disconnectFromDevice marks the closing as intentional and
    // socketError then stays silent. Nothing here connects again; that is left to the receiver.
    emit connectionError(QBluetoothSocket::SocketError::UnknownSocketError);
    disconnectFromDevice();
}

void BtSocketWorker::disconnectFromDevice()
{
    ZV_ASSERT_OWN_THREAD();
    if (!m_socket)
        return;
    // Set before the socket is touched, since closing it can raise an error at once.
    m_intentionalDisconnect = true;
    // A connected socket reports its end through the state change. In the other states no such
    // signal can be relied on, so the clean-up is called directly.
    if (m_socket->state() == QBluetoothSocket::SocketState::ConnectedState) {
        m_socket->disconnectFromService();
    } else {
        m_socket->close();
        socketDisconnected();
    }
}

void BtSocketWorker::socketErrorDetected()
{
    ZV_ASSERT_OWN_THREAD();
    reconnectUISocket();
}

// ---- pairing ---------------------------------------------------------------------------------

void BtSocketWorker::startPairingTimer()
{
    ZV_ASSERT_OWN_THREAD();
    // Calling this while the timer runs restarts the full 3 s; when it expires the link is closed.
    Timing::start(ensureTimer(m_pairingTimer, true, &BtSocketWorker::disconnectFromDevice), kPairingMs);
}

void BtSocketWorker::stopPairingTimer()
{
    dropTimer(m_pairingTimer);
}

QString BtSocketWorker::decipherChallenge(const QString &text, bool *ok) const
{
    *ok = false;
    bool keyOk = false;
    const quint64 key = PairingCipher::parseKey(SiteConfig::value(SiteConfig::PairingKey), &keyOk);
    PairingCipher cipher;
    if (keyOk)
        cipher.setKey(key);
    const QString plain = cipher.decryptText(text);
    // An empty result counts as failure, so *ok is still false here.
    if (plain.isEmpty())
        return {};
    // With this setting the second byte of the decoded message must carry at least one of the two
    // protection flags. A message shorter than two bytes gets flags 0 and is refused, even though
    // it gave a text.
    if (SiteConfig::value(SiteConfig::PairingRequireIntegrity).trimmed() == QLatin1String("1")) {
        const QByteArray raw = QByteArray::fromBase64(text.toLatin1());
        const quint8 flags = raw.size() > 1 ? quint8(raw.at(1)) : 0;
        if (!(flags & (PairingCipher::FlagProtectionChecksum | PairingCipher::FlagProtectionHash)))
            return {};
    }
    *ok = true;
    return plain;
}

bool BtSocketWorker::handlePairingRequest(QJsonObject response)
{
    const QString kind = response.value(m_rs.response).toString();
    // The UI role takes pairing messages only while its pairing timer runs; the DB role takes them
    // at any time. A true result means the message is used up, so handlePayload neither forwards
    // nor acknowledges it.
    const bool timerRunning = m_pairingTimer && m_pairingTimer->isActive();
    const bool db = isDb();
    if (kind == m_rs.pairingRequested && (timerRunning || db)) {
        const QJsonObject payload = response.value(m_rs.payload).toObject();
        // Without the challenge field the message is handed back and treated like any other
        // response.
        if (!payload.contains(m_pairingMsgKey))
            return false;
        bool ok = false;
        const QString plain = decipherChallenge(payload.value(m_pairingMsgKey).toString(), &ok);
        if (!ok) {
            // Answering a failed decipherment would hand any peer a decryption oracle; a
            // genuine device always sends a challenge we can read.
            qCWarning(lcBt) << tag() << "pairing challenge not readable; disconnecting";
            stopPairingTimer();
            // The DB role reports a general connection error, the UI role has a signal of its own
            // for this case.
            if (db)
                emit connectionError(QBluetoothSocket::SocketError::UnknownSocketError);
            else
                emit pairingMessageUnreadable();
            disconnectFromDevice();
            return true;
        }
        sendRequest(
            QJsonObject{{m_rq.request, m_rq.pairingAccepted}, {m_rq.payload, QJsonObject{{m_pairingMsgKey, plain}}}});
        // The device gets a fresh 3 s to accept the answer.
        if (timerRunning)
            startPairingTimer();
        return true;
    }
    if (kind == m_rs.pairingAccepted && (timerRunning || db)) {
        if (timerRunning)
            stopPairingTimer();
        socketConnected();
        return true;
    }
    if (kind == m_rs.securityRequest && (timerRunning || db)) {
        // Stopped so that the pairing limit does not cut the link while the security request is
        // being dealt with.
        if (timerRunning)
            stopPairingTimer();
        emit bluetoothSecurityRequested();
        return true;
    }
    if (kind == m_rs.pairingRejected && (timerRunning || db)) {
        if (timerRunning)
            stopPairingTimer();
        emit badSecurityCode();
        return true;
    }
    return false;
}

// ---- receiving -------------------------------------------------------------------------------

void BtSocketWorker::noteGrowth(qint64 buffered)
{
    // Clamped because the shared counter has 32 bits; larger counts stay at its maximum.
    const qint32 n = qint32(qMin<qint64>(buffered, std::numeric_limits<qint32>::max()));
    // Only a rise counts as progress: 1000 then 1500 refreshes the time, 1500 then 1500 does not.
    // A lower count is stored without refreshing it.
    if (n > g_dbRxLastBytes.load())
        g_dbRxLastGrowthMs.store(nowMs());
    g_dbRxLastBytes.store(n);
}

void BtSocketWorker::lockFrameMode(ProtocolFrame::Mode mode)
{
    if (m_reader.lockFrameMode(mode))
        emit protocolFrameModeDetected(int(mode));
}

void BtSocketWorker::readSocketData()
{
    ZV_ASSERT_OWN_THREAD();
    // Any data from the device, not just the matching answer, ends the wait that began with a
    // newSettings request.
    stopSendingTimer();
    if (!m_socket)
        return;
    m_lastActivityMs = nowMs();
    SocketByteSource source(m_socket);
    using Event = ProtocolFrameReader::Event;
    // One readyRead may cover several frames, so the loop goes on until the reader needs more
    // bytes, or the link is lost.
    for (;;) {
        const Event ev = m_reader.next(source);
        switch (ev.type) {
        case Event::NeedLengthWord:
            return;
        case Event::NewLengthWord:
            // A new frame starts with no progress seen, which the growth check in onReadingTimeout
            // relies on.
            m_maxBytesSeen = 0;
            m_stallCount = 0;
            if (isDb()) {
                g_dbRxInProgress.store(true);
                g_dbRxLastGrowthMs.store(nowMs());
                noteGrowth(ev.buffered);
            }
            // Started again here because the limit depends on the frame size, which is now known.
            startReadingTimer();
            break;
        case Event::WaitingPrefix:
            startReadingTimer();
            return;
        case Event::WaitingPayload:
            if (ev.shortRead && m_reader.mode() == ProtocolFrame::LegacyQDataStreamFrame)
                qCDebug(lcBt).noquote() << QStringLiteral("[%1 Socket Worker - readSocketData]").arg(m_role)
                                        << "Incomplete legacy payload expected=" << ev.needed << "read=" << ev.buffered;
            startReadingTimer();
            if (isDb())
                noteGrowth(ev.buffered);
            return;
        case Event::InvalidLength:
            // After a bad length word the start of the next frame is unknown, so the link is given
            // up instead of searched. If the reconnect is throttled, only the frame state is
            // reset.
            reconnectUISocket();
            resetBlockSize();
            return;
        case Event::FrameDropped:
            resetBlockSize();
            break;
        case Event::Payload: {
            bool firstJson = false;
            if (ev.firstPayload) {
                if (ev.modeChanged)
                    emit protocolFrameModeDetected(int(m_reader.mode()));
                // A first payload that is binary or compressed settles the framing as raw at once.
                // A plain JSON payload has to be parsed first, so firstJson passes the decision on
                // to detectFirmwareFraming.
                if (ProtocolFrame::isDatabaseFrame(ev.payload) || ProtocolFrame::isTransferFrame(ev.payload) ||
                    ev.compressed) {
                    m_keepAliveAllowed = true;
                    lockFrameMode(ProtocolFrame::NewRawFrame);
                } else {
                    firstJson = true;
                }
            }
            // Has to come before handlePayload: in the DB role the reset empties the
            // acknowledgement queue and would otherwise discard the id this payload is about to
            // add.
            resetBlockSize();
            handlePayload(ev.payload, firstJson);
            // Handling the payload can close the link, for example on an unreadable pairing
            // challenge; no further frames are read then.
            if (!m_socket || m_socket->state() != QBluetoothSocket::SocketState::ConnectedState)
                return;
            break;
        }
        }
    }
}

void BtSocketWorker::detectFirmwareFraming(const QJsonObject &object, ProtocolFrame::Mode mode, bool first)
{
    const QJsonValue kind = object.value(m_rs.response);
    // Objects without a response kind say nothing about the firmware and leave the framing and
    // keep-alive settings alone.
    if (!kind.isString() || kind.toString().isEmpty())
        return;
    const QString version =
        object.value(m_rs.payload).toObject().value(QStringLiteral("softwareVersion")).toString().trimmed();
    if (kind.toString() == m_rs.shadowAvailable && !version.isEmpty()) {
        // Pings are allowed from 8.1.0 on: a report of 8.0.9 turns them off, one of 8.1.0 turns
        // them on.
        m_keepAliveAllowed = !versionLess(version, QStringLiteral("8.1.0"));
        lockFrameMode(mode);
    } else if (first || !m_reader.isLocked()) {
        // Until a report names a version, the device is assumed not to support pings.
        m_keepAliveAllowed = false;
        lockFrameMode(mode);
    }
}

void BtSocketWorker::handlePayload(const QByteArray &payload, bool first)
{
    if (DatabaseFrame::isDatabaseFrame(payload)) {
        QJsonObject chunkResponse;
        FrameChunk frames;
        // The decoding into frames is tried first; a database payload it rejects goes through the
        // general JSON decoding below.
        if (DatabaseFrame::decodeFrameChunk(payload, &chunkResponse, &frames)) {
            emit framesResponded(chunkResponse, frames);
            queueAck(ProtocolMessage::messageId(chunkResponse));
            return;
        }
        bool ok = false;
        const QJsonObject response = DatabaseFrame::decodeDatabaseFrame(payload, &ok);
        if (ok && !response.isEmpty())
            emit serverResponded(response);
        // A frame that cannot be decoded emits nothing but is still acknowledged, with the id
        // peeked from its raw bytes.
        queueAck(ok ? ProtocolMessage::messageId(response) : DatabaseFrame::peekDatabaseFrameMessageId(payload));
        return;
    }
    if (TransferFrame::isTransferFrame(payload)) {
        TransferFrameHeader header;
        QByteArray chunk;
        if (TransferFrame::decodeTransferFrame(payload, &header, &chunk)) {
            emit serverResponded(TransferFrame::transferFrameToJson(header, chunk));
            queueAck(header.messageId);
        } else {
            queueAck(TransferFrame::peekTransferFrameMessageId(payload));
        }
        return;
    }
    // Parsed once: a state report holds every result of the device's patient, so that each parse
    // costs as much as the rest of a measurement's copy.
    bool ok = false;
    const QJsonObject object = ProtocolMessage::parse(payload, &ok);
    if (!ok) {
        if (m_verbose)
            qCWarning(lcBt) << tag() << "Failed to create JSON doc";
        // Text that does not parse has no usable message id, so it is neither forwarded nor
        // acknowledged.
        return;
    }
    // Runs before the pong and pairing branches return, because a pairing message may be the first
    // payload and its answer is already framed in the detected mode.
    detectFirmwareFraming(object, m_reader.mode(), first);
    // A pong ends here: it is not forwarded, and acknowledging it would add traffic for a mere
    // sign of life.
    if (object.value(m_rs.response).toString() == m_rs.pong) {
        m_awaitingPong = false;
        if (m_pongTimer)
            m_pongTimer->stop();
        return;
    }
    if (handlePairingRequest(object))
        return;
    // Emitted before the id is queued, so directly connected receivers have seen the message
    // before its acknowledgement is sent.
    emit serverResponded(object);
    queueAck(ProtocolMessage::messageId(object));
}

void BtSocketWorker::resetBlockSize()
{
    ZV_ASSERT_OWN_THREAD();
    stopReadingTimer();
    if (isDb()) {
        g_dbRxInProgress.store(false);
        g_dbRxLastBytes.store(0);
        g_dbRxLastGrowthMs.store(0);
        if (m_socket && m_socket->bytesAvailable() > 0) {
            if (m_verbose)
                qCDebug(lcBt) << tag() << "resetBlockSize discarding" << m_socket->bytesAvailable() << "stale RX bytes";
        }
        // In the DB role acknowledgements still waiting are dropped along with the frame state. A
        // drain timer already running finds the queue empty and does nothing.
        m_ackQueue.clear();
        m_ackDrainScheduled = false;
    }
    SocketByteSource source(m_socket);
    m_reader.reset(isDb() && m_socket ? &source : nullptr);
    // -1 marks that no frame is open; the next length word sets it to 0.
    m_maxBytesSeen = -1;
    m_stallCount = 0;
}

void BtSocketWorker::startReadingTimer()
{
    QTimer *timer = ensureTimer(m_readingTimer, true, &BtSocketWorker::onReadingTimeout);
    const quint32 size = m_reader.blockSize();
    int ms = 20000;
    // Examples at nominal speed: 300000 bytes get 15 minutes in either role, 5000 bytes get 4 s in
    // the DB role and 20 s in the UI role. A length still unknown, size 0, gets 20 s.
    if (size > kLargeFrame)
        ms = 900000;
    else if (isDb() && size >= 1)
        ms = 4000;
    Timing::start(timer, ms);
}

void BtSocketWorker::stopReadingTimer()
{
    // Kept for the next frame: every frame starts and stops it.
    if (m_readingTimer)
        m_readingTimer->stop();
}

void BtSocketWorker::onReadingTimeout()
{
    const quint32 size = m_reader.blockSize();
    // No length is known yet, so there is no frame to report as dropped.
    if (size == 0) {
        resetBlockSize();
        return;
    }
    qCDebug(lcBt).noquote() << tag() << "read timeout with partial frame blockSize=" << size;
    if (isDb()) {
        const qint64 n = m_socket ? m_socket->bytesAvailable() : 0;
        // The short DB limit is extended as long as bytes arrive. With 3000 bytes at the first
        // timeout the timer restarts; if there are still 3000 at the second, the frame counts as
        // stalled.
        if (n > m_maxBytesSeen) {
            m_maxBytesSeen = n;
            m_stallCount = 0;
            noteGrowth(n);
            qCDebug(lcBt).noquote() << tag() << "DB frame still growing" << n << "/" << size
                                    << "— extending read timeout";
            startReadingTimer();
            return;
        }
        ++m_stallCount;
        qCWarning(lcBt).noquote() << tag() << "DB frame stalled at" << n << "/" << size << "— abort and re-request";
        // Reset before the signal, so that a receiver which sends a new request at once does not
        // have its state wiped afterwards. The link itself stays open.
        resetBlockSize();
        emit dbRxFrameDropped();
        return;
    }
    // A device without keep-alive support loses only the frame; with support, the timeout is
    // treated as a broken link.
    if (!m_keepAliveAllowed)
        qCDebug(lcBt).noquote() << tag() << "UI read timeout — drop frame, keep link (legacy UI-only)";
    else
        reconnectUISocket();
    resetBlockSize();
}

void BtSocketWorker::abortPartialDbFrame()
{
    ZV_ASSERT_OWN_THREAD();
    // Does nothing and emits nothing in the UI role or when no frame is open.
    if (!isDb() || m_reader.blockSize() == 0)
        return;
    resetBlockSize();
    emit dbRxFrameDropped();
}

// ---- sending ---------------------------------------------------------------------------------

bool BtSocketWorker::writeFrame(const QByteArray &frame, bool dbFlush)
{
    // Without a connected socket the frame is not kept for later; the caller only gets false.
    if (!m_socket || m_socket->state() != QBluetoothSocket::SocketState::ConnectedState)
        return false;
    const qint64 written = m_socket->write(frame);
    // Sending counts as activity as well, which postpones the next ping.
    m_lastActivityMs = nowMs();
    // Larger DB frames are pushed out before returning. This blocks the thread for up to 80 waits
    // of 50 ms, 4 s at nominal speed.
    if (dbFlush && isDb() && written == frame.size() && m_socket->bytesToWrite() > 0 && frame.size() > 1024) {
        for (int i = 0; i < 80 && m_socket->bytesToWrite() > 0; ++i)
            m_socket->waitForBytesWritten(Timing::scaled(50));
    }
    return true;
}

void BtSocketWorker::sendRequest(QJsonObject request)
{
    ZV_ASSERT_OWN_THREAD();
    {
        QMutexLocker guard(&m_writeLock);
        // Tells drainOneAck to hold back while a request is being written, as it may be entered
        // during the waits in writeFrame. The mutex covers only the flag, never the write.
        m_writeInProgress = true;
    }
    // On the DB link the answers received are acknowledged before the next request leaves, even
    // when the request comes before the acknowledgements' own short delay is over.
    const bool owedAcks =
        isDb() && !m_ackQueue.isEmpty() && request.value(m_rq.request).toString() != m_rq.informationReceived;
    if (owedAcks) {
        // Written directly, since drainOneAck would only postpone itself while the flag is set.
        // The pending drain later finds an empty queue and clears its own flag.
        while (!m_ackQueue.isEmpty())
            writeFrame(
                ProtocolFrame::frameJson(ProtocolMessage::acknowledgementText(m_ackQueue.takeFirst()), m_reader.mode()),
                true);
    }
    const bool sent = writeFrame(ProtocolFrame::frameRequest(request, m_reader.mode()), true);
    // Only newSettings gets a time limit for the answer: 5 s without any incoming data lead to
    // reconnectUISocket.
    if (sent && request.value(m_rq.request).toString() == m_rq.newSettings) {
        // An existing timer is left alone, so a second request does not extend the first one's
        // limit.
        if (m_sendingTimer) {
            if (m_verbose)
                qCWarning(lcBt) << tag() << "Unable to start sending timer";
        } else {
            startSendingTimer();
        }
    }
    {
        QMutexLocker guard(&m_writeLock);
        m_writeInProgress = false;
    }
    // Emitted after the write flag is cleared, so a receiver can send from its handler.
    if (owedAcks)
        emit dbOutboundInfoAckFlushed();
}

void BtSocketWorker::sendBinaryPayload(QByteArray payload)
{
    ZV_ASSERT_OWN_THREAD();
    {
        QMutexLocker guard(&m_writeLock);
        m_writeInProgress = true;
    }
    // Sent without the flushing wait and without first writing owed acknowledgements.
    writeFrame(ProtocolFrame::frameBinary(payload), false);
    QMutexLocker guard(&m_writeLock);
    m_writeInProgress = false;
}

void BtSocketWorker::startSendingTimer()
{
    Timing::start(ensureTimer(m_sendingTimer, true, &BtSocketWorker::reconnectUISocket), kSendingMs);
}

void BtSocketWorker::stopSendingTimer()
{
    dropTimer(m_sendingTimer);
}

// ---- acknowledgements ------------------------------------------------------------------------

void BtSocketWorker::queueAck(qint64 id)
{
    // Ids that arrive while suppression is on are lost, not saved for later.
    if (m_suppressInfoAcks) {
        if (m_verbose)
            qCDebug(lcBt) << tag() << "suppress INFO_RECEIVED messageId=" << id;
        return;
    }
    m_ackQueue.append(id);
    // One drain runs at a time. Three answers within 10 ms add three ids but start one timer, and
    // the drain then works through all three.
    if (!m_ackDrainScheduled) {
        m_ackDrainScheduled = true;
        // One timer for every answer's acknowledgement, not a new one each; one still pending
        // from before a reset drains early, as it did.
        QTimer *timer = ensureTimer(m_ackTimer, true, &BtSocketWorker::drainOneAck);
        Timing::noteDelay(10, this);
        if (!timer->isActive())
            Timing::start(timer, 10);
    }
}

void BtSocketWorker::drainOneAck()
{
    // Happens when sendRequest has already written the acknowledgements, or a reset or suppression
    // emptied the queue in the meantime.
    if (m_ackQueue.isEmpty()) {
        m_ackDrainScheduled = false;
        return;
    }
    {
        QMutexLocker guard(&m_writeLock);
        if (m_writeInProgress) {
            // The drain stays scheduled during this retry, so queueAck does not start a second
            // one.
            Timing::singleShot(25, this, [this] { drainOneAck(); });
            return;
        }
    }
    {
        // sendRequest of the acknowledgement, whose text needs no JSON document.
        QMutexLocker guard(&m_writeLock);
        m_writeInProgress = true;
    }
    writeFrame(ProtocolFrame::frameJson(ProtocolMessage::acknowledgementText(m_ackQueue.takeFirst()), m_reader.mode()),
               true);
    {
        QMutexLocker guard(&m_writeLock);
        m_writeInProgress = false;
    }
    if (!m_ackQueue.isEmpty()) {
        // One acknowledgement per pass of the event loop, so that incoming data and other timers
        // get their turn in between.
        QTimer::singleShot(0, this, [this] { drainOneAck(); });
        return;
    }
    m_ackDrainScheduled = false;
    // Gives the last acknowledgement up to 50 ms to leave before the flush is announced.
    if (m_keepAliveAllowed && isDb() && m_socket &&
        m_socket->state() == QBluetoothSocket::SocketState::ConnectedState && m_socket->bytesToWrite() > 0)
        m_socket->waitForBytesWritten(Timing::scaled(50));
    emit dbOutboundInfoAckFlushed();
}

void BtSocketWorker::setSuppressInfoAcks(bool suppress)
{
    ZV_ASSERT_OWN_THREAD();
    m_suppressInfoAcks = suppress;
    if (suppress) {
        // Switching suppression on also discards what is queued; switching it off does not bring
        // it back.
        m_ackQueue.clear();
        m_ackDrainScheduled = false;
    }
}

// ---- frame mode ------------------------------------------------------------------------------

void BtSocketWorker::setProtocolFrameMode(ProtocolFrameMode mode)
{
    ZV_ASSERT_OWN_THREAD();
    m_reader.setMode(ProtocolFrame::Mode(mode));
}

void BtSocketWorker::applyProtocolFrameMode(int mode)
{
    ZV_ASSERT_OWN_THREAD();
    // Only 0 and 1 have an effect. Legacy framing also forbids pings, while raw framing leaves
    // that to the reported version.
    if (mode == 1) {
        lockFrameMode(ProtocolFrame::LegacyQDataStreamFrame);
        m_keepAliveAllowed = false;
    } else if (mode == 0) {
        lockFrameMode(ProtocolFrame::NewRawFrame);
    }
}

// ---- keep-alive ------------------------------------------------------------------------------

void BtSocketWorker::startKeepAlive()
{
    QTimer *ping = ensureTimer(m_pingTimer, false, &BtSocketWorker::sendPing);
    // Created here but not started; sendPing starts it after sending a ping.
    ensureTimer(m_pongTimer, true, &BtSocketWorker::onPongTimeout);
    m_awaitingPong = false;
    Timing::start(ping, kPingIntervalMs);
}

void BtSocketWorker::stopKeepAlive()
{
    m_awaitingPong = false;
    dropTimer(m_pingTimer);
    dropTimer(m_pongTimer);
}

void BtSocketWorker::sendPing()
{
    // A ping needs raw framing that is locked, a device known to support it, the UI role, a live
    // socket, no ping still unanswered and 30 s without traffic.
    if (m_reader.mode() != ProtocolFrame::NewRawFrame || !m_reader.isLocked() || !m_keepAliveAllowed || !isUi() ||
        !m_socket || m_socket->state() != QBluetoothSocket::SocketState::ConnectedState || m_awaitingPong ||
        !elapsed(m_lastActivityMs, kIdleBeforePingMs))
        return;
    sendRequest(QJsonObject{{m_rq.request, m_rq.ping}});
    // Blocks further pings until a pong arrives or the pong timer clears the flag.
    m_awaitingPong = true;
    Timing::start(ensureTimer(m_pongTimer, true, &BtSocketWorker::onPongTimeout), kPongMs);
}

void BtSocketWorker::onPongTimeout()
{
    // A pong that came in, or a stopped keep-alive, has already cleared the flag, so a late
    // timeout is ignored.
    if (!m_awaitingPong)
        return;
    m_awaitingPong = false;
    if (elapsed(m_lastActivityMs, kIdleBeforePingMs)) {
        if (m_verbose)
            qCDebug(lcBt) << tag() << "Pong timeout";
        reconnectUISocket();
    } else if (m_verbose) {
        qCDebug(lcBt) << tag() << "Pong delayed but link active";
    }
}
