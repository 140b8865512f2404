/*
 * Turns binary "ZVDB" frames into JSON or rows. A frame is a mark, a small header and a run of
 * equal-kind records, either full (32-bit numbers, counted texts) or compact (16-bit numbers,
 * fixed texts). Both whole-frame decoders check the mark, the header and the declared count
 * against the buffer before they read a record. They share one LittleEndianReader whose position
 * moves with each read, so the order of the reads is the wire format. One decoder builds a JSON
 * object per record and takes the three kinds; the other fills plain rows and takes frame records
 * alone.
 */
#include "DatabaseFrame.h"

#include "LittleEndianReader.h"

#include <QJsonArray>
#include <QVarLengthArray>

#include <cstring>
#include <iterator>

namespace {

enum FieldType { Int, Float, Text };

// The entry's position in the table is its position on the wire, so moving, adding or removing one
// changes the format. Of the 63 fields 60 are numbers: compact gives 60 * 2 + 16 + 2 + 5 = 143
// bytes, and full gives at least 60 * 4 plus three 2-byte text lengths, 246.
struct Field
{
    const char *key;
    FieldType type;
    int fixedSize; // compact text size
};

// Measurement record fields in wire order; the compact record is 143 bytes.
const Field kRecordFields[] = {
    {"id", Int, 0},
    {"patient_id", Int, 0},
    {"datetime", Text, 16},
    {"eye", Text, 2},
    {"measurement_number", Int, 0},
    {"acq_time", Int, 0},
    {"abe_cam_frame_rate", Int, 0},
    {"ker_cam_frame_rate", Int, 0},
    {"sphere", Float, 0},
    {"cylinder", Float, 0},
    {"axis", Int, 0},
    {"se", Float, 0},
    {"m", Float, 0},
    {"j0", Float, 0},
    {"j45", Float, 0},
    {"pupil", Float, 0},
    {"x_center", Float, 0},
    {"y_center", Float, 0},
    {"num_spots", Int, 0},
    {"m_chern", Float, 0},
    {"zk1", Float, 0},
    {"zk2", Float, 0},
    {"zk3", Float, 0},
    {"zk4", Float, 0},
    {"zk5", Float, 0},
    {"zk6", Float, 0},
    {"zk7", Float, 0},
    {"zk8", Float, 0},
    {"zk9", Float, 0},
    {"zk10", Float, 0},
    {"zk11", Float, 0},
    {"zk12", Float, 0},
    {"zk13", Float, 0},
    {"zk14", Float, 0},
    {"zk15", Float, 0},
    {"zk16", Float, 0},
    {"zk17", Float, 0},
    {"zk18", Float, 0},
    {"zk19", Float, 0},
    {"zk20", Float, 0},
    {"zk21", Float, 0},
    {"k_error_type", Int, 0},
    {"k1_mm", Float, 0},
    {"k2_mm", Float, 0},
    {"k1_diopter", Float, 0},
    {"k2_diopter", Float, 0},
    {"k1_axis", Int, 0},
    {"k2_axis", Int, 0},
    {"k_avg_mm", Float, 0},
    {"k_avg_diopter", Float, 0},
    {"k_cyl_diopter", Float, 0},
    {"k_cyl_axis", Int, 0},
    {"k_pupil", Float, 0},
    {"k_pupil_max", Float, 0},
    {"k_pupil_min", Float, 0},
    {"k_pupil_std", Float, 0},
    {"measure_mode", Int, 0},
    {"reset_index", Int, 0},
    {"softwareVersion", Text, 5},
    {"distance", Float, 0},
    {"is_fogging", Int, 0},
    {"temporal_rxs_count", Int, 0},
    {"temporal_ker_count", Int, 0},
};

// In wire order, between the leading "nframe" and the closing "angle". decodeFrameChunk takes its
// number of floats from FrameChunk::KeratometryReals, so the two have to agree.
const char *const kKeratometryFloats[] = {
    "distance",    "pupil_size",  "pupil_x_center", "pupil_y_center", "hint", "hext", "ext_std",
    "or_center_x", "or_center_y", "ir_center_x",    "ir_center_y",    "kavg", "k1",   "k2"};

// Both widths are unsigned: a full 0xFFFFFFFF becomes 4294967295, not -1, and a compact value
// cannot exceed 65535.
qint64 readInt(LittleEndianReader &in, DatabaseFrame::Encoding encoding)
{
    return encoding == DatabaseFrame::Compact ? qint64(in.u16()) : qint64(in.u32());
}

double readFloat(LittleEndianReader &in, DatabaseFrame::Encoding encoding)
{
    // Widened to double exactly, so the JSON number is the binary32 value.
    return encoding == DatabaseFrame::Compact ? double(DatabaseFrame::readHalf(in)) : double(in.f32());
}

// The fields after the "ZVDB" mark, in their order on the wire.
struct FrameHeader
{
    quint8 kind = 0;
    quint8 encoding = 0;
    qint64 messageId = 0;
    bool hasMore = false;
    quint32 count = 0;
};

// Reads 15 bytes from just after the mark. It doesn't judge them: the caller checks in.failed()
// and the ranges of kind and encoding.
FrameHeader readFrameHeader(LittleEndianReader &in)
{
    FrameHeader header;
    header.kind = in.u8();
    header.encoding = in.u8();
    header.messageId = in.i64();
    header.hasMore = in.u8() != 0;
    header.count = in.u32();
    return header;
}

} // namespace

