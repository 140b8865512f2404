#pragma once

#include <QByteArray>
#include <QJsonObject>

// Length-prefixed frames of the device link and the payload forms they carry.
class ProtocolFrame
{
public:
    enum Mode { NewRawFrame = 0, LegacyQDataStreamFrame = 1 };

    static constexpr quint32 maxLength = 0x1000000; // 16 MiB
    static constexpr quint32 compressedBit = 0x80000000u;

    // A JSON request in the form of the mode: raw `L json`, legacy `L L json`.
    static QByteArray frameJson(const QByteArray &json, Mode mode);
    static QByteArray frameRequest(const QJsonObject &request, Mode mode);
    // Binary payloads always travel raw.
    static QByteArray frameBinary(const QByteArray &payload);

    static bool looksLikeJson(const QByteArray &bytes);
    static bool isDatabaseFrame(const QByteArray &bytes);
    static bool isTransferFrame(const QByteArray &bytes);
    static bool looksBinary(const QByteArray &bytes);
    static bool isJsonResponse(const QByteArray &bytes);
    // Not empty and a database frame, a transfer frame or a JSON response.
    static bool isAcceptableFirstPayload(const QByteArray &bytes);

    static QByteArray lengthWord(quint32 length);
    static quint32 readBigEndian32(const QByteArray &bytes, qsizetype offset = 0);
};
