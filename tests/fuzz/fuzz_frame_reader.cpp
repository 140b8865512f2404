// Feeds the frame reader in chunks chosen by the input; payloads never exceed what came in
// (or the inflate limit), and a legacy or raw frame written by the writer reads back.
#include "ProtocolFrame.h"
#include "ProtocolFrameReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first two bytes steer the run and the rest is the stream. With exactly two bytes the
    // stream is empty and only the round trip runs.
    if (size < 2)
        return 0;
    // Gives 1 to 64, so the loop over the stream always advances: 200 % 64 is 8, hence chunks of 9
    // bytes.
    const int chunk = 1 + data[0] % 64;
    const bool discard = data[1] & 1;
    const QByteArray stream(reinterpret_cast<const char *>(data) + 2, qsizetype(size - 2));
    ProtocolFrameReader reader;
    // Bit 2 counts only when bit 1 is set: 6 locks the legacy mode, 2 the raw mode, and 4 locks
    // nothing.
    if (data[1] & 2)
        reader.lockFrameMode((data[1] & 4) ? ProtocolFrame::LegacyQDataStreamFrame : ProtocolFrame::NewRawFrame);
    BufferByteSource source;
    for (qsizetype pos = 0; pos < stream.size(); pos += chunk) {
        source.append(stream.mid(pos, chunk));
        // The cap ends the loop even if the reader keeps returning events without asking for more
        // bytes.
        for (int steps = 0; steps < 100000; ++steps) {
            const auto ev = reader.next(source);
            using E = ProtocolFrameReader::Event;
            if (ev.type == E::NeedLengthWord || ev.type == E::WaitingPrefix || ev.type == E::WaitingPayload)
                break;
            if (ev.type == E::InvalidLength) {
                reader.reset(discard ? &source : nullptr);
                break;
            }
            if (ev.type == E::Payload) {
                // Inflating may make a payload larger than the stream, so size alone is a failure
                // only above 16 MiB as well.
                if (ev.payload.size() > stream.size() && ev.payload.size() > 16 * 1024 * 1024)
                    abort();
                if (discard)
                    reader.reset(&source);
            }
        }
    }

    // Round trip through the writer.
    const QByteArray json = "{\"response\":\"x\",\"v\":\"" + stream.toBase64() + "\"}";
    for (auto mode : {ProtocolFrame::NewRawFrame, ProtocolFrame::LegacyQDataStreamFrame}) {
        ProtocolFrameReader back;
        back.setMode(mode);
        BufferByteSource src(ProtocolFrame::frameJson(json, mode));
        QByteArray got;
        // If no payload comes within ten steps, got stays empty and differs from json, which
        // aborts too.
        for (int steps = 0; steps < 10; ++steps) {
            const auto ev = back.next(src);
            if (ev.type == ProtocolFrameReader::Event::Payload) {
                got = ev.payload;
                break;
            }
        }
        if (got != json)
            abort();
    }
    return 0;
}
