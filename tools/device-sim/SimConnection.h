#pragma once

#include "SimWire.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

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
    void sendRaw(const QByteArray &bytes, const QString &what);
    // The application acknowledges raw-sent messages too: expect one (id, or null for none).
    void expectAck(const QJsonValue &id);
    void close();

signals:
    void closed();

private:
    struct Outgoing
    {
        QJsonObject message;
        bool hasId = false;
        qint64 id = -1;
    };

    void onReadyRead();
    void handle(const QByteArray &payload, bool legacy);
    void startPairing();
    void sendNow(const QJsonObject &message);
    void writeFrame(const QByteArray &payload, const QString &summary);
    void pump();
    void onAckTimeout();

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
    QTimer m_ackTimer;
};
