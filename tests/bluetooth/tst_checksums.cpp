/*
 * Compares the checksum functions with fixed check values and with Qt's own CRC, and the version
 * ordering with a table of pairs. Qt Test runs each private slot as a test of its own;
 * versionLess_data() fills the rows, and versionLess() is then called once per row.
 */
#include "Checksums.h"
#include "VersionCompare.h"

#include <QtTest>

class TestChecksums : public QObject
{
    Q_OBJECT
private slots:
    void crcVectors();
    void crc16AgreesWithQt();
    void versionLess_data();
    void versionLess();
};

void TestChecksums::crcVectors()
{
    QCOMPARE(Checksums::crc32("123456789"), 0xCBF43926u);
    QCOMPARE(crc32(QByteArray()), 0u);
    QCOMPARE(Checksums::crc16X25("123456789"), quint16(0x906E));
    QByteArray hundred;
    for (int i = 0; i < 100; ++i)
        hundred.append(char(i));
    QCOMPARE(Checksums::crc32(hundred), 0x58C932F5u);
}

void TestChecksums::crc16AgreesWithQt()
{
    // The buffer grows by one byte per pass, so each length from 1 to 300 is compared. The shifted
    // term keeps the pattern from repeating after 256 bytes.
    QByteArray bytes;
    for (int i = 0; i < 300; ++i) {
        bytes.append(char((i * 37) ^ (i >> 3)));
        QCOMPARE(Checksums::crc16X25(bytes), qChecksum(bytes, Qt::ChecksumIso3309));
    }
}

void TestChecksums::versionLess_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("less");
    const QString t = QStringLiteral("8.1.0");
    QTest::newRow("8.0.9") << "8.0.9" << t << true;
    // A missing third part must not place 8.1 below 8.1.0.
    QTest::newRow("8.1") << "8.1" << t << false;
    QTest::newRow("v8.1.0-beta") << "v8.1.0-beta" << t << false;
    QTest::newRow("8.0.12") << "8.0.12" << t << true;
    QTest::newRow("empty") << "" << t << true;
    QTest::newRow("8.1.0.5") << "8.1.0.5" << t << false;
    QTest::newRow("8.0 build 12") << "8.0 build 12" << t << true;
    QTest::newRow("8.0-beta1") << "8.0-beta1" << t << true;
    QTest::newRow("equal") << t << t << false;
    QTest::newRow("10.0.0 vs 9.9.9") << "10.0.0"
                                     << "9.9.9" << false;
    QTest::newRow("9.9.9 vs 10.0.0") << "9.9.9"
                                     << "10.0.0" << true;
    QTest::newRow("8.2.3-beta") << "8.2.3-beta" << t << false;
}

void TestChecksums::versionLess()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, less);
    // The leading :: is needed: inside the class the plain name finds the slot, which takes no
    // arguments.
    QCOMPARE(::versionLess(a, b), less);
}

QTEST_GUILESS_MAIN(TestChecksums)
#include "tst_checksums.moc"
