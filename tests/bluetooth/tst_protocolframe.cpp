/*
 * Checks how messages are framed for the wire and how a reader takes them apart again. A raw frame
 * is a 32-bit big-endian length and the payload, while a legacy frame has a second length word
 * inside. Most tests build a stream and pass it through feed(), which plays the part of the
 * connection: it hands over bytes, calls next() until the reader needs more, and collects the
 * events in a Run. The reader works out the mode from the first acceptable payload and then stays
 * locked to it, so the order of frames and the reuse of a reader matter.
 */
#include "ProtocolFrame.h"
#include "ProtocolFrameReader.h"
#include "ProtocolMessage.h"

#include <QtTest>

using Event = ProtocolFrameReader::Event;

namespace {

QByteArray be32(quint32 v)
{
    return ProtocolFrame::lengthWord(v);
}

// The fixed text takes 36 bytes and the closing brace one more, so json(40) gets three fill
// letters. The shortest result is 37 bytes, which is also what json(30) returns. The "response"
// member is needed for an unlocked reader to accept it as a first payload.
QByteArray json(int size)
{
    // A JSON response of exactly `size` bytes.
    QByteArray j = R"({"response":"shadowAvailable","x":"")";
    const int fill = size - int(j.size()) - 1;
    // Inserted before the last character, the closing quote, so the fill becomes the value of x.
    j.insert(j.size() - 1, QByteArray(qMax(0, fill), 'a'));
    j += "}";
    return j;
}

struct Run
{
    QList<QByteArray> payloads;
    int dropped = 0;
    int invalid = 0;
    QList<quint32> lengths;
    QList<bool> compressedFlags;
    // Counts the payloads that came with modeChanged set.
    int modeNotices = 0;
};

// Feeds `stream` in chunks of `chunk` bytes (0: whole) and collects what the reader reports.
Run feed(ProtocolFrameReader &reader, const QByteArray &stream, int chunk = 0, bool discard = false)
{
    Run run;
    BufferByteSource source;
    qsizetype pos = 0;
    // The body runs once even for an empty stream, so the reader is also asked when there is
    // nothing to read.
    do {
        const qsizetype n = chunk > 0 ? qMin<qsizetype>(chunk, stream.size() - pos) : stream.size() - pos;
        source.append(stream.mid(pos, n));
        pos += n;
        // One chunk can hold several frames, and a length word is reported before its payload is
        // read. The loop therefore goes on until the reader waits for bytes, or the rest of the
        // chunk would lie unread.
        for (bool waiting = false; !waiting;) {
            const Event ev = reader.next(source);
            switch (ev.type) {
            case Event::NeedLengthWord:
            case Event::WaitingPrefix:
            case Event::WaitingPayload:
                waiting = true;
                break;
            case Event::NewLengthWord:
                run.lengths << ev.blockSize;
                run.compressedFlags << reader.compressedFrame();
                break;
            case Event::InvalidLength:
                ++run.invalid;
                // With a source, reset() also throws away the bytes still buffered there. With
                // nullptr it clears only the state of the reader.
                reader.reset(discard ? &source : nullptr);
                // Nothing tells where the next frame starts after a bad length, so reading stops
                // until the next chunk, or for good if there is none.
                waiting = true;
                break;
            case Event::FrameDropped:
                ++run.dropped;
                break;
            case Event::Payload:
                run.payloads << ev.payload;
                run.modeNotices += ev.modeChanged ? 1 : 0;
                if (discard)
                    reader.reset(&source);
                break;
            }
        }
    } while (pos < stream.size());
    return run;
}

} // namespace

class TestProtocolFrame : public QObject
{
    Q_OBJECT
private slots:
    void writer();
    void lengthWords_data();
    void lengthWords();
    void legacyInnerLength_data();
    void legacyInnerLength();
    void sniffing();
    void wholeOrByteByByte_data();
    void wholeOrByteByByte();
    void compressedFrames();
    void lockingAndReset();
    void randomBytesNeverCrash();
};

