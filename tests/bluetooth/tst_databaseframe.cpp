/*
 * Builds binary database frames byte by byte and checks what the decoder makes of them, for three
 * record kinds in a full and a compact encoding. One key table drives both the encoded measurement
 * records and the JSON expected back, so a key's position in that table decides its test value.
 * Other tests cut frames short, overstate their record count or fill them with random bits, and
 * the last one holds the row decoder against the object decoder.
 */
#include "DatabaseFrame.h"
#include "LittleEndianReader.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <cstring>

namespace {

// Little-endian writer of test frames, laid out from the wire tables by hand.
struct Writer
{
    QByteArray bytes;
    // The width written is sizeof(T), so callers name the type: le<quint16>(7) appends 07 00,
    // while a bare le(7) would deduce int and append four bytes.
    template <typename T> Writer &le(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian<T>(v, b);
        bytes.append(b, sizeof(T));
        return *this;
    }
    Writer &f32(float f)
    {
        // Copying the bits keeps the exact pattern of the float and avoids reading it through a
        // pointer of another type.
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        return le<quint32>(bits);
    }
    Writer &raw(const QByteArray &b)
    {
        bytes += b;
        return *this;
    }
};

QByteArray header(quint8 kind, quint8 encoding, qint64 id, quint8 more, quint32 count)
{
    // The result is 19 bytes: tag at 0, kind at 4, encoding at 5, id at 6, the more byte at 14 and
    // count at 15. Tests that cut a frame at 18 bytes or patch byte 15 rely on this layout. Values
    // are not checked, so invalid headers can be built too.
    Writer w;
    w.raw("ZVDB").le<quint8>(kind).le<quint8>(encoding).le<qint64>(id).le<quint8>(more).le<quint32>(count);
    return w.bytes;
}

// binary16 of a value that binary16 holds exactly (normal range).
quint16 toHalf(float f)
{
    // Zero has no normal exponent and would fail the assertion below, so it is handled first.
    // signbit tells -0 from +0, which compare equal.
    if (f == 0.0f)
        return std::signbit(f) ? 0x8000 : 0;
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    const quint16 sign = quint16((bits >> 16) & 0x8000u);
    // Changes the exponent bias from 127 to 15. For 1.25f the bits are 0x3FA00000: the stored
    // exponent 127 becomes 15, the top ten fraction bits are 0x100, and the result is 0x3D00.
    const int exponent = int((bits >> 23) & 0xFF) - 127 + 15;
    // The low 13 fraction bits have no place in binary16, so they must be zero or the value would
    // be cut silently. The exponent limits shut out subnormals, infinities and NaN. The check is
    // compiled out where Q_ASSERT is disabled.
    Q_ASSERT(exponent > 0 && exponent < 31 && (bits & 0x1FFF) == 0);
    return quint16(sign | (exponent << 10) | ((bits >> 13) & 0x3FF));
}

double asJson(float f)
{
    return double(f);
}

enum T { I, F, S };
struct Key
{
    const char *name;
    T type;
    // Byte position within a compact record. Full records ignore it and simply follow the order of
    // the list.
    int compactOffset;
    int textSize;
};

// The measurement record as the wire table lists it, with compact offsets.
QList<Key> recordKeys()
{
    QList<Key> keys{{"id", I, 0, 0},
                    {"patient_id", I, 2, 0},
                    {"datetime", S, 4, 16},
                    {"eye", S, 20, 2},
                    {"measurement_number", I, 22, 0},
                    {"acq_time", I, 24, 0},
                    {"abe_cam_frame_rate", I, 26, 0},
                    {"ker_cam_frame_rate", I, 28, 0},
                    {"sphere", F, 30, 0},
                    {"cylinder", F, 32, 0},
                    {"axis", I, 34, 0},
                    {"se", F, 36, 0},
                    {"m", F, 38, 0},
                    {"j0", F, 40, 0},
                    {"j45", F, 42, 0},
                    {"pupil", F, 44, 0},
                    {"x_center", F, 46, 0},
                    {"y_center", F, 48, 0},
                    {"num_spots", I, 50, 0},
                    {"m_chern", F, 52, 0}};
    // Key holds bare pointers, so the generated names must outlive this call. The static list is
    // filled once and not changed afterwards, which keeps the pointers from constData() valid in
    // each list returned.
    static QList<QByteArray> zk;
    if (zk.isEmpty())
        for (int n = 1; n <= 21; ++n)
            zk << "zk" + QByteArray::number(n);
    // Two-byte fields from offset 54: zk1 at 54, zk2 at 56, up to zk21 at 94, so the next key
    // starts at 96.
    for (int n = 1; n <= 21; ++n)
        keys.append({zk.at(n - 1).constData(), F, 54 + 2 * (n - 1), 0});
    keys += QList<Key>{{"k_error_type", I, 96, 0},       {"k1_mm", F, 98, 0},        {"k2_mm", F, 100, 0},
                       {"k1_diopter", F, 102, 0},        {"k2_diopter", F, 104, 0},  {"k1_axis", I, 106, 0},
                       {"k2_axis", I, 108, 0},           {"k_avg_mm", F, 110, 0},    {"k_avg_diopter", F, 112, 0},
                       {"k_cyl_diopter", F, 114, 0},     {"k_cyl_axis", I, 116, 0},  {"k_pupil", F, 118, 0},
                       {"k_pupil_max", F, 120, 0},       {"k_pupil_min", F, 122, 0}, {"k_pupil_std", F, 124, 0},
                       {"measure_mode", I, 126, 0},      {"reset_index", I, 128, 0}, {"softwareVersion", S, 130, 5},
                       {"distance", F, 135, 0},          {"is_fogging", I, 137, 0},  {"temporal_rxs_count", I, 139, 0},
                       {"temporal_ker_count", I, 141, 0}};
    return keys;
}

QString textFor(const Key &k)
{
    // name is a C string, so == would compare addresses instead of text. Each text returned here
    // fills its textSize exactly: 16, 2 and 5 bytes.
    if (!qstrcmp(k.name, "datetime"))
        return "21/12/2026 10:42";
    if (!qstrcmp(k.name, "eye"))
        return "OD";
    return "8.1.2";
}

// Each key a distinct value: integer i + 1000, float i + 0.25 (exact in binary16).
QJsonObject expectedRecord(bool compact)
{
    QJsonObject o;
    const QList<Key> keys = recordKeys();
    for (int i = 0; i < keys.size(); ++i) {
        const Key &k = keys.at(i);
        // Full integers get 70000 more, so they exceed 65535 and a decoder reading only 16 bits
        // would fail: the first key is 1000 in compact form and 71000 in full. Full floats use i +
        // 0.1f, which is inexact, so the float must be widened to double without rounding to a
        // shorter decimal.
        if (k.type == I)
            o.insert(k.name, qint64(1000 + i + (compact ? 0 : 70000)));
        else if (k.type == F)
            o.insert(k.name, compact ? asJson(float(i) + 0.25f) : asJson(float(i) + 0.1f));
        else
            o.insert(k.name, textFor(k));
    }
    return o;
}

QByteArray compactRecord()
{
    // The fields cover all 143 bytes, the last one being two bytes at offset 141. The filler is
    // not zero, so a gap left by a wrong offset would not pass for padding.
    QByteArray rec(143, '\x5A');
    const QList<Key> keys = recordKeys();
    for (int i = 0; i < keys.size(); ++i) {
        const Key &k = keys.at(i);
        // Offsets after the five-byte softwareVersion are odd, for example 135 and 137.
        // qToLittleEndian accepts such unaligned addresses; a plain quint16 store would not be
        // portable.
        char *at = rec.data() + k.compactOffset;
        if (k.type == I)
            qToLittleEndian<quint16>(quint16(1000 + i), at);
        else if (k.type == F)
            qToLittleEndian<quint16>(toHalf(float(i) + 0.25f), at);
        else {
            // Padding to textSize first ensures that memcpy does not read past the end of a
            // shorter text.
            QByteArray t = textFor(k).toUtf8();
            t = t.leftJustified(k.textSize, '\0');
            std::memcpy(at, t.constData(), size_t(k.textSize));
        }
    }
    return rec;
}

QByteArray fullRecord()
{
    // Fields are appended in table order with nothing between them, so a wrong order in
    // recordKeys() shifts the meaning of all that follows. The integers and floats must match
    // those in expectedRecord(false).
    Writer w;
    const QList<Key> keys = recordKeys();
    for (int i = 0; i < keys.size(); ++i) {
        const Key &k = keys.at(i);
        if (k.type == I)
            w.le<quint32>(quint32(1000 + i + 70000));
        else if (k.type == F)
            w.f32(float(i) + 0.1f);
        else {
            const QByteArray t = textFor(k).toUtf8();
            // The prefix counts UTF-8 bytes, not characters, and no terminator follows the text.
            w.le<quint16>(quint16(t.size())).raw(t);
        }
    }
    return w.bytes;
}

} // namespace

