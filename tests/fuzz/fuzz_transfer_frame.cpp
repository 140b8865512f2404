/*
 * Decodes arbitrary bytes as a transfer frame and aborts when a decoded frame, built again, fails
 * to decode or differs in its payload or one of the four compared header fields.
 */
#include "TransferFrame.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));
    // Input lacking the four-byte mark gets it prepended, so the decoder is always handed bytes
    // that begin with it.
    if (!in.startsWith("ZVTF"))
        in.prepend("ZVTF");
    TransferFrameHeader header;
    QByteArray payload;
    if (!TransferFrame::decodeTransferFrame(in, &header, &payload))
        return 0;
    TransferFrame::transferFrameToJson(header, payload);
    // A decoded frame encodes again to a frame that decodes to the same fields.
    const QByteArray again = TransferFrame::buildTransferFrame(header, payload);
    TransferFrameHeader h2;
    QByteArray p2;
    if (!TransferFrame::decodeTransferFrame(again, &h2, &p2) || p2 != payload || h2.messageId != header.messageId ||
        h2.sentBytes != header.sentBytes || h2.totalBytes != header.totalBytes || h2.more != header.more)
        abort();
    return 0;
}