// The expected bytes fix the format. Lengths are passed to QByteArray explicitly because the words
// begin with zero bytes, which would end a plain string. The JSON for ping and pong has to be
// compact: 0x13 is 19 bytes and 0x12 is 18.
void TestProtocolFrame::writer()
{
    const QByteArray pong = R"({"response":"pong"})";
    QCOMPARE(ProtocolFrame::frameJson(pong, ProtocolFrame::NewRawFrame), QByteArray("\0\0\0\x13", 4) + pong);
    const QByteArray forty(40, 'a');
    const QByteArray legacy = ProtocolFrame::frameJson(forty, ProtocolFrame::LegacyQDataStreamFrame);
    // 4 + 4 + 40 bytes. Both words say 40, so the outer one does not count the inner word, and a
    // reader has to take four bytes more than it announces.
    QCOMPARE(legacy.size(), 48);
    QCOMPARE(legacy.left(8), QByteArray("\0\0\0\x28\0\0\0\x28", 8));
    QCOMPARE(ProtocolFrame::frameBinary("ZVTF1234"), QByteArray("\0\0\0\x08ZVTF1234", 12));
    QCOMPARE(ProtocolFrame::frameRequest(QJsonObject{{"request", "ping"}}, ProtocolFrame::NewRawFrame),
             QByteArray("\0\0\0\x12{\"request\":\"ping\"}", 22));
}

// The top bit marks compression and is not part of the length, so 80000010 means 16 compressed
// bytes. The largest length allowed is 0x01000000, 16 MiB, and one more is refused. Zero is
// refused with or without the bit, and a refused word leaves length and flag cleared.
void TestProtocolFrame::lengthWords_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("length");
    QTest::addColumn<bool>("compressed");
    QTest::newRow("0") << QByteArray("\0\0\0\0", 4) << false << 0u << false;
    QTest::newRow("01000001") << QByteArray("\x01\0\0\x01", 4) << false << 0u << false;
    QTest::newRow("01000000") << QByteArray("\x01\0\0\0", 4) << true << 0x1000000u << false;
    QTest::newRow("80000010") << QByteArray("\x80\0\0\x10", 4) << true << 16u << true;
    QTest::newRow("compressed 0") << QByteArray("\x80\0\0\0", 4) << false << 0u << false;
}

void TestProtocolFrame::lengthWords()
{
    QFETCH(QByteArray, word);
    QFETCH(bool, valid);
    QFETCH(quint32, length);
    QFETCH(bool, compressed);
    ProtocolFrameReader reader;
    // Three bytes are fewer than an inner length word and fewer than the shortest valid length
    // here, so the second call has to wait.
    BufferByteSource source(word + QByteArray(3, 'z'));
    const Event ev = reader.next(source);
    QCOMPARE(ev.type, valid ? Event::NewLengthWord : Event::InvalidLength);
    QCOMPARE(reader.blockSize(), length);
    QCOMPARE(reader.compressedFrame(), compressed);
    if (valid) {
        const Event wait = reader.next(source);
        QVERIFY(wait.type == Event::WaitingPrefix || wait.type == Event::WaitingPayload);
    }
}

// Legacy senders differ in what the outer word counts. For 40 bytes of JSON it may be 44,
// including the inner word, or 40, without it. Both must be read, locked or not, and any other
// pairing such as 50 and 40 is an invalid length.
void TestProtocolFrame::legacyInnerLength_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<quint32>("outer");
    QTest::addColumn<int>("inner");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("unlocked L-4") << false << 44u << 40 << true;
    QTest::newRow("locked L-4") << true << 44u << 40 << true;
    QTest::newRow("unlocked L") << false << 40u << 40 << true;
    QTest::newRow("locked L") << true << 40u << 40 << true;
    QTest::newRow("locked other") << true << 50u << 40 << false;
}

void TestProtocolFrame::legacyInnerLength()
{
    QFETCH(bool, locked);
    QFETCH(quint32, outer);
    QFETCH(int, inner);
    QFETCH(bool, accepted);
    ProtocolFrameReader reader;
    // Locking first skips the guess from the first payload, so the inner word is checked directly.
    if (locked)
        reader.lockFrameMode(ProtocolFrame::LegacyQDataStreamFrame);
    const QByteArray body = json(inner);
    // Exactly one frame: nothing behind it, so a reader waiting for L + 4 would stall.
    const Run run = feed(reader, be32(outer) + be32(quint32(inner)) + body);
    if (accepted) {
        QCOMPARE(run.payloads, QList<QByteArray>{body});
        QCOMPARE(reader.mode(), ProtocolFrame::LegacyQDataStreamFrame);
        QVERIFY(reader.isLocked());
    } else {
        QCOMPARE(run.invalid, 1);
        QVERIFY(run.payloads.isEmpty());
    }
}