class TestDatabaseFrame : public QObject
{
    Q_OBJECT
private slots:
    void aberrometrySizeCheck_data();
    void aberrometrySizeCheck();
    void headerRules();
    void halfToFloat_data();
    void halfToFloat();
    void fullValues();
    void fixedText_data();
    void fixedText();
    void measurementRecordKeyByKey_data();
    void measurementRecordKeyByKey();
    void keratometryFrames();
    void everyTruncationRejected();
    void oversizedCountRejected();
    void peekMessageId();
    void frameRowsAsObjectsRead_data();
    void frameRowsAsObjectsRead();
};

void TestDatabaseFrame::aberrometrySizeCheck_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("ok");
    // Two compact records of 18 bytes after the 19-byte header need 55 bytes. One byte fewer is
    // refused, while five spare bytes at the end are accepted.
    QTest::newRow("54") << 54 << false;
    QTest::newRow("55") << 55 << true;
    QTest::newRow("60") << 60 << true;
}

void TestDatabaseFrame::aberrometrySizeCheck()
{
    QFETCH(int, size);
    QFETCH(bool, ok);
    QByteArray frame = header(1, 2, 5, 0, 2) + QByteArray(36, '\0');
    // The last argument lets leftJustified() shorten as well as pad, which is how the 54-byte case
    // comes about.
    frame = frame.leftJustified(size, '\0', true);
    // Starts at the opposite of the expected result, so a decoder that never writes the flag fails
    // the test.
    bool decoded = !ok;
    const QJsonObject o = DatabaseFrame::decodeDatabaseFrame(frame, &decoded);
    QCOMPARE(decoded, ok);
    QCOMPARE(o.isEmpty(), !ok);
    if (ok) {
        QCOMPARE(o.value("response").toString(), QStringLiteral("databaseAbe"));
        QCOMPARE(o.value("payload").toObject().value("aberrometry_frames").toArray().size(), 2);
    }
}

