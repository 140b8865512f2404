/*
 * Scrambles text fields to hex and back by XOR with the SHA-256 digest of a passphrase. Both
 * directions run through xorWithKeyDigest(), since applying the same XOR twice restores the bytes.
 * The digest is cached per thread, so threads share no state here and need no lock.
 */
#include "FieldCipher.h"

#include "PatientFields.h"
#include "SiteConfig.h"

#include <QCryptographicHash>

namespace {

// The digest of the last key text of this thread: a database read deciphers many fields.
QByteArray keyDigest(const QString &keyText)
{
    thread_local QString lastKey;
    thread_local QByteArray lastDigest;
    // The emptiness test forces the hash on a thread's first call, when an empty key would already
    // equal lastKey.
    if (lastDigest.isEmpty() || keyText != lastKey) {
        lastDigest = QCryptographicHash::hash(keyText.toUtf8(), QCryptographicHash::Sha256);
        lastKey = keyText;
    }
    return lastDigest;
}

bool isHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Whether ^[0-9A-Fa-f]+$ matches: "$" also stands before a final line feed.
bool hexText(const QString &text)
{
    qsizetype end = text.size();
    if (end > 1 && text.at(end - 1) == QLatin1Char('\n') && isHex(text.at(end - 2)))
        --end;
    if (end == 0)
        return false;
    for (qsizetype i = 0; i < end; ++i) {
        if (!isHex(text.at(i)))
            return false;
    }
    return true;
}

} // namespace

QByteArray FieldCipher::xorWithKeyDigest(const QByteArray &data, const QString &keyText, qint64 offset)
{
    const QByteArray digest = keyDigest(keyText);
    QByteArray out(data.size(), '\0');
    // The offset lets a caller process data in pieces: a piece starting at byte 40 begins with
    // digest byte 8. It must not be negative, or the index would be too.
    for (qsizetype i = 0; i < data.size(); ++i)
        out[i] = static_cast<char>(data[i] ^ digest[static_cast<qsizetype>((offset + i) % 32)]);
    return out;
}

QString FieldCipher::encryptField(const QString &text, const QString &passphrase)
{
    return QString::fromLatin1(xorWithKeyDigest(text.toUtf8(), passphrase, 0).toHex());
}

QString FieldCipher::decryptField(const QString &text, const QString &passphrase)
{
    // QByteArray::fromHex skips characters that are not hex, so plain text has to be turned away
    // first: "Miller" has an even length but fails the hex test.
    if (text.isEmpty() || text.size() % 2 != 0 || !hexText(text))
        return text;
    return QString::fromUtf8(xorWithKeyDigest(QByteArray::fromHex(text.toLatin1()), passphrase, 0));
}

const QStringList &FieldCipher::encryptedPatientFields()
{
    static const QStringList fields = PatientFields::encipheredColumns();
    return fields;
}

QString FieldCipher::passphrase()
{
    return SiteConfig::value(SiteConfig::FieldCipherPassphrase);
}
