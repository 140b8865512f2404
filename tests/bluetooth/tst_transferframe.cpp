/*
 * Checks the binary frame that carries one chunk of a file: a 46-byte fixed header, then path,
 * filename and payload with nothing between them. sample() and hundredBytes() supply the shared
 * header and payload; the frame tests build a frame from them, alter or cut it where needed, and
 * decode it. They hold the decoder to refusing damaged frames without touching its outputs, and
 * the texts to a limit counted in UTF-8 bytes. The JSON form and the progress figure are checked
 * separately from the byte layout.
 */
#include "Checksums.h"
#include "TransferFrame.h"

#include <QJsonArray>
#include <QtTest>

namespace {

TransferFrameHeader sample(const QString &path = {}, const QString &name = "log.txt")
{
    TransferFrameHeader h;
    // Eight different bytes, so a swapped byte order or a lost half shows up. The value is also
    // above 2^53, which catches a detour through double.
    h.messageId = 0x1122334455667788LL;
    h.chunkIndex = 0;
    h.totalChunks = 3;
    h.totalBytes = 20000;
    // Matches one full chunk: 20000 bytes in chunks of 8192 need 3, and after the first 8192 are
    // sent.
    h.sentBytes = 8192;
    h.path = path;
    h.filename = name;
    h.more = true;
    return h;
}

QByteArray hundredBytes()
{
    QByteArray b;
    // The product wraps at 256 (i = 37 gives 259, stored as 3), yet all 100 bytes differ because 7
    // shares no factor with 256. A shifted or missing byte therefore changes the comparison, and
    // the leading zero byte catches handling as a C string.
    for (int i = 0; i < 100; ++i)
        b.append(char(i * 7));
    return b;
}

} // namespace

class TestTransferFrame : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void textLimits_data();
    void textLimits();
    void roundTrip();
    void decodeRejects_data();
    void decodeRejects();
    void crcRules();
    void toJson();
    void progressPercent_data();
    void progressPercent();
    void everyTruncation();
};

void TestTransferFrame::layout()
{
    const QByteArray frame = TransferFrame::buildTransferFrame(sample(), hundredBytes());
    // 46 header bytes + 0 for the empty path + 7 for log.txt + 100 of payload = 153.
    QCOMPARE(frame.size(), 153);
    QCOMPARE(frame.left(6), QByteArray("ZVTF\x01\x01", 6));
    QCOMPARE(TransferFrame::peekTransferFrameMessageId(frame), 0x1122334455667788LL);
    // Bytes 38 to 45 are path length (0), name length (7) and payload crc, all little-endian. The
    // explicit size of 4 is needed because the literal contains zero bytes.
    QCOMPARE(
        frame.mid(38, 8), QByteArray("\0\0\x07\0", 4) + [] {
            QByteArray crc(4, '\0');
            qToLittleEndian<quint32>(crc32(hundredBytes()), crc.data());
            return crc;
        }());
    QCOMPARE(frame.mid(46, 7), QByteArray("log.txt"));
    // 13 bytes are too few to hold the id, so peeking must give -1 and not read past the end.
    QCOMPARE(TransferFrame::peekTransferFrameMessageId(frame.left(13)), -1);
}

void TestTransferFrame::textLimits_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("encoded");
    QTest::newRow("512") << QString(512, 'p') << true;
    QTest::newRow("513") << QString(513, 'p') << false;
    // 256 two-byte characters are 512 UTF-8 bytes; one more ASCII byte overflows.
    QTest::newRow("512 utf-8") << QString(256, QChar(0x00E9)) << true;
    QTest::newRow("513 utf-8") << QString(256, QChar(0x00E9)) + "x" << false;
}

void TestTransferFrame::textLimits()
{
    QFETCH(QString, path);
    QFETCH(bool, encoded);
    // An empty result is how both functions refuse a header. The same string is tried as path and
    // then as filename, so the limit of 512 holds for each of them.
    QCOMPARE(!TransferFrame::encodeTransferFrame(sample(path), "x").isEmpty(), encoded);
    QCOMPARE(!TransferFrame::buildTransferFrame(sample("", path), "x").isEmpty(), encoded);
}

