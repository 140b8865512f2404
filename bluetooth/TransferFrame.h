#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

struct TransferFrameHeader
{
    qint64 messageId = -1;
    qint32 chunkIndex = 0;
    qint32 totalChunks = 0;
    qint64 totalBytes = 0;
    qint64 sentBytes = 0;
    QString path;
    QString filename;
    bool more = false;
    quint32 crc = 0;
};

// One chunk of a file transfer ("ZVTF"), in both directions.
class TransferFrame
{
public:
    static constexpr int fixedSize = 46;
    static constexpr int maxTextBytes = 512;

    // The header with crc := crc32(payload), encoded.
    static QByteArray buildTransferFrame(const TransferFrameHeader &header, const QByteArray &payload);
    // The header as given; empty when the UTF-8 path or file name exceeds 512 bytes.
    static QByteArray encodeTransferFrame(const TransferFrameHeader &header, const QByteArray &payload);

    static bool isTransferFrame(const QByteArray &bytes);
    static qint64 peekTransferFrameMessageId(const QByteArray &bytes);
    // Header and payload of a valid frame (version 1, texts well-formed UTF-8 within bounds, crc matching a
    // non-empty payload). On failure both outputs are left untouched.
    static bool decodeTransferFrame(const QByteArray &bytes, TransferFrameHeader *header, QByteArray *payload);

    // The "fileTransfer" response announcing a received chunk; its bytes go under "content".
    static QJsonObject transferFrameToJson(const TransferFrameHeader &header, const QByteArray &payload);
    // sentBytes * 100 / totalBytes within 0..100; 100 when totalBytes is 0.
    static int transferProgressPercent(qint64 sentBytes, qint64 totalBytes);
};