void TestProtocolFrame::sniffing()
{
    // First payload starting 'x' whose inner bytes could pass for a length: read raw (8 bytes),
    // undecodable and dropped; the JSON behind it is then read in step.
    {
        ProtocolFrameReader reader;
        const QByteArray pong = R"({"response":"pong"})";
        // Dropping a frame still consumes its 8 bytes, which is why the following length word is
        // found in the right place. The mode locks on the second frame.
        const QByteArray stream = be32(8) + QByteArray("x\0\0\x08zzzz", 8) + be32(pong.size()) + pong;
        const Run run = feed(reader, stream);
        QCOMPARE(run.dropped, 1);
        QCOMPARE(run.payloads, QList<QByteArray>{pong});
        QCOMPARE(reader.mode(), ProtocolFrame::NewRawFrame);
    }
    // A JSON object without "response" is not a first payload: dropped, still unlocked.
    {
        ProtocolFrameReader reader;
        const QByteArray other = R"({"request":"ping"})";
        const Run run = feed(reader, be32(other.size()) + other);
        QCOMPARE(run.dropped, 1);
        QVERIFY(!reader.isLocked());
    }
    // Binary first payload locks raw and says so once.
    {
        ProtocolFrameReader reader;
        // setMode() sets a starting mode but does not lock it, so the first payload can still
        // correct it. Starting from legacy makes the move to raw a real change.
        reader.setMode(ProtocolFrame::LegacyQDataStreamFrame);
        const QByteArray tf = QByteArray("ZVTF") + QByteArray(42, '\0');
        const Run run = feed(reader, ProtocolFrame::frameBinary(tf) + ProtocolFrame::frameBinary(tf));
        QCOMPARE(run.payloads.size(), 2);
        // The second frame arrives in a locked mode and must not be announced again.
        QCOMPARE(run.modeNotices, 1);
        QCOMPARE(reader.mode(), ProtocolFrame::NewRawFrame);
        QVERIFY(reader.isLocked());
    }
    // Short frames (L < 4) are raw.
    {
        ProtocolFrameReader reader;
        // Two bytes cannot hold an inner length word, so legacy is ruled out. The object has no
        // "response" member and is dropped.
        const Run run = feed(reader, be32(2) + "{}");
        QCOMPARE(run.dropped, 1);
        QCOMPARE(reader.mode(), ProtocolFrame::NewRawFrame);
    }
}

void TestProtocolFrame::wholeOrByteByByte_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("chunk");
    // 0 sends everything at once and 1 splits at every byte. With 3 and 7 the cuts drift through
    // the four-byte length words, so words and payloads are broken at changing places.
    for (int chunk : {0, 1, 3, 7}) {
        QTest::addRow("raw chunk %d", chunk) << int(ProtocolFrame::NewRawFrame) << chunk;
        QTest::addRow("legacy chunk %d", chunk) << int(ProtocolFrame::LegacyQDataStreamFrame) << chunk;
    }
}

void TestProtocolFrame::wholeOrByteByByte()
{
    QFETCH(int, mode);
    QFETCH(int, chunk);
    QList<QByteArray> sent;
    QByteArray stream;
    for (int i = 0; i < 5; ++i) {
        // The payloads are 37, 47, 64, 81 and 98 bytes long, so a reader that loses step cannot
        // succeed by reusing an earlier length.
        const QByteArray j = json(30 + 17 * i);
        sent << j;
        stream += ProtocolFrame::frameJson(j, ProtocolFrame::Mode(mode));
    }
    ProtocolFrameReader reader;
    const Run run = feed(reader, stream, chunk);
    QCOMPARE(run.payloads, sent);
    QCOMPARE(reader.mode(), ProtocolFrame::Mode(mode));
    // The first payload settles the mode, and the other four add no notice.
    QCOMPARE(run.modeNotices, 1);
}

