/*
 * Computes two reflected CRCs bit by bit without tables; empty input gives 0 from both.
 */
#include "Checksums.h"

quint32 Checksums::crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // The cast stops a negative char from sign-extending into the register's upper bits.
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

quint16 Checksums::crc16X25(const QByteArray &bytes)
{
    quint16 crc = 0xFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? quint16((crc >> 1) ^ 0x8408u) : quint16(crc >> 1);
    }
    return quint16(~crc);
}
