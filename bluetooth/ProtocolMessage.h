#pragma once

#include <QByteArray>
#include <QJsonObject>

// The JSON message of the device link: compact text, keys in ascending UTF-16 order.
class ProtocolMessage
{
public:
    // Compact JSON; QJsonObject keeps its keys ordered by UTF-16 code units, which is the order
    // the device expects.
    static QByteArray serialize(const QJsonObject &message);

    // A message is a non-empty JSON object; anything else gives an empty object and ok false.
    static QJsonObject parse(const QByteArray &text, bool *ok = nullptr);

    // The device's "messageId" as a 64-bit integer; -1 when absent or not a whole number.
    static qint64 messageId(const QJsonObject &response);

    // {"request":"informationReceived","payload":{"messageId":id}}, or without payload for id < 0.
    static QJsonObject acknowledgement(qint64 id);
    // serialize(acknowledgement(id)), written out directly: one goes with every answer.
    static QByteArray acknowledgementText(qint64 id);
};
