/*
 * Builds the length-prefixed frames of the device side, cuts incoming bytes back into payloads and
 * enciphers text to base64. No function keeps state between calls: partial input stays in the
 * caller's buffer, which takeFrame shortens only once a whole frame has arrived. The two
 * directions differ, since frame writes four framings while takeFrame tells apart only a single
 * length word and the same word twice.
 */
#include "SimWire.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace SimWire {

Framing framingFrom(const QString &name, bool *ok)
{
    *ok = true;
    if (name == QLatin1String("raw"))
        return Framing::Raw;
    if (name == QLatin1String("legacy"))
        return Framing::Legacy;
    if (name == QLatin1String("legacy-l4"))
        return Framing::LegacyMinus4;
    if (name == QLatin1String("compressed"))
        return Framing::Compressed;
    *ok = false;
    return Framing::Raw;
}

QString framingName(Framing framing)
{
    switch (framing) {
    case Framing::Raw:
        return QStringLiteral("raw");
    case Framing::Legacy:
        return QStringLiteral("legacy");
    case Framing::LegacyMinus4:
        return QStringLiteral("legacy-l4");
    case Framing::Compressed:
        return QStringLiteral("compressed");
    }
    return {};
}

QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    b[0] = char(v >> 24);
    b[1] = char(v >> 16);
    b[2] = char(v >> 8);
    b[3] = char(v);
    return b;
}

quint32 readBe32(const QByteArray &b, int offset)
{
    // The quint8 casts stop a byte such as 0xFF from sign-extending over the higher ones. At least
    // offset + 4 bytes must be present.
    return (quint32(quint8(b.at(offset))) << 24) | (quint32(quint8(b.at(offset + 1))) << 16) |
           (quint32(quint8(b.at(offset + 2))) << 8) | quint32(quint8(b.at(offset + 3)));
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// For 10 payload bytes the length words are 10 (raw), 10 and 10 (legacy), or 14 and 10
// (legacy-l4).
QByteArray frame(const QByteArray &payload, Framing framing)
{
    const quint32 n = quint32(payload.size());
    switch (framing) {
    case Framing::Raw:
        return be32(n) + payload;
    case Framing::Legacy:
        return be32(n) + be32(n) + payload;
    case Framing::LegacyMinus4:
        return be32(n + 4) + be32(n) + payload;
    case Framing::Compressed: {
        const QByteArray packed = qCompress(payload);
        // The length counts the packed bytes; the top bit marks them as compressed.
        return be32(quint32(packed.size()) | 0x80000000u) + packed;
    }
    }
    return {};
}

quint16 crc16X25(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0x8408) : quint16(crc >> 1);
    }
    // The final inversion turns the start value 0xFFFF into 0 for empty input.
    return quint16(~crc);
}

QString encipher(const QByteArray &plain, quint64 key, int flags)
{
    QByteArray data = (flags & 1) ? qCompress(plain) : plain;
    QByteArray integrity;
    if (flags & 2) {
        const quint16 c = crc16X25(data);
        integrity.append(char(c >> 8)).append(char(c & 0xFF));
    } else if (flags & 4) {
        integrity = QCryptographicHash::hash(data, QCryptographicHash::Sha1);
    }
    // The integrity value covers the data after compression, and both are enciphered behind the
    // random byte.
    QByteArray chain = QByteArray(1, char(QRandomGenerator::global()->bounded(256))) + integrity + data;
    char previous = 0;
    for (int i = 0; i < chain.size(); ++i) {
        // Each byte is mixed with the previous output byte, so the random first byte alters
        // everything after it.
        chain[i] = char(chain.at(i) ^ char(quint8(key >> (8 * (i % 8)))) ^ previous);
        previous = chain.at(i);
    }
    QByteArray out;
    out.append(char(3)).append(char(flags));
    out += chain;
    return QString::fromLatin1(out.toBase64());
}

bool takeFrame(QByteArray &buffer, QByteArray *payload, bool *legacy, bool *invalid)
{
    *invalid = false;
    if (buffer.size() < 4)
        return false;
    const quint32 l = readBe32(buffer);
    // A set compression bit also exceeds this limit.
    if (l == 0 || l > 0x1000000) {
        *invalid = true;
        return false;
    }
    // The application writes legacy JSON as L, L, bytes; binary payloads always raw.
    if (buffer.size() >= 8 && readBe32(buffer, 4) == l) {
        if (buffer.size() < qsizetype(8 + l))
            return false;
        *payload = buffer.mid(8, l);
        *legacy = true;
        buffer.remove(0, 8 + l);
        return true;
    }
    if (buffer.size() < qsizetype(4 + l))
        return false;
    *payload = buffer.mid(4, l);
    *legacy = false;
    buffer.remove(0, 4 + l);
    return true;
}

} // namespace SimWire
