#include "FieldCipher.h"

#include <QCryptographicHash>
#include <QtTest>

class TstFieldCipher : public QObject
{
    Q_OBJECT

private slots:
    void xorUsesDigestAtOffset()
    {
        const QString key = QStringLiteral("some key");
        const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
        const QByteArray zeros(3, '\0');
        // Offset 31: the first byte meets digest byte 31, the next ones wrap to 0 and 1.
        const QByteArray out = FieldCipher::xorWithKeyDigest(zeros, key, 31);
        QCOMPARE(out.size(), 3);
        QCOMPARE(out.at(0), digest.at(31));
        QCOMPARE(out.at(1), digest.at(0));
        QCOMPARE(out.at(2), digest.at(1));
        const QByteArray data("support file bytes, longer than one digest of 32 bytes");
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
        QTest::newRow("odd length") << QStringLiteral("00001");
        QTest::newRow("even, not hex") << QStringLiteral("John");
        QTest::newRow("hex with a space") << QStringLiteral("ab cd");
    }
    void decryptLeavesNonHexAlone()
    {
        QFETCH(QString, text);
        QCOMPARE(FieldCipher::decryptField(text, QStringLiteral("p")), text);
    }

    void upperCaseHexStillDeciphers()
    {
        const QString e = FieldCipher::encryptField(QStringLiteral("Ann"), QStringLiteral("p"));
        QCOMPARE(FieldCipher::decryptField(e.toUpper(), QStringLiteral("p")), QStringLiteral("Ann"));
    }

    void passphraseComesFromTheSite()
    {
        QCOMPARE(FieldCipher::passphrase(), QStringLiteral("Test-Only.Passphrase1"));
        QCOMPARE(FieldCipher::encryptedPatientFields().size(), 14);
        QCOMPARE(FieldCipher::encryptedPatientFields().first(), QStringLiteral("study_ID"));
        QCOMPARE(FieldCipher::encryptedPatientFields().last(), QStringLiteral("additional_comments"));
    }
};

QTEST_GUILESS_MAIN(TstFieldCipher)
#include "tst_fieldcipher.moc"