void TestProtocolFrame::compressedFrames()
{
    const QByteArray j = json(300);
    const QByteArray packed = qCompress(j);
    // The length counts the compressed bytes, including the four size bytes that qCompress() puts
    // in front.
    const QByteArray frame = be32(quint32(packed.size()) | ProtocolFrame::compressedBit) + packed;
    // Unlocked: the inflated candidate is accepted and locks raw; locked raw: inflated again.
    ProtocolFrameReader reader;
    Run run = feed(reader, frame + frame, 5);
    QCOMPARE(run.payloads, (QList<QByteArray>{j, j}));
    QCOMPARE(reader.mode(), ProtocolFrame::NewRawFrame);
    // A legacy device may leave the compressed bit set (legacy ignores it): the frame is first read
    // raw, then found to be a serialised byte array, and the mode locks legacy.
    for (int minus : {0, 4}) {
        // The value is added to the body size, so the outer word is 60 or 64 for a body of 60
        // bytes: the two legacy ways of counting.
        ProtocolFrameReader legacy;
        const QByteArray body = json(60);
        const QByteArray f =
            be32((quint32(body.size()) + minus) | ProtocolFrame::compressedBit) + be32(quint32(body.size())) + body;
        const Run r = feed(legacy, f);
        QCOMPARE(r.payloads, QList<QByteArray>{body});
        QCOMPARE(legacy.mode(), ProtocolFrame::LegacyQDataStreamFrame);
        // The bit has no meaning in legacy mode, so the flag set by the length word must be gone
        // once the mode is known.
        QVERIFY(!legacy.compressedFrame());
    }
    // A bomb behind a small declared size is dropped; the next frame still reads.
    QByteArray bomb = qCompress(QByteArray(17 * 1024 * 1024, '\0'), 9);
    // Overwrites the size in front of the zlib stream, which now claims 16 bytes for 17 MiB of
    // output.
    bomb[0] = 0, bomb[1] = 0, bomb[2] = 0, bomb[3] = 16;
    // The reader is still locked to raw from above. The length word tells how many bytes to skip,
    // so a payload that cannot be inflated costs one frame and not the connection.
    run = feed(reader, be32(quint32(bomb.size()) | ProtocolFrame::compressedBit) + bomb + frame);
    QCOMPARE(run.dropped, 1);
    QCOMPARE(run.payloads, QList<QByteArray>{j});
}

void TestProtocolFrame::lockingAndReset()
{
    ProtocolFrameReader reader;
    // The result tells whether anything changed: true for the first lock, false for the same mode
    // again, true for another mode. After unlock() the same mode counts as new.
    QVERIFY(reader.lockFrameMode(ProtocolFrame::NewRawFrame));
    QVERIFY(!reader.lockFrameMode(ProtocolFrame::NewRawFrame));
    QVERIFY(reader.lockFrameMode(ProtocolFrame::LegacyQDataStreamFrame));
    reader.unlock();
    QVERIFY(reader.lockFrameMode(ProtocolFrame::LegacyQDataStreamFrame));

    // A DB-style reset after a frame discards what arrived behind it; the lock stays.
    ProtocolFrameReader db;
    db.lockFrameMode(ProtocolFrame::NewRawFrame);
    const QByteArray a = json(40);
    // With discard set, feed() resets with the source after the payload. Otherwise "stal" would be
    // read as a length far above the limit and reported as invalid.
    const Run run = feed(db, ProtocolFrame::frameJson(a, ProtocolFrame::NewRawFrame) + "stale bytes", 0, true);
    QCOMPARE(run.payloads, QList<QByteArray>{a});
    QVERIFY(db.isLocked());
    QCOMPARE(db.blockSize(), 0u);

    // Partial frame then reset: the next frame starts clean.
    ProtocolFrameReader ui;
    BufferByteSource source(be32(100) + "{\"resp");
    // Steps past the event for the length word. The loop ends when the reader waits for the rest
    // of the 100 bytes, of which six have come.
    while (ui.next(source).type == Event::NewLengthWord) {
    }
    QCOMPARE(ui.blockSize(), 100u);
    // Without a source only the reader forgets the frame. The bytes left in the source are for the
    // owner to clear.
    ui.reset();
    QCOMPARE(ui.blockSize(), 0u);
}

void TestProtocolFrame::randomBytesNeverCrash()
{
    // A fixed seed gives the same streams on every run, so a failure can be repeated.
    quint32 seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are shifted out.
        return seed >> 8;
    };
    for (int round = 0; round < 200; ++round) {
        QByteArray stream;
        const int n = int(rnd() % 300);
        for (int i = 0; i < n; ++i)
            stream.append(char(rnd()));
        // Small plausible length words make the state machine go deeper.
        if (round % 2)
            stream.prepend(be32(rnd() % 64));
        ProtocolFrameReader reader;
        // Chunks of 0 to 8 bytes, where 0 again means the whole stream. The call also has to
        // return, so a reader that never asks for more bytes would hang here.
        const Run run = feed(reader, stream, int(rnd() % 9));
        for (const QByteArray &p : run.payloads)
            QVERIFY(p.size() <= stream.size());
    }
}

QTEST_GUILESS_MAIN(TestProtocolFrame)
#include "tst_protocolframe.moc"