void TestDatabaseFrame::headerRules()
{
    bool ok = false;
    // A frame with no records is valid. The more byte is 2 here, so hasMore must come out true for
    // a value other than 1.
    QJsonObject o = DatabaseFrame::decodeDatabaseFrame(header(3, 2, 77, 0x02, 0), &ok);
    QVERIFY(ok);
    QCOMPARE(o.value("response").toString(), QStringLiteral("database"));
    QCOMPARE(o.value("messageId").toInteger(), 77);
    const QJsonObject payload = o.value("payload").toObject();
    QCOMPARE(payload.value("database").toArray().size(), 0);
    // The size check alone would also pass with the key absent, since toArray() then gives an
    // empty array.
    QVERIFY(payload.value("database").isArray());
    // With no record to take an id from, recordId is -1.
    QCOMPARE(payload.value("recordId").toInteger(), -1);
    QCOMPARE(payload.value("hasMore").toBool(), true);

    // Each frame breaks one rule: kind 4, encoding 3, kind 0, a wrong tag, and a header one byte
    // short. All else in them is valid, so the refusal can be put down to that one rule.
    for (const QByteArray &bad : {header(4, 2, 1, 0, 0), header(3, 3, 1, 0, 0), header(0, 1, 1, 0, 0),
                                  QByteArray("ZVDX") + header(3, 2, 1, 0, 0).mid(4), header(3, 2, 1, 0, 0).left(18)}) {
        ok = true;
        QVERIFY(DatabaseFrame::decodeDatabaseFrame(bad, &ok).isEmpty());
        QVERIFY(!ok);
    }

    // Kind 3 full whose last record ends early: rejected whole.
    const QByteArray two = header(3, 1, 9, 0, 2) + fullRecord() + fullRecord();
    QVERIFY(
        DatabaseFrame::decodeDatabaseFrame(two, &ok).value("payload").toObject().value("database").toArray().size() ==
        2);
    // The lost byte belongs to the very last field. The intact first record must not be returned
    // either.
    QVERIFY(DatabaseFrame::decodeDatabaseFrame(two.left(two.size() - 1), &ok).isEmpty());
    QVERIFY(!ok);
}

