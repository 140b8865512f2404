/*
 * Writes and reads one chunk frame: a fixed little-endian header of 46 bytes, then path, file name
 * and payload. The offsets in decode must follow the order of the puts in encode, so a change to
 * one needs the same change in the other.
 */
#include "SimTransferFrame.h"

#include <QtEndian>

namespace SimTransferFrame {

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise set the
        // upper bits of the CRC too.
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

namespace {

template <typename T> void put(QByteArray &out, T v)
{
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    out.append(b, sizeof(T));
}

template <typename T> T get(const QByteArray &in, int offset)
{
    return qFromLittleEndian<T>(in.constData() + offset);
}

} // namespace

QByteArray encode(const Header &h, const QByteArray &payload)
{
    // Converted first because the header states the lengths in UTF-8 bytes, not in characters.
    const QByteArray path = h.path.toUtf8();
    const QByteArray name = h.filename.toUtf8();
    QByteArray out("ZVTF");
    out.append(char(h.version));
    out.append(char(h.more ? 1 : 0));
    put<qint64>(out, h.messageId);
    put<qint32>(out, h.chunkIndex);
    put<qint32>(out, h.totalChunks);
    put<qint64>(out, h.totalBytes);
    put<qint64>(out, h.sentBytes);
    put<quint16>(out, quint16(path.size()));
    put<quint16>(out, quint16(name.size()));
    put<quint32>(out, h.crc);
    return out + path + name + payload;
}

bool decode(const QByteArray &frame, Header *h, QByteArray *payload, QString *error)
{
    // Checked first so that the reads at fixed offsets stay inside the frame.
    if (frame.size() < headerSize || !frame.startsWith("ZVTF")) {
        *error = QStringLiteral("not a transfer frame");
        return false;
    }
    // The header is filled before the checks below, so after a false return it may hold values;
    // the payload is then left untouched.
    h->version = quint8(frame.at(4));
    h->more = (quint8(frame.at(5)) & 1) != 0;
    h->messageId = get<qint64>(frame, 6);
    h->chunkIndex = get<qint32>(frame, 14);
    h->totalChunks = get<qint32>(frame, 18);
    h->totalBytes = get<qint64>(frame, 22);
    h->sentBytes = get<qint64>(frame, 30);
    const int pathLen = get<quint16>(frame, 38);
    const int nameLen = get<quint16>(frame, 40);
    h->crc = get<quint32>(frame, 42);
    if (h->version != 1) {
        *error = QStringLiteral("version %1").arg(h->version);
        return false;
    }
    if (pathLen > maxTextBytes || nameLen > maxTextBytes) {
        *error = QStringLiteral("path or file name over 512 bytes");
        return false;
    }
    // Both lengths come from the frame itself and are held against its real size before the texts
    // are cut out.
    if (frame.size() < headerSize + pathLen + nameLen) {
        *error = QStringLiteral("frame cut short");
        return false;
    }
    h->path = QString::fromUtf8(frame.mid(headerSize, pathLen));
    h->filename = QString::fromUtf8(frame.mid(headerSize + pathLen, nameLen));
    *payload = frame.mid(headerSize + pathLen + nameLen);
    return true;
}

} // namespace SimTransferFrame
