#include "ProtocolMessage.h"

#include <QJsonDocument>
#include <QJsonParseError>

QByteArray ProtocolMessage::serialize(const QJsonObject &message)
{
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

QJsonObject ProtocolMessage::parse(const QByteArray &text, bool *ok)
{
    if (ok)
        *ok = false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    QJsonObject object = doc.object();
    if (object.isEmpty())
        return {};
    if (ok)
        *ok = true;
    return object;
}

qint64 ProtocolMessage::messageId(const QJsonObject &response)
{
    const QJsonValue value = response.value(QStringLiteral("messageId"));
    if (!value.isDouble())
        return -1;
    return value.toInteger(-1);
}

QJsonObject ProtocolMessage::acknowledgement(qint64 id)
{
    QJsonObject ack{{QStringLiteral("request"), QStringLiteral("informationReceived")}};
    if (id >= 0)
        ack.insert(QStringLiteral("payload"), QJsonObject{{QStringLiteral("messageId"), id}});
    return ack;
}

QByteArray ProtocolMessage::acknowledgementText(qint64 id)
{
    if (id < 0)
        return QByteArrayLiteral("{\"request\":\"informationReceived\"}");
    return QByteArrayLiteral("{\"payload\":{\"messageId\":") + QByteArray::number(id) +
           QByteArrayLiteral("},\"request\":\"informationReceived\"}");
}
