#pragma once

#include <QByteArray>

// The standard checksums of the device link.
class Checksums
{
public:
    // CRC-32/ISO-HDLC (zlib, PNG): reflected 0xEDB88320, init and final XOR 0xFFFFFFFF.
    static quint32 crc32(const QByteArray &bytes);
    // CRC-16/X-25, the ISO 3309 checksum of qChecksum.
    static quint16 crc16X25(const QByteArray &bytes);
};

// Shorthand used by the transfer frames and the firmware handshake.
inline quint32 crc32(const QByteArray &bytes)
{
    return Checksums::crc32(bytes);
}
