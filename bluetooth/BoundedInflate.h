#pragma once

#include <QByteArray>

// Inflates the qCompress format (4-byte big-endian size, then a zlib stream) without trusting
// the declared size: the output grows as the stream yields it and stops at a limit.
class BoundedInflate
{
public:
    static constexpr qsizetype defaultLimit = 16 * 1024 * 1024;

    // The inflated bytes and ok true; empty and ok false for a declared size or output above
    // the limit, a corrupt or truncated stream, or fewer than 5 bytes.
    static QByteArray uncompress(const QByteArray &compressed, bool *ok = nullptr, qsizetype limit = defaultLimit);
};
