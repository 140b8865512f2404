/*
 * Checks the decryption of pairing texts, the parsing of their 64-bit key and the size-limited
 * inflate. Fixed texts cover the flag combinations and the ways a text can fail, and one test
 * builds its cipher bytes by hand to pin down the order of the key bytes. The inflate tests use
 * qCompress() output, whole or damaged. A refused input gives an empty result, and a separate
 * error code or flag tells why or whether it failed.
 */
#include "BoundedInflate.h"
#include "PairingCipher.h"

#include <QtTest>

namespace {
// Test value only; installations configure their own key.
constexpr quint64 kTestKey = 0x0123456789ABCDEFull;
} // namespace

class TestPairingCipher : public QObject
{
    Q_OBJECT
private slots:
    void decrypts_data();
    void decrypts();
    void failures_data();
    void failures();
    void keyBytesLeastSignificantFirst();
    void parseKey_data();
    void parseKey();
    void inflateRoundTrip();
    void inflateRejectsBadInput_data();
    void inflateRejectsBadInput();
};

// The same plain text under the same key, once for each combination of flags, so a failing row
// points at the step its flags switch on.
void TestPairingCipher::decrypts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("flags 0") << "AwC1It97bEgCcbMx0Q==";
    QTest::newRow("flags 2 checksum") << "AwK13ItYaQFSMrQLjUtn";
    QTest::newRow("flags 4 sha1") << "AwS1WYgnzTeM1dmvGTcAf0udWOHzBVVKPxOMIOIZU1kx";
    QTest::newRow("flags 3 compressed") << "AwO1clPavfjRqNudPGYsIc7j3ua6NVIFsbMN";
}

void TestPairingCipher::decrypts()
{
    QFETCH(QString, text);
    PairingCipher cipher;
    cipher.setKey(kTestKey);
    QCOMPARE(cipher.decryptText(text), QStringLiteral("ZV-pair-OK"));
    QCOMPARE(cipher.lastError(), PairingCipher::ErrorNoError);
}

// An empty result alone does not tell a failure: the two-byte text also gives one, with
// ErrorNoError and no warning. Callers have to look at lastError().
void TestPairingCipher::failures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("warning");
    // The good checksum text with only its last letter changed, from n to m.
    QTest::newRow("bit flipped") << "AwK13ItYaQFSMrQLjUtm" << true << int(PairingCipher::ErrorIntegrityFailed) << "";
    QTest::newRow("version 2") << "AgK13ItYaQFSMrQLjUtn" << true << int(PairingCipher::ErrorUnknownVersion)
                               << "Invalid version or not a cyphertext.";
    QTest::newRow("two bytes") << "AwI=" << true << int(PairingCipher::ErrorNoError) << "";
    QTest::newRow("no key") << "AwK13ItYaQFSMrQLjUtn" << false << int(PairingCipher::ErrorNoKeySet) << "No key set.";
    QTest::newRow("sha1 short") << "AwS1WYgn" << true << int(PairingCipher::ErrorIntegrityFailed) << "";
    QTest::newRow("checksum short") << "AwK1" << true << int(PairingCipher::ErrorIntegrityFailed) << "";
}

void TestPairingCipher::failures()
{
    QFETCH(QString, text);
    QFETCH(bool, withKey);
    QFETCH(int, error);
    QFETCH(QString, warning);
    PairingCipher cipher;
    if (withKey)
        cipher.setKey(kTestKey);
    // Rows with a warning fail if it does not come, and rows without one fail on any warning at
    // all.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, warning.toLatin1().constData());
    else
        QTest::failOnWarning(QRegularExpression(".*"));
    QCOMPARE(cipher.decryptText(text), QString());
    QCOMPARE(int(cipher.lastError()), error);
}

