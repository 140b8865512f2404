/*
 * Turns a Base64 cipher text back into plain text with a 64-bit key. setKey() must come before
 * decryption, which undoes the byte chaining, drops the leading random byte, verifies the checksum
 * or hash the flags announce, and finally inflates. Results are empty on failure, with lastError()
 * giving the reason for a missing key, an unknown version or a failed integrity check.
 */
#include "PairingCipher.h"

#include "BoundedInflate.h"
#include "Checksums.h"

#include "LogCategories.h"
#include <QCryptographicHash>
#include <QDebug>

void PairingCipher::setKey(quint64 key)
{
    m_key = key;
    m_keyBytes.clear();
    m_keyBytes.resize(8);
    // The lowest byte comes first: 0x0102030405060708 is stored as 08 07 ... 01.
    for (int i = 0; i < 8; ++i)
        m_keyBytes[i] = char(quint8(key >> (8 * i)));
}

QString PairingCipher::decryptText(const QString &text)
{
    const QByteArray cipher = QByteArray::fromBase64(text.toLatin1());
    return QString::fromUtf8(decryptBytes(cipher));
}

QByteArray PairingCipher::decryptBytes(const QByteArray &cipher)
{
    if (m_keyBytes.isEmpty()) {
        qCWarning(lcBt) << "No key set.";
        m_lastError = ErrorNoKeySet;
        return {};
    }
    if (cipher.size() < 3)
        return {};
    if (quint8(cipher.at(0)) != 3) {
        m_lastError = ErrorUnknownVersion;
        qCWarning(lcBt) << "Invalid version or not a cyphertext.";
        return {};
    }
    const quint8 flags = quint8(cipher.at(1));
    QByteArray chain = cipher.mid(2);
    // Each byte is XORed with the cipher byte before it, not with the decrypted one, so c is saved
    // before being overwritten. With key bytes 10 20, the cipher bytes 50 33 become 40 43
    // (hexadecimal).
    char previous = 0;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        const char c = chain.at(i);
        chain[i] = char(c ^ previous ^ m_keyBytes.at(i % 8));
        previous = c;
    }
    chain.remove(0, 1); // random byte

    if (flags & FlagProtectionChecksum) {
        if (chain.size() < 2) {
            m_lastError = ErrorIntegrityFailed;
            return {};
        }
        // Stored high byte first. If both protection flags are set, only this checksum is
        // examined.
        const quint16 stored = quint16((quint8(chain.at(0)) << 8) | quint8(chain.at(1)));
        chain.remove(0, 2);
        if (stored != Checksums::crc16X25(chain)) {
            m_lastError = ErrorIntegrityFailed;
            return {};
        }
    } else if (flags & FlagProtectionHash) {
        if (chain.size() < 20) {
            m_lastError = ErrorIntegrityFailed;
            return {};
        }
        const QByteArray stored = chain.left(20);
        chain.remove(0, 20);
        if (stored != QCryptographicHash::hash(chain, QCryptographicHash::Sha1)) {
            m_lastError = ErrorIntegrityFailed;
            return {};
        }
    }

    // Inflating comes last because the checksum or hash covers the data still compressed.
    if (flags & FlagCompression) {
        // The peer's declared size is not trusted (bounded inflate); a corrupt stream gives "".
        chain = BoundedInflate::uncompress(chain);
    }
    m_lastError = ErrorNoError;
    return chain;
}

// "0x1F" and "31" both give 31; a number beyond 64 bits fails and gives 0.
quint64 PairingCipher::parseKey(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    bool parsed = false;
    quint64 value = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toULongLong(&parsed, 16);
    else
        value = t.toULongLong(&parsed, 10);
    if (ok)
        *ok = parsed && !t.isEmpty();
    return parsed ? value : 0;
}
