/*
 * Aborts when inflating yields more than the default limit, or any bytes at all with ok false; the
 * same input then serves as plain data for a round trip.
 */
#include "BoundedInflate.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));
    bool ok = false;
    const QByteArray out = BoundedInflate::uncompress(in, &ok);
    if (out.size() > BoundedInflate::defaultLimit || (!ok && !out.isEmpty()))
        abort();
    // What qCompress writes comes back unchanged.
    if (BoundedInflate::uncompress(qCompress(in)) != in)
        abort();
    return 0;
}
