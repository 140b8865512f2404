#pragma once

#include <QByteArray>

// What the frame reader reads from: the worker's socket, or a buffer in tests.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray peek(qint64 maxSize) = 0;
    virtual QByteArray read(qint64 maxSize) = 0;
};

// A byte source over an in-memory buffer that can be fed a little at a time.
class BufferByteSource : public ByteSource
{
public:
    BufferByteSource() = default;
    explicit BufferByteSource(const QByteArray &bytes)
        : m_bytes(bytes)
    {}

    void append(const QByteArray &bytes) { m_bytes.append(bytes); }

    qint64 bytesAvailable() const override { return m_bytes.size() - m_pos; }
    QByteArray peek(qint64 maxSize) override { return m_bytes.mid(m_pos, qMax<qint64>(0, maxSize)); }
    QByteArray read(qint64 maxSize) override
    {
        QByteArray out = peek(maxSize);
        m_pos += out.size();
        if (m_pos > 65536 && m_pos * 2 > m_bytes.size()) {
            m_bytes.remove(0, m_pos);
            m_pos = 0;
        }
        return out;
    }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};