bool DatabaseFrame::isDatabaseFrame(const QByteArray &bytes)
{
    return bytes.size() >= headerSize && bytes.startsWith("ZVDB");
}

// Looks at the length but not at the mark, so the caller has to know that this is a database
// frame. -1 stands for a buffer too short to hold a header.
qint64 DatabaseFrame::peekDatabaseFrameMessageId(const QByteArray &bytes)
{
    if (bytes.size() < headerSize)
        return -1;
    // Offset 6 skips the 4-byte mark, the kind and the encoding.
    LittleEndianReader in(bytes, 6);
    return in.i64();
}

// Widens IEEE 754 binary16 to binary32 by rearranging bits; every half value has an exact float,
// so nothing is rounded.
float DatabaseFrame::halfToFloat(quint16 h)
{
    const quint32 sign = quint32(h & 0x8000u) << 16;
    quint32 exponent = (h >> 10) & 0x1Fu;
    quint32 mantissa = h & 0x3FFu;
    quint32 bits;
    // Zero is handled apart, keeping its sign: the loop below would never end on a mantissa
    // without a set bit.
    if (exponent == 0 && mantissa == 0) {
        bits = sign;
    } else if (exponent == 0) {
        // A subnormal half is a normal float, so its leading one is shifted up to the implicit
        // place and the exponent lowered to match. For 0x0001 that takes 10 shifts, giving
        // exponent 103 and the value 2^-24.
        int shifts = 0;
        while (!(mantissa & 0x400u)) {
            mantissa <<= 1;
            ++shifts;
        }
        bits = sign | (quint32(113 - shifts) << 23) | ((mantissa & 0x3FFu) << 13);
    } else if (exponent == 31) {
        // Infinity and NaN keep the all-ones exponent; the mantissa bits are carried over, so a
        // NaN stays a NaN.
        bits = sign | (255u << 23) | (mantissa << 13);
    } else {
        // The exponent biases are 15 and 127, hence 112: 0x3C00 has exponent 15, which becomes
        // 127, and the result is 1.0.
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    }
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float DatabaseFrame::readHalf(LittleEndianReader &in)
{
    return halfToFloat(in.u16());
}

QString DatabaseFrame::readFixedText(LittleEndianReader &in, int n)
{
    QByteArray bytes = in.bytes(n);
    if (bytes.size() < n)
        return {};
    // Padding is stripped from the end alone, NULs and spaces in any mix; those in front or inside
    // stay.
    while (!bytes.isEmpty() && (bytes.back() == '\0' || bytes.back() == ' '))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

QString DatabaseFrame::readCountedText(LittleEndianReader &in)
{
    // The length counts UTF-8 bytes, not characters. Zero length and a failed read both give an
    // empty text.
    const quint16 n = in.u16();
    if (in.failed() || n == 0)
        return {};
    const QByteArray bytes = in.bytes(n);
    if (bytes.size() < n)
        return {};
    return QString::fromUtf8(bytes);
}

namespace {

// A frame record's keys. A decoder copies an object that holds them all and overwrites the
// values in the object's (sorted) key order: cheaper than inserting every key of every frame.
struct RecordShape
{
    QJsonObject object;
    QVarLengthArray<int, 24> wireIndex; // for each key in the object's order, its place on the wire
};

// QJsonObject keeps its keys sorted, so the wire order is lost on insertion and wireIndex records
// the way back. For the aberrometry keys the object runs j0, j45, m, m_chern, nframe and so on,
// giving 6, 7, 5, 8, 0, 2, 1, 3, 4. The keys must be distinct, or wireIndex would hold more places
// than the object has entries.
RecordShape shapeOf(const QList<const char *> &wireKeys)
{
    RecordShape shape;
    for (const char *key : wireKeys)
        shape.object.insert(QLatin1String(key), 0);
    for (const QString &key : shape.object.keys()) {
        for (int i = 0; i < wireKeys.size(); ++i)
            if (key == QLatin1String(wireKeys.at(i)))
                shape.wireIndex.append(i);
    }
    return shape;
}

// wireValues must hold one value for each key of the shape, in wire order. The copy detaches on
// the first write, so the shared shape stays as it was.
QJsonObject filled(const RecordShape &shape, const QJsonValue *wireValues)
{
    QJsonObject record = shape.object;
    int i = 0;
    for (auto it = record.begin(); it != record.end(); ++it, ++i)
        it.value() = wireValues[shape.wireIndex.at(i)];
    return record;
}

const QList<const char *> kAberrometryFrameKeys = {"nframe", "pupil", "num_spots", "x_center", "y_center",
                                                   "m",      "j0",    "j45",       "m_chern"};

QList<const char *> keratometryFrameKeys()
{
    QList<const char *> keys{"nframe"};
    for (const char *key : kKeratometryFloats)
        keys.append(key);
    keys.append("angle");
    return keys;
}

} // namespace

QJsonObject DatabaseFrame::decodeAberrometryFrameRecord(LittleEndianReader &in, Encoding encoding)
{
    // Built on the first call and reused for later frames.
    static const RecordShape shape = shapeOf(kAberrometryFrameKeys);
    // Places 0 and 2, nframe and num_spots, are integers and the rest floats, matching
    // kAberrometryFrameKeys.
    QJsonValue values[9];
    values[0] = readInt(in, encoding);
    values[1] = readFloat(in, encoding);
    values[2] = readInt(in, encoding);
    for (int i = 3; i < 9; ++i)
        values[i] = readFloat(in, encoding);
    return filled(shape, values);
}

QJsonObject DatabaseFrame::decodeKeratometryFrameRecord(LittleEndianReader &in, Encoding encoding)
{
    static const RecordShape shape = shapeOf(keratometryFrameKeys());
    constexpr int floats = int(std::size(kKeratometryFloats));
    // One frame number, the 14 floats and the closing angle: 16 values, as many as
    // keratometryFrameKeys lists.
    QJsonValue values[floats + 2];
    values[0] = readInt(in, encoding);
    for (int i = 1; i <= floats; ++i)
        values[i] = readFloat(in, encoding);
    values[floats + 1] = readInt(in, encoding);
    return filled(shape, values);
}

QJsonObject DatabaseFrame::decodeMeasurementRecord(LittleEndianReader &in, Encoding encoding)
{
    QJsonObject record;
    for (const Field &field : kRecordFields) {
        const QLatin1String key(field.key);
        switch (field.type) {
        case Int:
            record.insert(key, readInt(in, encoding));
            break;
        case Float:
            record.insert(key, readFloat(in, encoding));
            break;
        case Text:
            record.insert(key, encoding == Compact ? readFixedText(in, field.fixedSize) : readCountedText(in));
            break;
        }
    }
    return record;
}

// Every early return leaves *ok false and gives an empty object; ok itself may be null. Bytes
// beyond the declared records are ignored.
QJsonObject DatabaseFrame::decodeDatabaseFrame(const QByteArray &bytes, bool *ok)
{
    if (ok)
        *ok = false;
    if (!isDatabaseFrame(bytes))
        return {};
    LittleEndianReader in(bytes, 4);
    const FrameHeader header = readFrameHeader(in);
    // After this check the kind is one of three and the encoding one of two, which the size lookup
    // and the final else branches below rely on.
    if (in.failed() || header.kind < 1 || header.kind > 3 || header.encoding < 1 || header.encoding > 2)
        return {};
    const auto encoding = Encoding(header.encoding);
    const int e = encoding == Full ? 0 : 1;

    // Checked before reading, so a declared count never drives work or memory by itself. A full
    // record needs at least 246 bytes, so a larger count cannot fit whatever its texts.
    qint64 recordSize = 0;
    switch (header.kind) {
    case AberrometryFrames:
        recordSize = aberrometrySize[e];
        break;
    case KeratometryFrames:
        recordSize = keratometrySize[e];
        break;
    default:
        recordSize = encoding == Compact ? compactRecordSize : fullRecordMinSize;
        break;
    }
    // Computed in 64 bits, since a 32-bit count times a record size could wrap and pass. Three
    // compact measurement records, for example, need 429 bytes after the header.
    if (qint64(headerSize) + qint64(header.count) * recordSize > bytes.size())
        return {};

    QJsonArray records;
    for (quint32 i = 0; i < header.count; ++i) {
        QJsonObject record;
        if (header.kind == AberrometryFrames)
            record = decodeAberrometryFrameRecord(in, encoding);
        else if (header.kind == KeratometryFrames)
            record = decodeKeratometryFrameRecord(in, encoding);
        else
            record = decodeMeasurementRecord(in, encoding);
        // Still needed after the size check, which uses just the minimum for full measurement
        // records: longer texts can run past the end. One failed record rejects the whole frame.
        if (in.failed())
            return {};
        records.append(record);
    }

    QJsonObject payload{{QStringLiteral("hasMore"), header.hasMore}};
    QString response;
    if (header.kind == AberrometryFrames) {
        response = QStringLiteral("databaseAbe");
        payload.insert(QStringLiteral("aberrometry_frames"), records);
    } else if (header.kind == KeratometryFrames) {
        response = QStringLiteral("databaseKer");
        payload.insert(QStringLiteral("keratometry_frames"), records);
    } else {
        response = QStringLiteral("database");
        // Taken from the first record alone; a frame without records reports -1.
        const qint64 recordId =
            records.isEmpty() ? -1 : records.first().toObject().value(QStringLiteral("id")).toInteger(-1);
        payload.insert(QStringLiteral("recordId"), recordId);
        payload.insert(QStringLiteral("database"), records);
    }
    if (ok)
        *ok = true;
    return QJsonObject{{QStringLiteral("response"), response},
                       {QStringLiteral("messageId"), header.messageId},
                       {QStringLiteral("payload"), payload}};
}

// Accepts the two frame kinds and refuses measurement records. Both output pointers must be valid;
// they are written only on success, so a false return leaves the caller's objects as they were.
bool DatabaseFrame::decodeFrameChunk(const QByteArray &bytes, QJsonObject *response, FrameChunk *frames)
{
    if (!isDatabaseFrame(bytes))
        return false;
    LittleEndianReader in(bytes, 4);
    const FrameHeader header = readFrameHeader(in);
    if (in.failed() || (header.kind != AberrometryFrames && header.kind != KeratometryFrames) || header.encoding < 1 ||
        header.encoding > 2)
        return false;
    const auto encoding = Encoding(header.encoding);
    const int e = encoding == Full ? 0 : 1;
    const bool abe = header.kind == AberrometryFrames;
    if (qint64(headerSize) + qint64(header.count) * (abe ? aberrometrySize[e] : keratometrySize[e]) > bytes.size())
        return false;

    // The values as the JSON objects carry them (integers widened, floats as binary32) and as
    // FrameChunk::rowOf reads those: integers truncated and clamped to int, the rest as doubles.
    const auto intOf = [](qint64 v) {
        return FrameChunk::intOf(double(v), 0);
    };
    // A JSON value keeps no negative zero.
    const auto real = [&in, encoding] {
        const double v = readFloat(in, encoding);
        // -0.0 compares equal to 0.0, so a compact 0x8000 comes out as plain zero, while a NaN
        // compares unequal and passes through.
        return v == 0.0 ? 0.0 : v;
    };
    // The count has been checked against the buffer, so this allocation is bounded by the bytes
    // received.
    QList<FrameChunk::Row> rows(header.count);
    for (FrameChunk::Row &row : rows) {
        row.numbered = true;
        row.nframe = intOf(readInt(in, encoding));
        if (abe) {
            // Wire: pupil, num_spots, x_center, y_center, m, j0, j45, m_chern; rows: m, j0, j45,
            // pupil, x_center, y_center, num_spots, m_chern.
            row.reals[3] = real();
            // An integer stored among the doubles; a double holds any 32-bit value exactly.
            row.reals[6] = double(readInt(in, encoding));
            row.reals[4] = real();
            row.reals[5] = real();
            row.reals[0] = real();
            row.reals[1] = real();
            row.reals[2] = real();
            row.reals[7] = real();
        } else {
            for (int i = 0; i < FrameChunk::KeratometryReals; ++i)
                row.reals[i] = real();
            row.angle = intOf(readInt(in, encoding));
        }
    }
    // One check after the loop is enough, as rows is still local and is dropped on failure.
    if (in.failed())
        return false;
    *frames = FrameChunk();
    // The reset above discards what the caller's chunk held before, so rows from an earlier frame
    // don't mix with these.
    frames->rows(abe ? FrameChunk::Aberrometry : FrameChunk::Keratometry) = std::move(rows);
    *response =
        QJsonObject{{QStringLiteral("response"), abe ? QStringLiteral("databaseAbe") : QStringLiteral("databaseKer")},
                    {QStringLiteral("messageId"), header.messageId},
                    {QStringLiteral("payload"), QJsonObject{{QStringLiteral("hasMore"), header.hasMore}}}};
    return true;
}
