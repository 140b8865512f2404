#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The device's side of the wire, written from the byte tables and independent of the
// application's codecs, so that a misreading on either side fails a test.
namespace SimWire {

enum class Framing { Raw, Legacy, LegacyMinus4, Compressed };

Framing framingFrom(const QString &name, bool *ok);
QString framingName(Framing framing);

QByteArray be32(quint32 v);
quint32 readBe32(const QByteArray &b, int offset = 0);

// Keys in ascending order, compact: what the device writes.
QByteArray json(const QJsonObject &object);
// One device frame carrying `payload` in the given framing.
QByteArray frame(const QByteArray &payload, Framing framing);

// CRC-16/X-25 (ISO 3309): the pairing cipher's integrity value and the legacy transfer checksum.
quint16 crc16X25(const QByteArray &bytes);

// SimpleCrypt version 3 with a random byte, the integrity value of the flags and optional compression.
QString encipher(const QByteArray &plain, quint64 key, int flags);

// One frame the application sent, cut from `buffer`. Returns false while incomplete.
// `legacy` says whether the frame carried an inner length word.
bool takeFrame(QByteArray &buffer, QByteArray *payload, bool *legacy, bool *invalid);

} // namespace SimWire