void TestDatabaseFrame::halfToFloat_data()
{
    QTest::addColumn<quint16>("half");
    QTest::addColumn<float>("value");
    QTest::newRow("3C00") << quint16(0x3C00) << 1.0f;
    QTest::newRow("C000") << quint16(0xC000) << -2.0f;
    // The smallest and largest subnormals: with a zero exponent field the value is the fraction
    // times 2^-24, with no implied leading one.
    QTest::newRow("0001") << quint16(0x0001) << std::ldexp(1.0f, -24);
    QTest::newRow("03FF") << quint16(0x03FF) << std::ldexp(1023.0f, -24);
    QTest::newRow("7C00") << quint16(0x7C00) << std::numeric_limits<float>::infinity();
    QTest::newRow("FC00") << quint16(0xFC00) << -std::numeric_limits<float>::infinity();
    QTest::newRow("8000") << quint16(0x8000) << -0.0f;
    QTest::newRow("7BFF") << quint16(0x7BFF) << 65504.0f;
    // The nearest binary16 value to one third: exponent field 13 gives 2^-2 and fraction 0x155 is
    // 341, so the value is (1 + 341/1024) / 4.
    QTest::newRow("3555") << quint16(0x3555) << 0.333251953125f;
}

void TestDatabaseFrame::halfToFloat()
{
    QFETCH(quint16, half);
    QFETCH(float, value);
    const float f = DatabaseFrame::halfToFloat(half);
    QCOMPARE(f, value);
    // QCOMPARE treats -0 and +0 as equal, so the sign needs its own check.
    QCOMPARE(std::signbit(f), std::signbit(value));
    // NaN equals nothing, itself included, so it cannot be a table row compared with QCOMPARE.
    QVERIFY(std::isnan(DatabaseFrame::halfToFloat(0x7E00)));
}

void TestDatabaseFrame::fullValues()
{
    Writer w;
    // The wire order is nframe, pupil, num_spots, then six floats. Both integers lie above INT_MAX
    // and would turn negative if read as signed; 0x3DCCCCCD is the float nearest 0.1.
    w.raw(header(1, 1, -3, 1, 1)).le<quint32>(0xFFFFFFFFu).le<quint32>(0x3DCCCCCDu);
    w.le<quint32>(0x80000000u);
    for (int i = 0; i < 6; ++i)
        w.f32(float(i));
    bool ok = false;
    const QJsonObject o = DatabaseFrame::decodeDatabaseFrame(w.bytes, &ok);
    QVERIFY(ok);
    QCOMPARE(o.value("messageId").toInteger(), -3);
    const QJsonObject rec = o.value("payload").toObject().value("aberrometry_frames").toArray().at(0).toObject();
    QCOMPARE(rec.value("nframe").toInteger(), 4294967295LL);
    QCOMPARE(rec.value("num_spots").toInteger(), 2147483648LL);
    QCOMPARE(rec.value("pupil").toDouble(), 0.10000000149011612);
    // The text form matters as well: the digits must be those of the widened float, not a
    // shortened 0.1.
    QCOMPARE(QJsonDocument(rec).toJson(QJsonDocument::Compact).contains("\"pupil\":0.10000000149011612"), true);
}

