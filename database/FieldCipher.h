#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The scrambling shared by the patient-field cipher, the support files and the recovery-code
// store: bytes XOR the SHA-256 digest of a passphrase, repeated.
class FieldCipher
{
public:
    // Output byte i = data[i] XOR digest[(offset + i) mod 32].
    static QByteArray xorWithKeyDigest(const QByteArray &data, const QString &keyText, qint64 offset = 0);

    // Lower-case hex of the scrambled UTF-8 bytes; deterministic, so equal texts compare equal.
    static QString encryptField(const QString &text, const QString &passphrase);
    // The inverse; text that is not even-length hex comes back unchanged (legacy plain values).
    static QString decryptField(const QString &text, const QString &passphrase);

    // The 14 patients columns stored enciphered (PatientFields says which), in the table's order.
    static const QStringList &encryptedPatientFields();

    // The installation's field-cipher passphrase (a site value).
    static QString passphrase();
};
