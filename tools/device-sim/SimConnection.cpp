/*
 * Plays the device's end of one socket: it sends a pairing challenge, splits incoming bytes into
 * frames, answers requests and sends its own messages. Messages that need an acknowledgement wait
 * in a queue and go out one at a time; pump takes the next one only when the slot is free, and an
 * acknowledgement, a timeout or a frame that is owed none frees it again. Pairing, pong and
 * similar replies skip the queue and are written at once. Armed faults are looked up by socket
 * name and often by message label at several points along the way, so the place of each lookup
 * decides what the fault can affect.
 */
#include "SimConnection.h"

#include "DeviceSim.h"
#include "SimDbEncoder.h"
#include "SimDbRoad.h"

#include <QJsonDocument>
#include <QRandomGenerator>

SimConnection::SimConnection(DeviceSim *sim, QTcpSocket *socket, const QString &name)
    : QObject(sim)
    , m_sim(sim)
    , m_socket(socket)
    , m_name(name)
{
    // The connection becomes the socket's parent, so the deleteLater in the disconnect handler
    // removes both together.
    socket->setParent(this);
    m_ackTimer.setSingleShot(true);
    connect(&m_ackTimer, &QTimer::timeout, this, &SimConnection::onAckTimeout);
    connect(socket, &QTcpSocket::readyRead, this, &SimConnection::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        // Stopped first, so that a wait still running on a closed link is not reported as a
        // missing acknowledgement.
        m_ackTimer.stop();
        emit closed();
        deleteLater();
    });
    startPairing();
}

// Only starts the shutdown: Qt still sends what is already written, and the cleanup follows from
// the disconnected signal.
void SimConnection::close()
{
    if (m_socket)
        m_socket->disconnectFromHost();
}

