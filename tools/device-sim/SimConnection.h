#pragma once

#include "SimWire.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

class DeviceSim;

// One accepted socket of the device: pairing, stop-and-wait sending, the answers.
class SimConnection : public QObject
{
    Q_OBJECT
public:
    SimConnection(DeviceSim *sim, QTcpSocket *socket, const QString &name);

    QString name() const { return m_name; }
    bool paired() const { return m_paired; }
    // Queues a message; it carries the next message id unless `withId` is false or `id` given.
    void sendMessage(QJsonObject message, bool withId = true, const QJsonValue &explicitId = QJsonValue::Undefined);
    // Queues a binary frame (a database or transfer frame) of a kind; its message id (at byte
    // offset 6) is the next one.
    // `label` names the message for the faults (drop:LABEL, delay:LABEL, ...); `onAcked` runs when
    // the application has acknowledged it.
    void sendBinary(const QByteArray &frame, const QString &label, std::function<void()> onAcked = {});
    // A message with the next id under a fault label of its own.
    void sendLabelled(QJsonObject message, const QString &label, std::function<void()> onAcked = {});
    // Forgets queued messages of a label, also one held back by a delay.
    void discardQueued(const QString &label);
    void sendRaw(const QByteArray &bytes, const QString &what);
    // The application acknowledges raw-sent messages too: expect one (id, or null for none).
    void expectAck(const QJsonValue &id);
    void close();
    // A device that floods the link: the message `make` gives (asked again every 64 messages, so a
    // change of the state shows), each with its own message id, as fast as the socket takes it for
    // `ms` milliseconds, not waiting for acknowledgements; theirs are taken without a word.
    void flood(std::function<QJsonObject()> make, int ms);
    bool flooding() const { return m_floodActive; }
    qint64 floodSent() const { return m_floodSent; }

signals:
    void closed();

private:
    struct Outgoing
    {
        QJsonObject message;
        QByteArray binary; // a binary frame instead of the message
        QString kind;      // the fault label: the response kind unless given
        bool hasId = false;
        qint64 id = -1;
        std::function<void()> onAcked;
    };

    void enqueue(Outgoing out);
    // Writes one queued message; false when a fault kept the application from acknowledging it.
    bool sendQueued(const Outgoing &out);
    void onReadyRead();
    void handle(const QByteArray &payload, bool legacy);
    void startPairing();
    void sendNow(const QJsonObject &message);
    // Writes one frame; false when a fault cut it short.
    bool writeFrame(const QByteArray &payload, const QString &kind);
    void pump();
    void onAckTimeout();
    void floodStep();

    DeviceSim *m_sim;
    QPointer<QTcpSocket> m_socket;
    QString m_name;
    QByteArray m_buffer;
    QString m_challenge;
    bool m_paired = false;
    bool m_awaitingCode = false;
    int m_codeTries = 0;
    int m_relayedPrompts = 0; // re-prompts reach the application outside its handshake: acked without id
    QList<Outgoing> m_queue;
    bool m_waitingAck = false;
    Outgoing m_inFlight;
    bool m_inFlightSent = false;
    QList<qint64> m_discarded;      // held back by a delay, then discarded
    QList<qint64> m_unacknowledged; // sent cut short or corrupted: an acknowledgement is not owed
    QTimer m_ackTimer;
    std::function<QJsonObject()> m_floodMake;
    QElapsedTimer m_floodClock;
    int m_floodMs = 0;
    bool m_floodActive = false;
    qint64 m_floodSent = 0;
    QSet<qint64> m_floodIds; // sent in the flood, not yet acknowledged
};