void TestTransferFrame::roundTrip()
{
    // The path has 9 characters but 11 UTF-8 bytes, so a length counted in characters would put
    // the filename and payload in the wrong place.
    const TransferFrameHeader in = sample(QString::fromUtf8("/logs/\xC3\xA9t\xC3\xA9"), "a.bin");
    const QByteArray frame = TransferFrame::buildTransferFrame(in, hundredBytes());
    TransferFrameHeader out;
    QByteArray payload;
    QVERIFY(TransferFrame::decodeTransferFrame(frame, &out, &payload));
    QCOMPARE(payload, hundredBytes());
    QCOMPARE(out.messageId, in.messageId);
    QCOMPARE(out.chunkIndex, in.chunkIndex);
    QCOMPARE(out.totalChunks, in.totalChunks);
    QCOMPARE(out.totalBytes, in.totalBytes);
    QCOMPARE(out.sentBytes, in.sentBytes);
    QCOMPARE(out.path, in.path);
    QCOMPARE(out.filename, in.filename);
    QCOMPARE(out.more, true);
    QCOMPARE(out.crc, crc32(hundredBytes()));

    // A leading byte-order mark is part of the name, not dropped.
    const TransferFrameHeader bom = sample(QString(), QString::fromUtf8("\xEF\xBB\xBFlog.txt"));
    QVERIFY(TransferFrame::decodeTransferFrame(TransferFrame::buildTransferFrame(bom, hundredBytes()), &out, &payload));
    QCOMPARE(out.filename, bom.filename);
}

void TestTransferFrame::decodeRejects_data()
{
    QTest::addColumn<QByteArray>("frame");
    const QByteArray good = TransferFrame::buildTransferFrame(sample(), hundredBytes());
    QByteArray v2 = good;
    v2[4] = 2;
    QByteArray path600 = good;
    // 600 is 0x0258, stored low byte first as 58 02. The 600 bytes appended below make the frame
    // long enough for the declared path, so it is not simply too short.
    path600[38] = char(600 & 0xFF);
    path600[39] = char(600 >> 8);
    path600 += QByteArray(600, 'x');
    QByteArray longName = good;
    longName[40] = 0;
    longName[41] = 0x10; // 4096 declared, far beyond the frame
    QTest::newRow("version 2") << v2;
    QTest::newRow("pathLen 600") << path600;
    QTest::newRow("name beyond frame") << longName;
    QTest::newRow("tag") << QByteArray("ZVTX") + good.mid(4);
    // One byte less than the fixed header.
    QTest::newRow("header only part") << good.left(45);

    // Malformed UTF-8 in the texts: a lenient decode would name another file than the one sent.
    const auto withTexts = [](const QByteArray &path, const QByteArray &name) {
        // Malformed bytes cannot be passed through a QString, so the frame is built with ASCII
        // placeholders of the same byte count and the texts are overwritten afterwards. Both
        // lengths stay right, and so does the crc, which covers only the payload; the bad text is
        // the one thing left to refuse.
        const QByteArray frame = TransferFrame::buildTransferFrame(
            sample(QString(path.size(), QLatin1Char('p')), QString(name.size(), QLatin1Char('n'))), hundredBytes());
        QByteArray patched = frame;
        patched.replace(TransferFrame::fixedSize, path.size() + name.size(), path + name);
        return patched;
    };
    QTest::newRow("path: lone continuation byte") << withTexts("\x80/logs", "a.bin");
    QTest::newRow("path: truncated sequence") << withTexts("/logs/\xC3", "a.bin");
    // C0 AF is a two-byte spelling of the slash (2F), which UTF-8 forbids. Accepting it would let
    // a path separator past a check on the raw bytes.
    QTest::newRow("path: overlong slash") << withTexts("\xC0\xAF..", "a.bin");
    // ED A0 80 would be U+D800, half of a surrogate pair, which is not allowed in UTF-8.
    QTest::newRow("name: surrogate") << withTexts("/logs", "\xED\xA0\x80.bin");
    QTest::newRow("name: 0xFF") << withTexts("", "\xFFog.txt");
}

void TestTransferFrame::decodeRejects()
{
    QFETCH(QByteArray, frame);
    TransferFrameHeader out;
    // Marker values: a refused frame must leave both outputs as they were, with no half-filled
    // header. The last check also requires that null outputs can be passed.
    out.filename = "untouched";
    QByteArray payload = "untouched";
    QVERIFY(!TransferFrame::decodeTransferFrame(frame, &out, &payload));
    QCOMPARE(out.filename, QStringLiteral("untouched"));
    QCOMPARE(payload, QByteArray("untouched"));
    QVERIFY(!TransferFrame::decodeTransferFrame(frame, nullptr, nullptr));
}