void SimConnection::startPairing()
{
    if (!m_sim->takeFault(QStringLiteral("noPairing"), m_name).isEmpty())
        return;
    const QJsonObject late = m_sim->takeFault(QStringLiteral("latePairing"), m_name);
    const int delay = late.value("ms").toInt(0);
    // Even a delay of 0 ms goes through the event loop, so the challenge leaves after the
    // constructor has returned. Until then m_challenge is empty.
    QTimer::singleShot(delay, this, [this] {
        // The number is padded to 16 hex digits, so 0xab gives "ZV-pair-00000000000000ab". The
        // plain text is kept because the peer's answer must equal it.
        m_challenge =
            QStringLiteral("ZV-pair-%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        QString text =
            SimWire::encipher(m_challenge.toUtf8(), m_sim->profile().pairingKey, m_sim->profile().cipherFlags);
        const QJsonObject corrupt = m_sim->takeFault(QStringLiteral("corruptChallenge"), m_name);
        if (!corrupt.isEmpty()) {
            // The damage is done to the decoded bytes and encoded again, so the text stays valid
            // base64 and only its content is wrong.
            QByteArray raw = QByteArray::fromBase64(text.toLatin1());
            if (corrupt.value("how").toString() == QLatin1String("version2"))
                raw[0] = 2;
            else
                raw[raw.size() - 1] = char(raw.at(raw.size() - 1) ^ 0x01);
            text = QString::fromLatin1(raw.toBase64());
        }
        sendNow(QJsonObject{{"response", "pairingRequested"}, {"payload", QJsonObject{{"pairingMsg", text}}}});
    });
}

// An undefined explicitId gives two cases: withId queues the message under a fresh id, otherwise
// it is written at once and no acknowledgement is awaited. A null explicitId queues the message
// without an id, and a number queues it under exactly that id. Both explicit cases bypass enqueue,
// so they leave the id counter alone and are not subject to the "duplicate:" fault.
void SimConnection::sendMessage(QJsonObject message, bool withId, const QJsonValue &explicitId)
{
    Outgoing out;
    out.kind = message.value("response").toString();
    if (!explicitId.isUndefined()) {
        if (!explicitId.isNull()) {
            out.hasId = true;
            out.id = explicitId.toInteger();
            message.insert("messageId", out.id);
        }
        out.message = message;
        m_queue.append(out);
        pump();
        return;
    }
    if (!withId) {
        sendNow(message);
        return;
    }
    out.message = message;
    enqueue(out);
}

// The message id is written into the frame by enqueue. The label is what faults and discardQueued
// match on. onAcked runs only on a matching acknowledgement, so not after a drop, a timeout or a
// wrong id, and a duplicated frame can run it once per copy.
void SimConnection::sendBinary(const QByteArray &frame, const QString &label, std::function<void()> onAcked)
{
    Outgoing out;
    out.binary = frame;
    out.kind = label;
    out.onAcked = std::move(onAcked);
    enqueue(out);
}

void SimConnection::sendLabelled(QJsonObject message, const QString &label, std::function<void()> onAcked)
{
    Outgoing out;
    out.message = std::move(message);
    out.kind = label;
    out.onAcked = std::move(onAcked);
    enqueue(out);
}

void SimConnection::discardQueued(const QString &label)
{
    // Runs backwards so that a removal does not shift the entries still to be checked.
    for (qsizetype i = m_queue.size() - 1; i >= 0; --i)
        if (m_queue.at(i).kind == label)
            m_queue.removeAt(i);
    // A message sitting out its delay has already left the queue, so only its id is noted here;
    // the timer in pump finds it and gives up the slot. A frame already written is left alone.
    if (m_waitingAck && !m_inFlightSent && m_inFlight.kind == label)
        m_discarded << m_inFlight.id;
}

void SimConnection::enqueue(Outgoing out)
{
    // A duplicated answer goes out twice, each copy under its own message id.
    const int copies = m_sim->takeFault(QStringLiteral("duplicate:") + out.kind, m_name).isEmpty() ? 1 : 2;
    for (int i = 0; i < copies; ++i) {
        out.hasId = true;
        out.id = m_sim->nextMessageId();
        // An empty binary marks a JSON message; sendQueued makes the same distinction.
        if (out.binary.isEmpty())
            out.message.insert("messageId", out.id);
        else
            SimDbEncoder::setMessageId(out.binary, out.id);
        m_queue.append(out);
    }
    pump();
}

// Keeps at most one queued message in flight. The loop goes round again only after a dropped
// message; once one takes the slot, the next comes from a later call to pump.
void SimConnection::pump()
{
    while (!m_waitingAck && !m_queue.isEmpty()) {
        Outgoing out = m_queue.takeFirst();
        if (!m_sim->takeFault(QStringLiteral("drop:") + out.kind, m_name).isEmpty()) {
            m_sim->record(m_name, "event", "fault", QByteArray(),
                          QStringLiteral("dropped %1 messageId %2").arg(out.kind).arg(out.id).toUtf8());
            continue;
        }
        // The slot is taken before the delay begins, so later messages cannot overtake a delayed
        // one.
        m_waitingAck = true;
        m_inFlight = out;
        m_inFlightSent = false;
        const QJsonObject delay = m_sim->takeFault(QStringLiteral("delay:") + out.kind, m_name);
        const int ms = delay.value("ms").toInt(0);
        QTimer::singleShot(ms, this, [this, out] {
            if (m_discarded.removeOne(out.id)) {
                m_waitingAck = false;
                pump();
                return;
            }
            m_inFlightSent = true;
            if (sendQueued(out)) {
                m_ackTimer.start(m_sim->profile().ackTimeoutMs);
                return;
            }
            // No acknowledgement is owed for this frame, so the queue moves on at once. The last
            // 16 such ids are remembered so that handle accepts an acknowledgement that comes
            // anyway.
            m_unacknowledged << out.id;
            while (m_unacknowledged.size() > 16)
                m_unacknowledged.removeFirst();
            m_waitingAck = false;
            pump();
        });
    }
}

// Returns whether an acknowledgement is to be awaited. The damage is done to a local copy of the
// frame.
bool SimConnection::sendQueued(const Outgoing &out)
{
    if (out.binary.isEmpty())
        return writeFrame(SimWire::json(out.message), out.kind);
    QByteArray frame = out.binary;
    const QJsonObject corrupt = m_sim->takeFault(QStringLiteral("corrupt:") + out.kind, m_name);
    const bool transfer = frame.startsWith("ZVTF");
    // Without a "how", a transfer frame gets "crc" and any other binary frame "tag". A frame too
    // short for the chosen damage falls through to the last branch, where "ZVTF" becomes "ZVTX".
    const QString how = corrupt.value("how").toString(transfer ? QStringLiteral("crc") : QStringLiteral("tag"));
    bool owed = true;
    if (!corrupt.isEmpty() && how == QLatin1String("crc") && transfer && frame.size() >= 46) {
        // A chunk failing its CRC: refused by the decoder, still acknowledged.
        frame[42] = char(quint8(frame.at(42)) ^ 0xFF);
    } else if (!corrupt.isEmpty() && how == QLatin1String("size") && !transfer && frame.size() >= 19) {
        // A count far beyond the bytes: a database frame the decoder refuses, still acknowledged.
        frame[18] = char(0x7F);
    } else if (!corrupt.isEmpty() && frame.size() >= 4) {
        frame[3] = 'X'; // not a frame of any kind: the application drops it unacknowledged
        owed = false;
    }
    // writeFrame stands first because && would otherwise skip the write when nothing is owed.
    return writeFrame(frame, out.kind) && owed;
}

// The queue goes on after a timeout and the message's onAcked is never run. Its id is not added to
// m_unacknowledged, so an acknowledgement carrying it later counts as a violation.
void SimConnection::onAckTimeout()
{
    m_sim->violation(m_name, QStringLiteral("missing acknowledgement for messageId %1")
                                 .arg(m_inFlight.hasId ? QString::number(m_inFlight.id) : QStringLiteral("none")));
    m_waitingAck = false;
    pump();
}

// Does not wait for the slot, so it can go out while a queued message is still unacknowledged. The
// faults in writeFrame still apply.
void SimConnection::sendNow(const QJsonObject &message)
{
    writeFrame(SimWire::json(message), message.value("response").toString());
}

void SimConnection::flood(std::function<QJsonObject()> make, int ms)
{
    m_floodMake = std::move(make);
    m_floodMs = ms;
    m_floodSent = 0;
    m_floodClock.start();
    // A call during a running flood replaces the maker and restarts the clock and the count, but
    // must not start a second chain of steps.
    if (!std::exchange(m_floodActive, true))
        QTimer::singleShot(0, this, &SimConnection::floodStep);
}

void SimConnection::floodStep()
{
    if (!m_socket || m_floodClock.elapsed() >= m_floodMs) {
        m_floodActive = false;
        m_sim->record(m_name, "event", "flood", QByteArray(),
                      QStringLiteral("flood ended: %1 messages").arg(m_floodSent).toUtf8());
        return;
    }
    QJsonObject message;
    // Up to 4 MB in the socket's buffer: as fast as the reader takes them, not faster than memory.
    while (m_socket->bytesToWrite() < (4 << 20) && m_floodClock.elapsed() < m_floodMs) {
        if (m_floodSent % 64 == 0)
            message = m_floodMake();
        const qint64 id = m_sim->nextMessageId();
        message.insert("messageId", id);
        // Flood ids have their own set, so their acknowledgements are settled without touching the
        // single slot that pump uses.
        m_floodIds.insert(id);
        m_socket->write(SimWire::frame(SimWire::json(message), m_sim->profile().framing));
        ++m_floodSent;
        if (m_floodSent % 64 == 0)
            break; // let the acknowledgements in
    }
    // With room in the buffer the next step comes on the next turn of the event loop; with 4 MB or
    // more waiting it comes after 2 ms.
    QTimer::singleShot(m_socket->bytesToWrite() < (4 << 20) ? 0 : 2, this, &SimConnection::floodStep);
}

// Writes the bytes without framing or faults and awaits nothing; expectAck sets up a wait
// separately.
void SimConnection::sendRaw(const QByteArray &bytes, const QString &what)
{
    if (!m_socket)
        return;
    m_socket->write(bytes);
    m_sim->record(m_name, "out", what, bytes, QByteArray());
}

// Occupies the slot for something sent outside the queue. A null id means the acknowledgement must
// come without a payload. Replacing m_inFlight also discards any callback it held.
void SimConnection::expectAck(const QJsonValue &id)
{
    m_waitingAck = true;
    m_inFlight = Outgoing();
    m_inFlight.hasId = !id.isNull();
    m_inFlight.id = id.toInteger(-1);
    m_ackTimer.start(m_sim->profile().ackTimeoutMs);
}

// Returns false if the socket is gone or the frame was cut short, which tells pump not to wait.
// The faults are applied in sequence and can combine, for example the other framing and then half
// of that frame.
bool SimConnection::writeFrame(const QByteArray &payload, const QString &kind)
{
    if (!m_socket)
        return false;
    SimWire::Framing framing = m_sim->profile().framing;
    // Anything other than Raw becomes Raw, LegacyMinus4 included.
    if (!m_sim->takeFault(QStringLiteral("otherFraming"), m_name, kind).isEmpty())
        framing = framing == SimWire::Framing::Raw ? SimWire::Framing::Legacy : SimWire::Framing::Raw;
    QByteArray bytes = SimWire::frame(payload, framing);
    if (!m_sim->takeFault(QStringLiteral("invalidLength"), m_name, kind).isEmpty())
        bytes = SimWire::be32(0) + bytes.mid(4);
    bool complete = true;
    if (!m_sim->takeFault(QStringLiteral("halfFrame"), m_name, kind).isEmpty()) {
        bytes = bytes.left(bytes.size() / 2);
        complete = false;
    }
    const QJsonObject stall = m_sim->takeFault(QStringLiteral("stall"), m_name, kind);
    if (!stall.isEmpty()) {
        // At least one byte is sent and at least one held back: of a 100-byte frame, no "bytes"
        // value sends 50, 0 sends 1 and 500 sends 99.
        bytes = bytes.left(
            qBound(qsizetype(1), qsizetype(stall.value("bytes").toInt(int(bytes.size() / 2))), bytes.size() - 1));
        complete = false;
    }
    const QJsonObject trickle = m_sim->takeFault(QStringLiteral("trickle"), m_name, kind);
    if (trickle.isEmpty()) {
        // Out before the transcript line is written: the application does not wait for that.
        m_socket->write(bytes);
        m_socket->flush();
        m_sim->record(m_name, "out", SimWire::framingName(framing), bytes, payload);
        return complete;
    }
    // The transcript gets the whole frame up front, although the bytes leave in pieces after this
    // method has returned.
    m_sim->record(m_name, "out", SimWire::framingName(framing), bytes, payload);
    const int n = qMax(1, trickle.value("bytes").toInt(1));
    const int every = qMax(1, trickle.value("everyMs").toInt(10));
    auto *timer = new QTimer(this);
    auto rest = std::make_shared<QByteArray>(bytes);
    connect(timer, &QTimer::timeout, this, [this, timer, rest, n] {
        // The tick after the last piece finds nothing left and removes the timer.
        if (!m_socket || rest->isEmpty()) {
            timer->deleteLater();
            return;
        }
        m_socket->write(rest->left(n));
        rest->remove(0, qMin<qsizetype>(n, rest->size()));
        // At one byte every 10 ms, 1000 bytes take about 10 s, so a 5000 ms wait counted from the
        // first byte would run out midway. Only a running wait is extended; none is started here.
        if (m_ackTimer.isActive())
            m_ackTimer.start(m_sim->profile().ackTimeoutMs); // the wait counts from the last byte
    });
    timer->start(every);
    return complete;
}

// One read may bring part of a frame or several. Whole frames are handled in turn and the
// remainder stays in m_buffer for the next read.
void SimConnection::onReadyRead()
{
    if (!m_socket)
        return;
    m_buffer += m_socket->readAll();
    for (;;) {
        QByteArray payload;
        bool legacy = false, invalid = false;
        // Kept to recover the raw bytes of the frame for the transcript: with 120 bytes before and
        // 20 left after, the first 100 were the frame.
        const QByteArray snapshot = m_buffer;
        if (!SimWire::takeFrame(m_buffer, &payload, &legacy, &invalid)) {
            if (invalid) {
                m_sim->violation(m_name, QStringLiteral("invalid length word from the application"));
                // After a bad length the next frame's start cannot be found, so everything
                // buffered is dropped while the link stays open.
                m_buffer.clear();
            }
            return;
        }
        m_sim->record(m_name, "in", legacy ? "legacy" : "raw", snapshot.left(snapshot.size() - m_buffer.size()),
                      payload);
        handle(payload, legacy);
        if (!m_socket)
            return;
    }
}

// Transfer frames and database requests are passed on before the framing check. The check itself
// applies only once paired; until then either framing is taken without comment. A kind that no
// branch knows gets no answer.
void SimConnection::handle(const QByteArray &payload, bool legacy)
{
    const SimWire::Framing framing = m_sim->profile().framing;
    const bool expectLegacy = framing == SimWire::Framing::Legacy || framing == SimWire::Framing::LegacyMinus4;
    if (payload.startsWith("ZVTF")) {
        m_sim->transfers().onFrame(this, payload);
        return;
    }
    const QJsonObject request = QJsonDocument::fromJson(payload).object();
    if (SimDbRoad::isDbRequest(request.value("request").toString())) {
        m_sim->answerDatabase(this, request.value("request").toString(), request.value("payload").toObject());
        return;
    }
    if (legacy != expectLegacy && m_paired)
        m_sim->violation(m_name, legacy ? QStringLiteral("legacy frame on a raw link")
                                        : QStringLiteral("raw frame on a legacy link"));
    const QJsonObject msg = QJsonDocument::fromJson(payload).object();
    const QString kind = msg.value("request").toString();
    const QJsonValue body = msg.value("payload");
    if (kind.isEmpty()) {
        m_sim->violation(m_name, QStringLiteral("message without request"));
        return;
    }
    if (kind == QLatin1String("informationReceived")) {
        // -1 stands for an acknowledgement without a usable id; nextMessageId counts up from 1 and
        // does not reach it.
        const qint64 ackedId = body.isObject() && body.toObject().contains("messageId")
                                   ? body.toObject().value("messageId").toInteger(-1)
                                   : -1;
        if (m_floodIds.remove(ackedId))
            return;
        // An acknowledgement without an id is charged to the oldest remembered frame, but only
        // while the slot is free; otherwise it is checked against the message in flight.
        if (!m_unacknowledged.isEmpty() && (m_unacknowledged.contains(ackedId) || (ackedId < 0 && !m_waitingAck))) {
            m_unacknowledged.removeOne(ackedId < 0 ? m_unacknowledged.first() : ackedId);
            return; // a frame cut short or corrupted may still be acknowledged
        }
        if (!m_waitingAck && m_relayedPrompts > 0 && !msg.contains("payload")) {
            --m_relayedPrompts;
            return;
        }
        if (!m_waitingAck) {
            m_sim->violation(m_name, QStringLiteral("unexpected acknowledgement"));
            return;
        }
        const bool hasPayload = body.isObject() && body.toObject().contains("messageId");
        // The fallback is -2 because expectAck may have stored -1, and an unreadable id must not
        // match that.
        const bool match = m_inFlight.hasId
                               ? hasPayload && body.toObject().value("messageId").toInteger(-2) == m_inFlight.id
                               : !msg.contains("payload");
        // A wrong acknowledgement is reported but still frees the slot; only the callback is
        // skipped.
        if (!match)
            m_sim->violation(m_name, QStringLiteral("wrong acknowledgement: %1").arg(QString::fromUtf8(payload)));
        m_ackTimer.stop();
        m_waitingAck = false;
        if (match && m_inFlight.onAcked) {
            // The callback is copied out and cleared before it runs, because it may send again and
            // so replace m_inFlight. The slot is already free by then, so what it queues can start
            // at once.
            const std::function<void()> then = m_inFlight.onAcked;
            m_inFlight.onAcked = {};
            then();
        }
        if (!m_socket)
            return;
        pump();
        return;
    }
    if (kind == QLatin1String("pairingAccepted")) {
        // The test for an empty challenge matters when none has been sent: an answer without
        // "pairingMsg" reads as an empty string and would otherwise match.
        if (body.toObject().value("pairingMsg").toString() != m_challenge || m_challenge.isEmpty()) {
            m_sim->record(m_name, "event", "pairing", QByteArray(), "wrong pairing answer; closing");
            close();
            return;
        }
        // Only the "ui" link asks for the code, and m_paired stays false until it is right.
        if (m_name == QLatin1String("ui") && !m_sim->profile().securityCode.isEmpty()) {
            m_awaitingCode = true;
            sendNow(QJsonObject{{"response", "securityRequest"}});
            return;
        }
        m_paired = true;
        sendNow(QJsonObject{{"response", "pairingAccepted"}});
        return;
    }
    if (kind == QLatin1String("securityResponse")) {
        if (!m_awaitingCode) {
            m_sim->violation(m_name, QStringLiteral("securityResponse without securityRequest"));
            return;
        }
        if (body.toString() == m_sim->profile().securityCode) {
            m_awaitingCode = false;
            m_paired = true;
            sendNow(QJsonObject{{"response", "pairingAccepted"}});
            return;
        }
        sendNow(QJsonObject{{"response", "pairingRejected"}});
        // The first two wrong codes bring a new prompt; the third gets the rejection and then the
        // link closes.
        if (++m_codeTries >= 3) {
            close();
            return;
        }
        // Allows for one acknowledgement without a payload per repeated prompt, which would
        // otherwise be reported as unexpected.
        ++m_relayedPrompts;
        sendNow(QJsonObject{{"response", "securityRequest"}});
        return;
    }
    if (kind == QLatin1String("ping")) {
        if (m_sim->takeFault(QStringLiteral("noPong"), m_name).isEmpty())
            sendNow(QJsonObject{{"response", "pong"}});
        return;
    }
    if (kind == QLatin1String("shadowState")) {
        sendMessage(QJsonObject{{"response", "shadowAvailable"}, {"payload", m_sim->state()}});
        return;
    }
    if (m_sim->transfers().handles(kind)) {
        m_sim->transfers().onRequest(this, msg);
        return;
    }
    if (kind == QLatin1String("newSettings")) {
        m_sim->receiveNewSettings(body.toObject(), m_name);
        // The state is read after the request was processed, so the answer shows whatever was
        // taken from it.
        if (m_sim->takeFault(QStringLiteral("silentAfterNewSettings"), m_name).isEmpty())
            sendMessage(QJsonObject{{"response", "shadowAvailable"}, {"payload", m_sim->state()}});
        return;
    }
}