void TestDatabaseFrame::fixedText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The explicit length keeps the NUL bytes, because QByteArray would otherwise stop at the
    // first one.
    QTest::newRow("6.1 NUL NUL") << QByteArray("6.1\0\0", 5) << "6.1";
    QTest::newRow("6.1 space NUL") << QByteArray("6.1 \0", 5) << "6.1";
    QTest::newRow("full") << QByteArray("8.1.2") << "8.1.2";
    QTest::newRow("all padding") << QByteArray("\0 \0 \0", 5) << "";
    // Only three of the five bytes asked for are there; the result is empty text, not the part
    // that could be read.
    QTest::newRow("short") << QByteArray("6.1") << "";
}

void TestDatabaseFrame::fixedText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    LittleEndianReader in(bytes);
    QCOMPARE(DatabaseFrame::readFixedText(in, 5), text);
}

void TestDatabaseFrame::measurementRecordKeyByKey_data()
{
    QTest::addColumn<bool>("compact");
    QTest::newRow("compact") << true;
    QTest::newRow("full") << false;
}

void TestDatabaseFrame::measurementRecordKeyByKey()
{
    QFETCH(bool, compact);
    const QByteArray rec = compact ? compactRecord() : fullRecord();
    // A full record has 60 numbers of four bytes and three length prefixes of two, 246 in all,
    // plus texts of 16, 2 and 5 bytes, making 269.
    QCOMPARE(rec.size(), compact ? 143 : 246 + 16 + 2 + 5);
    const QByteArray frame = header(3, compact ? 2 : 1, 4242, 0, 1) + rec;
    bool ok = false;
    const QJsonObject o = DatabaseFrame::decodeDatabaseFrame(frame, &ok);
    QVERIFY(ok);
    const QJsonObject payload = o.value("payload").toObject();
    const QJsonObject got = payload.value("database").toArray().at(0).toObject();
    const QJsonObject want = expectedRecord(compact);
    // The loop below visits only expected keys, so this count is what catches an extra one.
    QCOMPARE(got.size(), 63);
    for (auto it = want.begin(); it != want.end(); ++it)
        QVERIFY2(got.value(it.key()) == it.value(), qPrintable(it.key()));
    // recordId repeats the id of the single record, 1000 in compact form and 71000 in full.
    QCOMPARE(payload.value("recordId").toInteger(), want.value("id").toInteger());
}

void TestDatabaseFrame::keratometryFrames()
{
    for (int encoding : {1, 2}) {
        Writer w;
        w.raw(header(2, quint8(encoding), 1, 0, 1));
        if (encoding == 1) {
            w.le<quint32>(7);
            // The values i + 0.5 are exact in binary16 too, so one set of expectations serves both
            // encodings. They also reveal the position read: distance is float 0, ir_center_y
            // float 10 and k2 float 13.
            for (int i = 0; i < 14; ++i)
                w.f32(float(i) + 0.5f);
            w.le<quint32>(90);
        } else {
            w.le<quint16>(7);
            for (int i = 0; i < 14; ++i)
                w.le<quint16>(toHalf(float(i) + 0.5f));
            w.le<quint16>(90);
        }
        // Sixteen fields per record: nframe, fourteen floats and angle, at four or two bytes each.
        QCOMPARE(w.bytes.size(), 19 + (encoding == 1 ? 64 : 32));
        bool ok = false;
        const QJsonObject rec = DatabaseFrame::decodeDatabaseFrame(w.bytes, &ok)
                                    .value("payload")
                                    .toObject()
                                    .value("keratometry_frames")
                                    .toArray()
                                    .at(0)
                                    .toObject();
        QVERIFY(ok);
        QCOMPARE(rec.value("nframe").toInteger(), 7);
        QCOMPARE(rec.value("distance").toDouble(), 0.5);
        QCOMPARE(rec.value("ir_center_y").toDouble(), 10.5);
        QCOMPARE(rec.value("k2").toDouble(), 13.5);
        QCOMPARE(rec.value("angle").toInteger(), 90);
    }
}

