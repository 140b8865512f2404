/*
 * Checks the declared size, then inflates the zlib stream behind it into a buffer that grows in
 * steps, and hands the bytes out only if the stream ended properly within the limit.
 */
#include "BoundedInflate.h"

#include <zlib.h>

#include <algorithm>

QByteArray BoundedInflate::uncompress(const QByteArray &compressed, bool *ok, qsizetype limit)
{
    // Cleared first, so each early return already reports failure.
    if (ok)
        *ok = false;
    if (compressed.size() < 5)
        return {};
    const auto *in = reinterpret_cast<const uchar *>(compressed.constData());
    // Most significant byte first: 00 00 10 00 gives 4096. The value serves only to refuse input,
    // never to size the buffer.
    const quint32 declared = (quint32(in[0]) << 24) | (quint32(in[1]) << 16) | (quint32(in[2]) << 8) | quint32(in[3]);
    if (qsizetype(declared) > limit)
        return {};

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = const_cast<Bytef *>(in + 4);
    stream.avail_in = uInt(compressed.size() - 4);

    QByteArray out;
    qsizetype produced = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        // With the default limit the buffer doubles from 4096 to 16777216, then gains one last
        // byte.
        if (produced == out.size()) {
            if (out.size() >= limit + 1) {
                rc = Z_BUF_ERROR;
                break;
            }
            // Grow geometrically from a small start, one byte past the limit so that an
            // over-long stream is noticed rather than cut.
            const qsizetype grown = std::min<qsizetype>(std::max<qsizetype>(out.size() * 2, 4096), limit + 1);
            out.resize(grown);
        }
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        stream.avail_out = uInt(out.size() - produced);
        rc = inflate(&stream, Z_NO_FLUSH);
        produced = out.size() - stream.avail_out;
        if (rc == Z_STREAM_END)
            break;
        // A buffer error with no output space left only means the buffer must grow, so the loop
        // goes on.
        if (rc != Z_OK && !(rc == Z_BUF_ERROR && stream.avail_out == 0))
            break;
        if (rc == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            rc = Z_DATA_ERROR; // truncated stream
            break;
        }
    }
    inflateEnd(&stream);
    if (rc != Z_STREAM_END || produced > limit)
        return {};
    out.resize(produced);
    if (ok)
        *ok = true;
    return out;
}
