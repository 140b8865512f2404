#pragma once

#include <QByteArray>

#include <cstring>

// Bounds-checked little-endian reads over a byte array. A read past the end sets the failed
// flag and yields zero; the position never passes the end.
class LittleEndianReader
{
public:
    explicit LittleEndianReader(const QByteArray &bytes, qsizetype pos = 0)
        : m_bytes(bytes)
        , m_pos(pos)
    {}

    bool failed() const { return m_failed; }
    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return m_bytes.size() - m_pos; }

    quint8 u8() { return quint8(unsignedValue(1)); }
    quint16 u16() { return quint16(unsignedValue(2)); }
    quint32 u32() { return quint32(unsignedValue(4)); }
    quint64 u64() { return unsignedValue(8); }
    qint32 i32() { return qint32(u32()); }
    qint64 i64() { return qint64(u64()); }
    float f32()
    {
        const quint32 bits = u32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // Exactly n bytes, or an empty array and the failed flag.
    QByteArray bytes(qsizetype n)
    {
        if (n < 0 || remaining() < n) {
            m_failed = true;
            m_pos = m_bytes.size();
            return {};
        }
        const QByteArray out = m_bytes.mid(m_pos, n);
        m_pos += n;
        return out;
    }

private:
    quint64 unsignedValue(int size)
    {
        if (remaining() < size) {
            m_failed = true;
            m_pos = m_bytes.size();
            return 0;
        }
        quint64 v = 0;
        for (int i = 0; i < size; ++i)
            v |= quint64(quint8(m_bytes.at(m_pos + i))) << (8 * i);
        m_pos += size;
        return v;
    }

    const QByteArray &m_bytes;
    qsizetype m_pos;
    bool m_failed = false;
};
