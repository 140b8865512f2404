/*
 * Builds outgoing frames by putting big-endian length words before a payload, and classifies
 * incoming payloads by their first bytes or by parsing them as JSON. The functions keep no state;
 * the caller supplies the mode.
 */
#include "ProtocolFrame.h"

#include "ProtocolMessage.h"

#include <QtEndian>

QByteArray ProtocolFrame::lengthWord(quint32 length)
{
    QByteArray word(4, Qt::Uninitialized);
    qToBigEndian<quint32>(length, word.data());
    return word;
}

quint32 ProtocolFrame::readBigEndian32(const QByteArray &bytes, qsizetype offset)
{
    // Zero also stands for too few bytes, so a caller cannot tell that from a stored zero.
    if (offset < 0 || bytes.size() - offset < 4)
        return 0;
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

QByteArray ProtocolFrame::frameJson(const QByteArray &json, Mode mode)
{
    QByteArray frame = lengthWord(quint32(json.size()));
    // Both words hold the JSON size; the outer one does not count the inner. For "{}" the legacy
    // frame is 00000002 00000002 followed by the two characters.
    if (mode == LegacyQDataStreamFrame)
        frame += lengthWord(quint32(json.size()));
    frame += json;
    return frame;
}

QByteArray ProtocolFrame::frameRequest(const QJsonObject &request, Mode mode)
{
    return frameJson(ProtocolMessage::serialize(request), mode);
}

QByteArray ProtocolFrame::frameBinary(const QByteArray &payload)
{
    return lengthWord(quint32(payload.size())) + payload;
}

bool ProtocolFrame::looksLikeJson(const QByteArray &bytes)
{
    return !bytes.isEmpty() && (bytes.at(0) == '{' || bytes.at(0) == '[');
}

bool ProtocolFrame::isDatabaseFrame(const QByteArray &bytes)
{
    return bytes.size() >= 19 && bytes.startsWith("ZVDB");
}

bool ProtocolFrame::isTransferFrame(const QByteArray &bytes)
{
    return bytes.size() >= 4 && bytes.startsWith("ZVTF");
}

bool ProtocolFrame::looksBinary(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return false;
    if (bytes.at(0) == 'x')
        return true;
    // Four bytes are enough here, whereas isDatabaseFrame() wants 19, so this test also works on a
    // bare four-byte prefix.
    return bytes.size() >= 4 && (bytes.startsWith("ZVDB") || bytes.startsWith("ZVTF"));
}

bool ProtocolFrame::isJsonResponse(const QByteArray &bytes)
{
    bool ok = false;
    const QJsonObject object = ProtocolMessage::parse(bytes, &ok);
    if (!ok)
        return false;
    const QJsonValue kind = object.value(QStringLiteral("response"));
    return kind.isString() && !kind.toString().isEmpty();
}

bool ProtocolFrame::isAcceptableFirstPayload(const QByteArray &bytes)
{
    return !bytes.isEmpty() && (isDatabaseFrame(bytes) || isTransferFrame(bytes) || isJsonResponse(bytes));
}