void TestDatabaseFrame::everyTruncationRejected()
{
    const QList<QByteArray> frames{
        header(3, 2, 1, 0, 2) + compactRecord() + compactRecord(), header(3, 1, 1, 0, 2) + fullRecord() + fullRecord(),
        header(1, 1, 1, 0, 3) + QByteArray(3 * 36, '\1'), header(2, 2, 1, 0, 3) + QByteArray(3 * 32, '\1')};
    for (const QByteArray &frame : frames) {
        bool ok = false;
        // The whole frame must decode first, otherwise the refusals below would prove nothing
        // about the cut.
        QVERIFY(!DatabaseFrame::decodeDatabaseFrame(frame, &ok).isEmpty());
        // The cuts run from an empty frame to one byte short, and include those that fall exactly
        // between two records. There the remaining records are whole, but the header still
        // promises more.
        for (int n = 0; n < frame.size(); ++n) {
            ok = true;
            QVERIFY2(DatabaseFrame::decodeDatabaseFrame(frame.left(n), &ok).isEmpty(), qPrintable(QString::number(n)));
            QVERIFY(!ok);
        }
    }
}

void TestDatabaseFrame::oversizedCountRejected()
{
    bool ok = true;
    for (quint8 kind : {1, 2, 3})
        for (quint8 enc : {1, 2}) {
            // Read as a signed 32-bit number this count would be -1, so a size check done in that
            // type could let it through.
            QVERIFY(
                DatabaseFrame::decodeDatabaseFrame(header(kind, enc, 1, 0, 0xFFFFFFFFu) + QByteArray(4096, '\0'), &ok)
                    .isEmpty());
            QVERIFY(!ok);
        }
    // Full kind 3: a count no frame of this size can hold is refused before reading.
    const QByteArray one = header(3, 1, 1, 0, 1) + fullRecord();
    QByteArray two = one;
    // Byte 15 is the low byte of count, so the header now claims two records while the data holds
    // one.
    two[15] = 2;
    QVERIFY(!DatabaseFrame::decodeDatabaseFrame(one, &ok).isEmpty());
    QVERIFY(DatabaseFrame::decodeDatabaseFrame(two, &ok).isEmpty());
}

void TestDatabaseFrame::peekMessageId()
{
    // Kind 9 and encoding 9 show that peeking needs no decodable frame. Each byte of the id
    // differs, so a wrong byte order or offset changes the result.
    QCOMPARE(DatabaseFrame::peekDatabaseFrameMessageId(header(9, 9, 0x0102030405060708LL, 0, 0)), 0x0102030405060708LL);
    // The id itself ends at byte 13 and is present, yet anything shorter than a full header gives
    // -1.
    QCOMPARE(DatabaseFrame::peekDatabaseFrameMessageId(header(1, 1, 5, 0, 0).left(18)), -1);
}

void TestDatabaseFrame::frameRowsAsObjectsRead_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("encoding");
    QTest::newRow("aberrometry full") << int(DatabaseFrame::AberrometryFrames) << int(DatabaseFrame::Full);
    QTest::newRow("aberrometry compact") << int(DatabaseFrame::AberrometryFrames) << int(DatabaseFrame::Compact);
    QTest::newRow("keratometry full") << int(DatabaseFrame::KeratometryFrames) << int(DatabaseFrame::Full);
    QTest::newRow("keratometry compact") << int(DatabaseFrame::KeratometryFrames) << int(DatabaseFrame::Compact);
}

