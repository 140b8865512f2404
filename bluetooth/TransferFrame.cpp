#include "TransferFrame.h"

#include "Checksums.h"
#include "LittleEndianReader.h"

#include <QJsonArray>
#include <QStringDecoder>
#include <QtEndian>

#include <cmath>

namespace {

template <typename T> void appendLittleEndian(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    out.append(bytes, sizeof(T));
}

bool decodeUtf8Strict(const QByteArray &bytes, QString *out)
{
    // A leading byte-order mark is kept as a character, so the text encodes back to the same bytes.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    *out = text;
    return true;
}

} // namespace

QByteArray TransferFrame::buildTransferFrame(const TransferFrameHeader &header, const QByteArray &payload)
{
    TransferFrameHeader h = header;
    h.crc = Checksums::crc32(payload);
    return encodeTransferFrame(h, payload);
}

QByteArray TransferFrame::encodeTransferFrame(const TransferFrameHeader &header, const QByteArray &payload)
{
    const QByteArray path = header.path.toUtf8();
    const QByteArray name = header.filename.toUtf8();
    if (path.size() > maxTextBytes || name.size() > maxTextBytes)
        return {};
    QByteArray out;
    out.reserve(fixedSize + path.size() + name.size() + payload.size());
    out.append("ZVTF", 4);
    out.append(char(1));
    out.append(char(header.more ? 1 : 0));
    appendLittleEndian<qint64>(out, header.messageId);
    appendLittleEndian<qint32>(out, header.chunkIndex);
    appendLittleEndian<qint32>(out, header.totalChunks);
    appendLittleEndian<qint64>(out, header.totalBytes);
    appendLittleEndian<qint64>(out, header.sentBytes);
    appendLittleEndian<quint16>(out, quint16(path.size()));
    appendLittleEndian<quint16>(out, quint16(name.size()));
    appendLittleEndian<quint32>(out, header.crc);
    out += path;
    out += name;
    out += payload;
    return out;
}

bool TransferFrame::isTransferFrame(const QByteArray &bytes)
{
    return bytes.size() >= 4 && bytes.startsWith("ZVTF");
}

qint64 TransferFrame::peekTransferFrameMessageId(const QByteArray &bytes)
{
    if (bytes.size() < 14)
        return -1;
    LittleEndianReader in(bytes, 6);
    return in.i64();
}

bool TransferFrame::decodeTransferFrame(const QByteArray &bytes, TransferFrameHeader *header, QByteArray *payload)
{
    if (!header || !isTransferFrame(bytes))
        return false;
    LittleEndianReader in(bytes, 4);
    TransferFrameHeader h;
    const quint8 version = in.u8();
    const quint8 flags = in.u8();
    h.messageId = in.i64();
    h.chunkIndex = in.i32();
    h.totalChunks = in.i32();
    h.totalBytes = in.i64();
    h.sentBytes = in.i64();
    const quint16 pathLen = in.u16();
    const quint16 nameLen = in.u16();
    h.crc = in.u32();
    if (in.failed() || version != 1 || pathLen > maxTextBytes || nameLen > maxTextBytes)
        return false;
    h.more = (flags & 0x01) != 0;
    const QByteArray path = in.bytes(pathLen);
    const QByteArray name = in.bytes(nameLen);
    if (in.failed())
        return false;
    // Malformed UTF-8 would be replaced and name another file than the peer sent: refuse it.
    if (!decodeUtf8Strict(path, &h.path) || !decodeUtf8Strict(name, &h.filename))
        return false;
    const QByteArray chunk = in.bytes(in.remaining());
    if (!chunk.isEmpty() && Checksums::crc32(chunk) != h.crc)
        return false;
    *header = h;
    if (payload)
        *payload = chunk;
    return true;
}

int TransferFrame::transferProgressPercent(qint64 sentBytes, qint64 totalBytes)
{
    if (totalBytes == 0)
        return 100;
    const double percent = double(quint64(sentBytes)) * 100.0 / double(quint64(totalBytes));
    // The peer chooses both values: keep the conversion to int defined.
    if (!(percent >= 0.0))
        return 0;
    if (percent >= 100.0)
        return 100;
    return int(percent);
}

QJsonObject TransferFrame::transferFrameToJson(const TransferFrameHeader &header, const QByteArray &payload)
{
    const QJsonObject file{{QStringLiteral("path"), header.path},
                           {QStringLiteral("filename"), header.filename},
                           {QStringLiteral("_zvtf"), true},
                           {QStringLiteral("content"), QString::fromLatin1(payload.toBase64())}};
    const QJsonObject body{
        {QStringLiteral("files"), QJsonArray{file}},
        {QStringLiteral("transferChunkIndex"), qint64(header.chunkIndex) + 1},
        {QStringLiteral("transferTotalChunks"), header.totalChunks},
        {QStringLiteral("transferSentBytes"), header.sentBytes},
        {QStringLiteral("transferTotalBytes"), header.totalBytes},
        {QStringLiteral("transferProgressPercent"), transferProgressPercent(header.sentBytes, header.totalBytes)},
        {QStringLiteral("eof"), !header.more},
    };
    return QJsonObject{{QStringLiteral("response"), QStringLiteral("fileTransfer")},
                       {QStringLiteral("messageId"), header.messageId},
                       {QStringLiteral("payload"), body}};
}
