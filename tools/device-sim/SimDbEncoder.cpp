/*
 * Turns records and flat frame rows into little-endian binary frames, and computes the values a
 * reader gets back from them. The field lists drive both: their order is the byte order, and no
 * key or type is written into the frame, so both ends must agree on the list. A frame is a 19-byte
 * header from header() followed by the fields of each record, written through Writer. The
 * asEncoded functions repeat Writer's cuts and rounding without producing bytes, so a change to
 * one side has to be made on the other.
 */
#include "SimDbEncoder.h"

#include <QJsonValue>
#include <QtEndian>
#include <qfloat16.h>

#include <cstring>

namespace SimDbEncoder {

namespace {

// The order of the three appended groups is part of the frame layout. They give 63 fields, 60
// numbers and 3 texts, so a compact record takes 60 * 2 + 16 + 2 + 5 = 143 bytes.
QList<Field> makeRecordFields()
{
    QList<Field> f{{"id", Type::Int},
                   {"patient_id", Type::Int},
                   {"datetime", Type::Text, 16},
                   {"eye", Type::Text, 2},
                   {"measurement_number", Type::Int},
                   {"acq_time", Type::Int},
                   {"abe_cam_frame_rate", Type::Int},
                   {"ker_cam_frame_rate", Type::Int},
                   {"sphere", Type::Float},
                   {"cylinder", Type::Float},
                   {"axis", Type::Int},
                   {"se", Type::Float},
                   {"m", Type::Float},
                   {"j0", Type::Float},
                   {"j45", Type::Float},
                   {"pupil", Type::Float},
                   {"x_center", Type::Float},
                   {"y_center", Type::Float},
                   {"num_spots", Type::Int},
                   {"m_chern", Type::Float}};
    static const char *const zernike[21] = {"zk1",  "zk2",  "zk3",  "zk4",  "zk5",  "zk6",  "zk7",
                                            "zk8",  "zk9",  "zk10", "zk11", "zk12", "zk13", "zk14",
                                            "zk15", "zk16", "zk17", "zk18", "zk19", "zk20", "zk21"};
    // Field keeps the bare pointer, which stays valid because string literals live as long as the
    // program.
    for (const char *k : zernike)
        f.append({k, Type::Float});
    f +=
        QList<Field>{{"k_error_type", Type::Int},      {"k1_mm", Type::Float},       {"k2_mm", Type::Float},
                     {"k1_diopter", Type::Float},      {"k2_diopter", Type::Float},  {"k1_axis", Type::Int},
                     {"k2_axis", Type::Int},           {"k_avg_mm", Type::Float},    {"k_avg_diopter", Type::Float},
                     {"k_cyl_diopter", Type::Float},   {"k_cyl_axis", Type::Int},    {"k_pupil", Type::Float},
                     {"k_pupil_max", Type::Float},     {"k_pupil_min", Type::Float}, {"k_pupil_std", Type::Float},
                     {"measure_mode", Type::Int},      {"reset_index", Type::Int},   {"softwareVersion", Type::Text, 5},
                     {"distance", Type::Float},        {"is_fogging", Type::Int},    {"temporal_rxs_count", Type::Int},
                     {"temporal_ker_count", Type::Int}};
    return f;
}

// Collects the bytes of one frame. The encoding fixed at construction decides the width of
// integer(), real() and text(); the u8 to i64 methods write the same bytes under either encoding.
class Writer
{
public:
    explicit Writer(Encoding e)
        : m_encoding(e)
    {}
    void u8(quint8 v) { m_out.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_out.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_out.append(b, 4);
    }
    void i64(qint64 v)
    {
        char b[8];
        qToLittleEndian(v, b);
        m_out.append(b, 8);
    }
    void integer(double v)
    {
        // Going through qint64 makes negative values wrap in a defined way, since converting a
        // negative double straight to an unsigned type is undefined. Compact keeps the low 16
        // bits: -1 is written as 65535 and 70000 as 4464.
        const qint64 n = qint64(v);
        if (m_encoding == Compact)
            u16(quint16(n));
        else
            u32(quint32(n));
    }
    void real(double v)
    {
        if (m_encoding == Compact) {
            // Rounded to float first and to binary16 second, the same two steps as in
            // asEncodedNumber, so both give the same result. 0.1 becomes 0.0999755859375, and
            // values well above 65504, the largest finite binary16, become infinity.
            const qfloat16 h = qfloat16(static_cast<float>(v));
            quint16 bits;
            std::memcpy(&bits, &h, 2);
            u16(bits);
        } else {
            const float f = float(v);
            quint32 bits;
            std::memcpy(&bits, &f, 4);
            u32(bits);
        }
    }
    // Compact text has no length: it is cut or filled with NUL to its fixed size, so the fields
    // behind it stay at fixed offsets. Full text is preceded by a 16-bit byte count. "OD" is 4F 44
    // in compact with size 2, and 02 00 4F 44 in full.
    void text(const QString &s, int fixedSize)
    {
        QByteArray b = s.toUtf8();
        if (m_encoding == Compact) {
            // The cut counts UTF-8 bytes, not characters: with size 5, "8.10.0" is written as
            // "8.10.".
            b = b.left(fixedSize);
            b.append(QByteArray(fixedSize - b.size(), '\0'));
            m_out += b;
        } else {
            // Cut to the largest size the 16-bit count can hold; otherwise the count would wrap
            // and a reader would lose its place.
            b = b.left(0xFFFF);
            u16(quint16(b.size()));
            m_out += b;
        }
    }
    void field(const Field &f, const QJsonValue &v)
    {
        switch (f.type) {
        case Type::Int:
            integer(v.toDouble());
            break;
        case Type::Float:
            real(v.toDouble());
            break;
        case Type::Text:
            text(v.toString(), f.textSize);
            break;
        }
    }
    QByteArray &bytes() { return m_out; }

private:
    Encoding m_encoding;
    QByteArray m_out;
};

const QList<Field> &fieldsOf(Kind kind)
{
    return kind == Aberrometry ? aberrometryFields() : kind == Keratometry ? keratometryFields() : recordFields();
}

// Byte layout: 0 to 3 the magic, 4 the kind, 5 the encoding, 6 to 13 the message id, 14 hasMore,
// 15 to 18 the count. setMessageId relies on the id's place, so nothing may be inserted before it.
void header(Writer &w, Kind kind, Encoding encoding, qint64 messageId, bool hasMore, int count)
{
    w.bytes().append("ZVDB", 4);
    w.u8(quint8(kind));
    w.u8(quint8(encoding));
    w.i64(messageId);
    w.u8(hasMore ? 1 : 0);
    w.u32(quint32(count));
}

} // namespace

// Also the column order of the aberrometry rows held in the store: a field added here changes the
// stride of all code that walks them.
const QList<Field> &aberrometryFields()
{
    static const QList<Field> f{{"nframe", Type::Int},     {"pupil", Type::Float},    {"num_spots", Type::Int},
                                {"x_center", Type::Float}, {"y_center", Type::Float}, {"m", Type::Float},
                                {"j0", Type::Float},       {"j45", Type::Float},      {"m_chern", Type::Float}};
    return f;
}

const QList<Field> &keratometryFields()
{
    static const QList<Field> f{{"nframe", Type::Int},
                                {"distance", Type::Float},
                                {"pupil_size", Type::Float},
                                {"pupil_x_center", Type::Float},
                                {"pupil_y_center", Type::Float},
                                {"hint", Type::Float},
                                {"hext", Type::Float},
                                {"ext_std", Type::Float},
                                {"or_center_x", Type::Float},
                                {"or_center_y", Type::Float},
                                {"ir_center_x", Type::Float},
                                {"ir_center_y", Type::Float},
                                {"kavg", Type::Float},
                                {"k1", Type::Float},
                                {"k2", Type::Float},
                                {"angle", Type::Int}};
    return f;
}

const QList<Field> &recordFields()
{
    static const QList<Field> f = makeRecordFields();
    return f;
}

// Names are matched case-sensitively; for an unknown one *encoding keeps its value.
bool encodingFrom(const QString &name, Encoding *encoding)
{
    if (name == QLatin1String("compact"))
        *encoding = Compact;
    else if (name == QLatin1String("full"))
        *encoding = Full;
    else
        return false;
    return true;
}

QString encodingName(Encoding encoding)
{
    return encoding == Compact ? QStringLiteral("compact") : QStringLiteral("full");
}

double asEncodedNumber(Type type, double value, Encoding encoding)
{
    if (type == Type::Int) {
        const qint64 n = qint64(value);
        return encoding == Compact ? double(quint16(n)) : double(quint32(n));
    }
    return encoding == Compact ? double(float(qfloat16(float(value)))) : double(float(value));
}

QJsonValue asEncoded(const Field &field, const QJsonValue &value, Encoding encoding)
{
    switch (field.type) {
    case Type::Int:
        return qint64(asEncodedNumber(Type::Int, value.toDouble(), encoding));
    case Type::Float:
        return asEncodedNumber(Type::Float, value.toDouble(), encoding);
    case Type::Text: {
        QByteArray b = value.toString().toUtf8();
        if (encoding == Full)
            return QString::fromUtf8(b.left(0xFFFF));
        b = b.left(field.textSize);
        // Removes the NUL padding that Writer::text adds. Blanks at the end of the original text
        // go with it, so "8.1 " reads back as "8.1".
        while (!b.isEmpty() && (b.endsWith('\0') || b.endsWith(' ')))
            b.chop(1);
        return QString::fromUtf8(b);
    }
    }
    return {};
}

// The result has every listed key, with 0 or an empty text where `values` lacks one, and no key
// outside the list.
QJsonObject asEncoded(const QList<Field> &fields, const QJsonObject &values, Encoding encoding)
{
    QJsonObject out;
    for (const Field &f : fields)
        out.insert(QLatin1String(f.key), asEncoded(f, values.value(QLatin1String(f.key)), encoding));
    return out;
}

QByteArray encode(Kind kind, Encoding encoding, qint64 messageId, bool hasMore, const QList<QJsonObject> &records)
{
    Writer w(encoding);
    header(w, kind, encoding, messageId, hasMore, int(records.size()));
    const QList<Field> &fields = fieldsOf(kind);
    for (const QJsonObject &r : records)
        for (const Field &f : fields)
            w.field(f, r.value(QLatin1String(f.key)));
    return w.bytes();
}

// `first` and `count` are in rows, not values: with a stride of 9, first = 2 starts at value 18.
// The caller must keep first + count within the rows present, as nothing is clamped here. Rows
// hold numbers, so there is no text case.
QByteArray encodeRows(Kind kind, Encoding encoding, qint64 messageId, bool hasMore, const QVector<double> &values,
                      int first, int count)
{
    Writer w(encoding);
    header(w, kind, encoding, messageId, hasMore, count);
    const QList<Field> &fields = fieldsOf(kind);
    const qsizetype stride = fields.size();
    for (int i = first; i < first + count; ++i)
        for (qsizetype k = 0; k < stride; ++k) {
            const double v = values.at(i * stride + k);
            if (fields.at(k).type == Type::Int)
                w.integer(v);
            else
                w.real(v);
        }
    return w.bytes();
}

void setMessageId(QByteArray &frame, qint64 messageId)
{
    // 14 is the end of the id, 6 + 8 bytes; a shorter frame is left unchanged.
    if (frame.size() < 14)
        return;
    qToLittleEndian(messageId, frame.data() + 6);
}

} // namespace SimDbEncoder
