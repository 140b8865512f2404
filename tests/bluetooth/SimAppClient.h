/*
 * Plays the application's end of a TCP connection on localhost, making the calling test wait for
 * each answer. connectTo() has to come first, since it opens the socket and goes through pairing.
 * After that requests go out through send() and sendBinary(), while arriving bytes collect in one
 * buffer from which nextPayload() cuts one frame at a time. message() and answer() decode such a
 * payload and acknowledge it by its message id.
 */
#pragma once

#include "DatabaseFrame.h"
#include "PairingCipher.h"
#include "ProtocolFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

// The application's side of one device socket, reduced to what the simulator tests need:
// pairing, requests, binary frames, the device's answers and their acknowledgements.
class SimAppClient
{
public:
    // The device speaks first: its pairingRequested carries an encrypted text, which is decrypted
    // with key and sent back in the clear. Only a pairingAccepted in reply gives true. A timeout
    // or a payload that is not JSON becomes an empty object and so fails the response check. The
    // legacy flag is stored before anything is read, because it sets the header length.
    bool connectTo(quint16 port, quint64 key, bool legacy = false)
    {
        m_legacy = legacy;
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        if (!m_socket.waitForConnected(5000))
            return false;
        const QJsonObject pairing = QJsonDocument::fromJson(nextPayload()).object();
        if (pairing.value("response").toString() != QLatin1String("pairingRequested"))
            return false;
        PairingCipher cipher;
        cipher.setKey(key);
        const QString text = cipher.decryptText(pairing.value("payload").toObject().value("pairingMsg").toString());
        send({{"request", "pairingAccepted"}, {"payload", QJsonObject{{"pairingMsg", text}}}});
        return QJsonDocument::fromJson(nextPayload()).object().value("response").toString() ==
               QLatin1String("pairingAccepted");
    }

    void send(const QJsonObject &request)
    {
        m_socket.write(ProtocolFrame::frameRequest(request, m_legacy ? ProtocolFrame::LegacyQDataStreamFrame
                                                                     : ProtocolFrame::NewRawFrame));
        m_socket.flush();
    }

    void sendBinary(const QByteArray &payload)
    {
        // Binary frames are built the same way whether or not the connection is legacy.
        m_socket.write(ProtocolFrame::frameBinary(payload));
        m_socket.flush();
    }

    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    // The next payload, "" after waitMs without one.
    QByteArray nextPayload(int waitMs = 5000)
    {
        // The buffer is looked at before the deadline and the socket state, so a complete frame
        // already in it is returned even after the device has closed.
        QElapsedTimer t;
        t.start();
        for (;;) {
            // Legacy frames carry the length twice: L, L, then L bytes.
            const int head = m_legacy ? 8 : 4;
            if (m_buffer.size() >= head) {
                // The length counts the payload alone: with n = 20 a frame is complete at 24
                // bytes, or at 28 in legacy form. Until then the bytes stay in the buffer, and
                // whatever follows the frame is kept as the start of the next one.
                const quint32 n = ProtocolFrame::readBigEndian32(m_buffer);
                if (m_buffer.size() >= qsizetype(head + n)) {
                    const QByteArray payload = m_buffer.mid(head, n);
                    m_buffer.remove(0, head + n);
                    return payload;
                }
            }
            if (t.elapsed() > waitMs || m_socket.state() != QAbstractSocket::ConnectedState)
                return {};
            // Lets other objects living in this thread handle their events while the test waits.
            // Both waits are short, so the deadline is checked often.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // bytesAvailable() comes first because the event loop may already have taken data in,
            // and waitForReadyRead() would then wait for still more.
            if (m_socket.bytesAvailable() || m_socket.waitForReadyRead(5))
                m_buffer += m_socket.readAll();
        }
    }

    void ack(qint64 id)
    {
        // A negative id stands for a message without one; its acknowledgement goes out without a
        // payload.
        send(id >= 0 ? QJsonObject{{"request", "informationReceived"}, {"payload", QJsonObject{{"messageId", id}}}}
                     : QJsonObject{{"request", "informationReceived"}});
    }

    // The next JSON message, acknowledged as the application does.
    QJsonObject message(int waitMs = 5000)
    {
        lastFrame = nextPayload(waitMs);
        const QJsonObject m = QJsonDocument::fromJson(lastFrame).object();
        // Nothing is acknowledged after a timeout or for a payload that is no JSON object.
        if (!m.isEmpty())
            ack(m.value("messageId").toInteger(-1));
        return m;
    }

    // Sends a database request and returns the decoded answer, acknowledged.
    QJsonObject ask(const QString &kind, const QJsonObject &payload)
    {
        // The answer is simply the next payload in line, so messages still waiting have to be
        // taken first.
        send({{"request", kind}, {"payload", payload}});
        return answer();
    }

    QJsonObject answer(int waitMs = 5000)
    {
        const QByteArray frame = nextPayload(waitMs);
        lastFrame = frame;
        bool ok = false;
        const QJsonObject decoded = DatabaseFrame::decodeDatabaseFrame(frame, &ok);
        // A database frame that fails to decode is still acknowledged, with the id read from its
        // raw bytes. Other payloads are not acknowledged here.
        if (DatabaseFrame::isDatabaseFrame(frame))
            ack(ok ? decoded.value("messageId").toInteger() : DatabaseFrame::peekDatabaseFrameMessageId(frame));
        return decoded;
    }

    // The raw payload last taken by message() or answer(), kept even if it did not decode, and
    // empty after a timeout.
    QByteArray lastFrame;

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
    bool m_legacy = false;
};
