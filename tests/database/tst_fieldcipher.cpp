/*
 * Pins down the field cipher: a XOR with the SHA-256 digest of the key, written as lower-case hex.
 * The first test fixes the raw byte operation, the later ones the text layer above it, including
 * which stored texts decryptField deciphers and which it hands back unchanged. The last test
 * checks the configured passphrase and the list of enciphered patient fields.
 */
#include "FieldCipher.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtTest>

class TstFieldCipher : public QObject
{
    Q_OBJECT

private slots:
    void xorUsesDigestAtOffset()
    {
        const QString key = QStringLiteral("some key");
        const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
        // XOR with zero yields the key byte itself, so the output shows directly which digest
        // bytes were used.
        const QByteArray zeros(3, '\0');
        // Offset 31: the first byte meets digest byte 31, the next ones wrap to 0 and 1.
        const QByteArray out = FieldCipher::xorWithKeyDigest(zeros, key, 31);
        QCOMPARE(out.size(), 3);
        QCOMPARE(out.at(0), digest.at(31));
        QCOMPARE(out.at(1), digest.at(0));
        QCOMPARE(out.at(2), digest.at(1));
        const QByteArray data("support file bytes, longer than one digest of 32 bytes");
        // Applying the same key and offset twice restores the input. The 54 bytes starting at
        // digest byte 7 pass the end of the digest after 25 bytes.
        QCOMPARE(FieldCipher::xorWithKeyDigest(FieldCipher::xorWithKeyDigest(data, key, 7), key, 7), data);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QString();
        QTest::newRow("dash") << QStringLiteral("-");
        QTest::newRow("study id") << QStringLiteral("00001");
        QTest::newRow("hex-looking") << QStringLiteral("abcd");
        QTest::newRow("non-ascii") << QStringLiteral("Zoë Ångström 李");
        QTest::newRow("long") << QString(100, QLatin1Char('x'));
    }
    void roundTrip()
    {
        QFETCH(QString, plain);
        const QString pass = QStringLiteral("Test-Only.Passphrase1");
        const QString e = FieldCipher::encryptField(plain, pass);
        // Two hex digits for each UTF-8 byte, not for each character: "00001" becomes 10 digits,
        // and a single "ë" takes 4.
        QCOMPARE(e.size(), plain.toUtf8().size() * 2);
        QCOMPARE(e, e.toLower());
        QCOMPARE(FieldCipher::decryptField(e, pass), plain);
        QCOMPARE(FieldCipher::encryptField(plain, pass), e); // deterministic: usable as a key
    }

    void decryptLeavesNonHexAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("dash") << QStringLiteral("-");
        // Hex digits alone are not enough: five of them cannot be whole bytes, so the text is
        // returned as it is.
        QTest::newRow("odd length") << QStringLiteral("00001");
        QTest::newRow("even, not hex") << QStringLiteral("John");
        QTest::newRow("hex with a space") << QStringLiteral("ab cd");
    }
    void decryptLeavesNonHexAlone()
    {
        QFETCH(QString, text);
        QCOMPARE(FieldCipher::decryptField(text, QStringLiteral("p")), text);
    }

    // Which texts count as enciphered, as the pattern ^[0-9A-Fa-f]+$ of stored data has it
    // ("$" also before a final line feed), and a key change between calls.
    void decryptTakesTheHexOfThePattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("lower") << QStringLiteral("0a1b2c") << QStringLiteral("p");
        // The rows run in order with the keys p, q and p, so a digest wrongly kept from the
        // previous call would show as a mismatch.
        QTest::newRow("mixed case, other key") << QStringLiteral("0A1b2C") << QStringLiteral("q");
        // The line feed counts towards the length, which makes 4 here. fromHex skips it and turns
        // the three digits left into two bytes.
        QTest::newRow("final line feed") << QStringLiteral("abc\n") << QStringLiteral("p");
        QTest::newRow("one digit, line feed") << QStringLiteral("a\n") << QStringLiteral("p");
        // This row and those after it have even length too, so it is their content that keeps them
        // from being deciphered.
        QTest::newRow("two line feeds") << QStringLiteral("ab\n\n") << QStringLiteral("p");
        QTest::newRow("line feed first") << QStringLiteral("\nabc") << QStringLiteral("p");
        QTest::newRow("inner line feed") << QStringLiteral("a\nbc") << QStringLiteral("p");
        QTest::newRow("beyond f") << QStringLiteral("abcg") << QStringLiteral("p");
        QTest::newRow("full-width digits") << QStringLiteral("\uFF10\uFF11") << QStringLiteral("p");
    }
    void decryptTakesTheHexOfThePattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        const bool hex = QRegularExpression(QStringLiteral("^[0-9A-Fa-f]+$")).match(text).hasMatch();
        // The expected value is worked out from the pattern and the raw XOR, independently of
        // decryptField's own test for hex.
        const QString expected =
            hex ? QString::fromUtf8(FieldCipher::xorWithKeyDigest(QByteArray::fromHex(text.toLatin1()), key)) : text;
        QCOMPARE(FieldCipher::decryptField(text, key), expected);
    }

    void upperCaseHexStillDeciphers()
    {
        const QString e = FieldCipher::encryptField(QStringLiteral("Ann"), QStringLiteral("p"));
        QCOMPARE(FieldCipher::decryptField(e.toUpper(), QStringLiteral("p")), QStringLiteral("Ann"));
    }

    void passphraseComesFromTheSite()
    {
        QCOMPARE(FieldCipher::passphrase(), QStringLiteral("Test-Only.Passphrase1"));
        // The size and both ends of the list are compared; the names between them are not.
        QCOMPARE(FieldCipher::encryptedPatientFields().size(), 14);
        QCOMPARE(FieldCipher::encryptedPatientFields().first(), QStringLiteral("study_ID"));
        QCOMPARE(FieldCipher::encryptedPatientFields().last(), QStringLiteral("additional_comments"));
    }
};

QTEST_GUILESS_MAIN(TstFieldCipher)
#include "tst_fieldcipher.moc"
