/*
 * Feeds arbitrary bytes to the message parser and aborts when an accepted message does not survive
 * serialising and parsing again; input that the parser rejects ends the run.
 */
#include "ProtocolMessage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));
    bool ok = false;
    const QJsonObject o = ProtocolMessage::parse(in, &ok);
    if (!ok)
        return 0;
    ProtocolMessage::messageId(o);
    // Serialised and parsed again, a message stays the same.
    bool ok2 = false;
    if (ProtocolMessage::parse(ProtocolMessage::serialize(o), &ok2) != o || !ok2)
        abort();
    return 0;
}
