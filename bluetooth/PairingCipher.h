#pragma once

#include <QByteArray>
#include <QString>

// Deciphers the device's pairing message (SimpleCrypt format, version 3). Decipher only.
class PairingCipher
{
public:
    enum Error { ErrorNoError = 0, ErrorNoKeySet = 1, ErrorUnknownVersion = 2, ErrorIntegrityFailed = 3 };

    enum Flags { FlagCompression = 0x01, FlagProtectionChecksum = 0x02, FlagProtectionHash = 0x04 };

    void setKey(quint64 key);
    quint64 key() const { return m_key; }

    // Base64 of the cipher text (characters outside the alphabet skipped); "" on any failure.
    QString decryptText(const QString &text);
    QByteArray decryptBytes(const QByteArray &cipher);

    Error lastError() const { return m_lastError; }

    // Reads the configured key: hexadecimal with "0x", or decimal. ok false for anything else.
    static quint64 parseKey(const QString &text, bool *ok);

private:
    quint64 m_key = 0;
    QByteArray m_keyBytes;
    Error m_lastError = ErrorNoError;
};