void TestPairingCipher::keyBytesLeastSignificantFirst()
{
    // Flags 0, random byte 0, data "ABCDEFGHIJ": the chain XORs the previous cipher byte and key byte i mod 8.
    const QByteArray plain = QByteArray(1, '\0') + "ABCDEFGHI";
    QByteArray chain;
    char previous = 0;
    for (int i = 0; i < plain.size(); ++i) {
        // Byte 0 is the lowest eight bits of the key, 0xEF here, then 0xCD. The first cipher byte
        // is 0 ^ 0 ^ 0xEF = 0xEF, and the A after it becomes 0x41 ^ 0xEF ^ 0xCD = 0x63. With ten
        // bytes the index passes 7, so bytes 8 and 9 use 0xEF and 0xCD again.
        const char keyByte = char(quint8(kTestKey >> (8 * (i % 8))));
        const char c = char(plain.at(i) ^ previous ^ keyByte);
        chain.append(c);
        previous = c;
    }
    PairingCipher cipher;
    cipher.setKey(kTestKey);
    // The header is version 3 and flags 0. Its length is given because a plain string would end at
    // the zero byte. The leading filler byte of the data is not part of the result.
    QCOMPARE(cipher.decryptBytes(QByteArray("\x03\x00", 2) + chain), QByteArray("ABCDEFGHI"));
}

// The hex and the decimal text are the same number. The long one has 17 hex digits, more than 64
// bits hold, and is refused and not cut. A refused text gives key 0.
void TestPairingCipher::parseKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("key");
    QTest::newRow("hex") << "0x0123456789ABCDEF" << true << quint64(kTestKey);
    QTest::newRow("decimal") << "81985529216486895" << true << quint64(kTestKey);
    QTest::newRow("words") << "zv-dev-pairing-key" << false << quint64(0);
    QTest::newRow("empty") << "" << false << quint64(0);
    QTest::newRow("too long") << "0x10123456789ABCDEF" << false << quint64(0);
}

void TestPairingCipher::parseKey()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint64, key);
    // Starts as the opposite of the expected value, so the check fails if parseKey() leaves it
    // alone.
    bool parsed = !ok;
    QCOMPARE(PairingCipher::parseKey(text, &parsed), key);
    QCOMPARE(parsed, ok);
}

void TestPairingCipher::inflateRoundTrip()
{
    QByteArray data;
    // A period of 251 does not line up with buffer sizes that are powers of two, so a block that
    // is lost, repeated or misplaced changes the data.
    for (int i = 0; i < 200000; ++i)
        data.append(char(i % 251));
    bool ok = false;
    QCOMPARE(BoundedInflate::uncompress(qCompress(data), &ok), data);
    QVERIFY(ok);
    // One byte over the limit fails as a whole. No shortened output is handed back.
    QCOMPARE(BoundedInflate::uncompress(qCompress(data), &ok, data.size() - 1), QByteArray());
    QVERIFY(!ok);
}

// qCompress() puts the uncompressed size in four big-endian bytes before the zlib stream. Some
// rows falsify that size and others damage the stream, so neither can be relied on alone.
void TestPairingCipher::inflateRejectsBadInput_data()
{
    QTest::addColumn<QByteArray>("input");
    const QByteArray good = qCompress(QByteArray(5000, 'a'));
    QByteArray declaredHuge = good;
    declaredHuge[0] = char(0xFF);
    declaredHuge[1] = char(0xFF);
    declaredHuge[2] = char(0xFF);
    declaredHuge[3] = char(0xFF);
    // The true size hidden behind a small declared one: 17 MiB of zeros.
    QByteArray zeros = qCompress(QByteArray(17 * 1024 * 1024, '\0'), 9);
    zeros[0] = 0;
    zeros[1] = 0;
    zeros[2] = 0;
    zeros[3] = 16;
    // Index 8 lies behind the four size bytes and the two-byte zlib header, so the damage is in
    // the deflate data itself.
    QByteArray corrupt = good;
    corrupt[8] = char(corrupt.at(8) ^ 0x55);
    QTest::newRow("declared FFFFFFFF") << declaredHuge;
    QTest::newRow("17 MiB of zeros") << zeros;
    QTest::newRow("corrupt") << corrupt;
    // The last four bytes of a zlib stream are its checksum. Cutting three leaves all the data but
    // not the proof that it is right, and this must fail as well.
    QTest::newRow("truncated") << good.left(good.size() - 3);
    QTest::newRow("size only") << good.left(4);
    QTest::newRow("empty") << QByteArray();
}

void TestPairingCipher::inflateRejectsBadInput()
{
    QFETCH(QByteArray, input);
    // Starts as true so that the call has to clear it.
    bool ok = true;
    QCOMPARE(BoundedInflate::uncompress(input, &ok), QByteArray());
    QVERIFY(!ok);
}

QTEST_GUILESS_MAIN(TestPairingCipher)
#include "tst_pairingcipher.moc"
