/*
 * Decrypts each input under one fixed key, as raw bytes and as Latin-1 text, which keeps every
 * byte. Results are dropped: only a crash, hang or sanitizer report fails.
 */
#include "PairingCipher.h"

#include <QLoggingCategory>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
        return true;
    }();
    Q_UNUSED(quiet);
    PairingCipher cipher;
    cipher.setKey(0x0123456789ABCDEFull);
    const QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));
    cipher.decryptBytes(in);
    cipher.decryptText(QString::fromLatin1(in));
    return 0;
}