// The rows decoded straight from the wire are the rows the objects give, for every bit pattern
// (NaN, infinities, negative zero, subnormals, integers above INT_MAX), and the same frames fail.
void TestDatabaseFrame::frameRowsAsObjectsRead()
{
    QFETCH(int, kind);
    QFETCH(int, encoding);
    // The size tables hold the full encoding at index 0 and the compact one at index 1.
    const int e = encoding == DatabaseFrame::Full ? 0 : 1;
    const bool abe = kind == DatabaseFrame::AberrometryFrames;
    const int size = abe ? DatabaseFrame::aberrometrySize[e] : DatabaseFrame::keratometrySize[e];
    // A fixed seed gives the same bytes on each run, so a failing frame can be reproduced.
    QRandomGenerator random(42);
    const quint32 count = 200;
    QByteArray frame = header(quint8(kind), quint8(encoding), 9001, 1, count);
    for (quint32 i = 0; i < count * quint32(size); ++i)
        frame.append(char(random.bounded(256)));
    // A few chosen values among the random ones: -0, +inf, NaN in the first field after nframe.
    const QList<QByteArray> specials =
        encoding == DatabaseFrame::Full
            ? QList<QByteArray>{QByteArray("\x00\x00\x00\x80", 4), QByteArray("\x00\x00\x80\x7f", 4),
                                QByteArray("\x01\x00\xc0\x7f", 4)}
            : QList<QByteArray>{QByteArray("\x00\x80", 2), QByteArray("\x00\x7c", 2), QByteArray("\x01\x7e", 2)};
    // Skips nframe, which is four bytes in full form and two in compact. Each replacement is as
    // long as the field it covers, so the frame keeps its length and later records stay in place.
    const int intSize = encoding == DatabaseFrame::Full ? 4 : 2;
    for (int i = 0; i < specials.size(); ++i)
        frame.replace(DatabaseFrame::headerSize + i * size + intSize, specials.at(i).size(), specials.at(i));

    bool ok = false;
    const QJsonObject objects = DatabaseFrame::decodeDatabaseFrame(frame, &ok);
    QVERIFY(ok);
    QJsonObject response;
    FrameChunk rows;
    QVERIFY(DatabaseFrame::decodeFrameChunk(frame, &response, &rows));
    QJsonObject withoutFrames = objects;
    QJsonObject payload = objects.value("payload").toObject();
    // Must be read before the frames array is removed from payload, or there would be no rows to
    // compare with.
    const FrameChunk expected = FrameChunk::fromPayload(payload);
    payload.remove(abe ? "aberrometry_frames" : "keratometry_frames");
    // value() returned a copy, so the reduced payload has to be put back before the comparison.
    // The response of the row decoder is expected to match in everything but the frames array.
    withoutFrames.insert("payload", payload);
    QCOMPARE(response, withoutFrames);
    const FrameChunk::Kind k = abe ? FrameChunk::Aberrometry : FrameChunk::Keratometry;
    QVERIFY(rows.rows(abe ? FrameChunk::Keratometry : FrameChunk::Aberrometry).isEmpty());
    QCOMPARE(rows.rows(k).size(), qsizetype(count));
    for (quint32 i = 0; i < count; ++i) {
        const FrameChunk::Row &got = rows.rows(k).at(i);
        const FrameChunk::Row &want = expected.rows(k).at(i);
        QCOMPARE(got.nframe, want.nframe);
        QCOMPARE(got.numbered, want.numbered);
        QCOMPARE(got.angle, want.angle);
        for (int r = 0; r < FrameChunk::AberrometryReals; ++r) {
            const double a = got.reals[r], b = want.reals[r];
            // Two NaNs count as a match although they compare unequal, and signbit separates -0
            // from +0.
            QVERIFY2((std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b)),
                     qPrintable(QStringLiteral("frame %1 value %2: %3 against %4").arg(i).arg(r).arg(a).arg(b)));
        }
    }
    // The header claims three records, but at most one byte less than three follows, starting from
    // none at all.
    for (qsizetype n = DatabaseFrame::headerSize; n < DatabaseFrame::headerSize + 3 * size; ++n)
        QVERIFY(!DatabaseFrame::decodeFrameChunk(header(quint8(kind), quint8(encoding), 1, 0, 3) +
                                                     frame.mid(DatabaseFrame::headerSize, n - 19),
                                                 &response, &rows));
    // Kind 3 has no frame rows, so it is refused here even with a count of zero, which
    // decodeDatabaseFrame() accepts.
    QVERIFY(!DatabaseFrame::decodeFrameChunk(header(3, quint8(encoding), 1, 0, 0), &response, &rows));
}

QTEST_GUILESS_MAIN(TestDatabaseFrame)
#include "tst_databaseframe.moc"
