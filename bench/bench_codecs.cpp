// Throughput of the device-link decoders on frames of realistic size.
#include "DatabaseFrame.h"
#include "ProtocolFrame.h"
#include "ProtocolFrameReader.h"
#include "TransferFrame.h"

#include <QtEndian>

#include <benchmark/benchmark.h>

namespace {

// The header comes to 19 bytes: the four letters, kind, encoding, eight filler bytes, a zero and
// the record count as a little-endian 32-bit number. With 80 records of 18 bytes the frame is 19 +
// 1440 = 1459 bytes long.
QByteArray dbFrame(int kind, int encoding, int count, int recordSize)
{
    QByteArray f("ZVDB");
    f.append(char(kind)).append(char(encoding));
    f.append(QByteArray(8, '\x01')).append('\0');
    char n[4];
    qToLittleEndian<quint32>(quint32(count), n);
    f.append(n, 4);
    // The cast keeps the low byte; as 31 is odd, the body runs through all 256 byte values before
    // it repeats.
    for (int i = 0; i < count * recordSize; ++i)
        f.append(char(i * 31));
    return f;
}

void BM_AberrometryFrames(benchmark::State &state)
{
    const QByteArray frame = dbFrame(1, 2, 80, 18);
    for (auto _ : state) {
        bool ok = false;
        // Without DoNotOptimize the compiler could drop a decode whose result nobody reads.
        benchmark::DoNotOptimize(DatabaseFrame::decodeDatabaseFrame(frame, &ok));
    }
    state.SetBytesProcessed(state.iterations() * frame.size());
}
BENCHMARK(BM_AberrometryFrames);

void BM_KeratometryFrames(benchmark::State &state)
{
    const QByteArray frame = dbFrame(2, 1, 170, 64);
    for (auto _ : state) {
        bool ok = false;
        benchmark::DoNotOptimize(DatabaseFrame::decodeDatabaseFrame(frame, &ok));
    }
    state.SetBytesProcessed(state.iterations() * frame.size());
}
BENCHMARK(BM_KeratometryFrames);

void BM_TransferChunk(benchmark::State &state)
{
    TransferFrameHeader h;
    h.filename = "firmware.bin";
    const QByteArray frame = TransferFrame::buildTransferFrame(h, QByteArray(8192, 'f'));
    for (auto _ : state) {
        // Both outputs are new in each pass, so no decode starts with what the last one left.
        TransferFrameHeader out;
        QByteArray payload;
        benchmark::DoNotOptimize(TransferFrame::decodeTransferFrame(frame, &out, &payload));
    }
    state.SetBytesProcessed(state.iterations() * frame.size());
}
BENCHMARK(BM_TransferChunk);

void BM_ReaderByteByByte(benchmark::State &state)
{
    const QByteArray json = R"({"messageId":1,"payload":{"battery":80},"response":"shadowAvailable"})";
    QByteArray stream;
    for (int i = 0; i < 50; ++i)
        stream += ProtocolFrame::frameJson(json, ProtocolFrame::NewRawFrame);
    // One iteration is the whole stream of 50 frames, read by a new reader from an empty source.
    for (auto _ : state) {
        ProtocolFrameReader reader;
        BufferByteSource source;
        int payloads = 0;
        for (char c : stream) {
            source.append(QByteArray(1, c));
            // One byte can release more than one event, so the reader is drained before the next
            // byte: a payload or a new length word asks again, while other events end the loop.
            for (;;) {
                const auto ev = reader.next(source);
                if (ev.type == ProtocolFrameReader::Event::Payload)
                    ++payloads;
                else if (ev.type != ProtocolFrameReader::Event::NewLengthWord)
                    break;
            }
        }
        benchmark::DoNotOptimize(payloads);
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_ReaderByteByByte);

} // namespace

BENCHMARK_MAIN();