void TestTransferFrame::crcRules()
{
    TransferFrameHeader h = sample();
    // With no payload the frame must decode even though the header was given an arbitrary crc, and
    // the old payload must be cleared.
    h.crc = 0xDEADBEEF;
    TransferFrameHeader out;
    QByteArray payload = "stale";
    QVERIFY(TransferFrame::decodeTransferFrame(TransferFrame::encodeTransferFrame(h, {}), &out, &payload));
    QVERIFY(payload.isEmpty());

    QByteArray frame = TransferFrame::buildTransferFrame(sample(), hundredBytes());
    // The payload starts at 46 + 7 = 53, so this flips a single bit in its byte 47 and leaves the
    // header and name intact.
    frame[100] = char(frame.at(100) ^ 0x08);
    QVERIFY(!TransferFrame::decodeTransferFrame(frame, &out, &payload));
}

void TestTransferFrame::toJson()
{
    const QByteArray frame = TransferFrame::buildTransferFrame(sample("/var", "log.txt"), hundredBytes());
    TransferFrameHeader h;
    QByteArray payload;
    QVERIFY(TransferFrame::decodeTransferFrame(frame, &h, &payload));
    const QJsonObject o = TransferFrame::transferFrameToJson(h, payload);
    QCOMPARE(o.value("response").toString(), QStringLiteral("fileTransfer"));
    QCOMPARE(o.value("messageId").toInteger(), 0x1122334455667788LL);
    const QJsonObject p = o.value("payload").toObject();
    // Chunks count from 0 in the frame but from 1 in the JSON, so index 0 becomes 1.
    QCOMPARE(p.value("transferChunkIndex").toInt(), 1);
    QCOMPARE(p.value("transferTotalChunks").toInt(), 3);
    QCOMPARE(p.value("transferSentBytes").toInteger(), 8192);
    QCOMPARE(p.value("transferTotalBytes").toInteger(), 20000);
    // 8192 * 100 / 20000 is 40.96, cut down to 40.
    QCOMPARE(p.value("transferProgressPercent").toInt(), 40);
    QCOMPARE(p.value("eof").toBool(), false);
    const QJsonObject file = p.value("files").toArray().at(0).toObject();
    QCOMPARE(file.value("path").toString(), QStringLiteral("/var"));
    QCOMPARE(file.value("filename").toString(), QStringLiteral("log.txt"));
    QCOMPARE(file.value("_zvtf").toBool(), true);
    QCOMPARE(QByteArray::fromBase64(file.value("content").toString().toLatin1()), hundredBytes());
    // eof is the reverse of more, so clearing more must turn it true, even with an empty payload.
    h.more = false;
    QCOMPARE(TransferFrame::transferFrameToJson(h, {}).value("payload").toObject().value("eof").toBool(), true);
}

void TestTransferFrame::progressPercent_data()
{
    QTest::addColumn<qint64>("sent");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent");
    QTest::newRow("40") << qint64(8192) << qint64(20000) << 40;
    QTest::newRow("total 0") << qint64(5) << qint64(0) << 100;
    QTest::newRow("done") << qint64(20000) << qint64(20000) << 100;
    // Rounds down, so 100 is not shown while a byte is still to come.
    QTest::newRow("99.99") << qint64(19999) << qint64(20000) << 99;
    // Multiplying this value by 100 would overflow 64 bits, so the result has to be reached
    // another way.
    QTest::newRow("sent far above") << std::numeric_limits<qint64>::max() << qint64(1) << 100;
    // This row and the next agree with reading the numbers as unsigned: -1 is then the largest
    // value, far above a total of 100, or a total beside which 50 is nothing.
    QTest::newRow("sent negative") << qint64(-1) << qint64(100) << 100;
    QTest::newRow("total negative") << qint64(50) << qint64(-1) << 0;
}

void TestTransferFrame::progressPercent()
{
    QFETCH(qint64, sent);
    QFETCH(qint64, total);
    QFETCH(int, percent);
    QCOMPARE(TransferFrame::transferProgressPercent(sent, total), percent);
}

void TestTransferFrame::everyTruncation()
{
    // The whole frame is 46 + 2 + 4 + 100 = 152 bytes. A cut at 52 leaves a complete header and
    // texts with no payload, which may decode because an empty payload is accepted whatever its
    // crc; that is the one length exempted below.
    const QByteArray frame = TransferFrame::buildTransferFrame(sample("/p", "name"), hundredBytes());
    for (int n = 0; n < frame.size(); ++n) {
        TransferFrameHeader h;
        QByteArray payload;
        // Up to the end of the name a cut is a short header; after it the crc no longer matches.
        QVERIFY2(!TransferFrame::decodeTransferFrame(frame.left(n), &h, &payload) || n == 46 + 2 + 4,
                 qPrintable(QString::number(n)));
    }
}

QTEST_GUILESS_MAIN(TestTransferFrame)
#include "tst_transferframe.moc"
