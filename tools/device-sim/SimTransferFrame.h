#pragma once

#include <QByteArray>
#include <QString>

// The device's side of the transfer frame ("ZVTF"): one chunk of a file with its header,
// written from the byte table and sharing nothing with the application's codec.
namespace SimTransferFrame {

constexpr int headerSize = 46;
constexpr int maxTextBytes = 512;
constexpr int chunkSize = 8192;

struct Header
{
    int version = 1;
    bool more = false;
    qint64 messageId = -1;
    qint32 chunkIndex = 0;
    qint32 totalChunks = 0;
    qint64 totalBytes = 0;
    qint64 sentBytes = 0;
    QString path;
    QString filename;
    quint32 crc = 0;
};

// CRC-32/ISO-HDLC (zlib, PNG).
quint32 crc32(const QByteArray &bytes);

// The frame of a header and its payload; the header's crc is written as it stands.
QByteArray encode(const Header &header, const QByteArray &payload);
// Reads a frame; false with a reason for a wrong tag or version, texts over 512 bytes or a
// frame cut short. The CRC is not checked here: the caller compares `crc32(payload)`.
bool decode(const QByteArray &frame, Header *header, QByteArray *payload, QString *error);

} // namespace SimTransferFrame
