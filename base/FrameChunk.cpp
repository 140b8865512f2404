/*
 * Reads the JSON frames of an answer into fixed-size rows. fromPayload takes the two arrays,
 * appendRows hands their elements to rowOf one by one, and rowOf looks up the keys in the order of
 * the kind's table, so a value's place in the row is its key's place in the table. Bad input does
 * not stop the reading: it leaves zeros, and an element that is no object still gives a row.
 */
#include "FrameChunk.h"

#include <cmath>
#include <limits>

namespace {

// Position is meaning here: m is at 0, zk1 at 8 and zk21 at 28. AberrometryNonZernike must move
// with any key added before zk1.
const char *const AberrometryKeys[FrameChunk::AberrometryReals] = {
    "m",    "j0",   "j45",  "pupil", "x_center", "y_center", "num_spots", "m_chern", "zk1",  "zk2",
    "zk3",  "zk4",  "zk5",  "zk6",   "zk7",      "zk8",      "zk9",       "zk10",    "zk11", "zk12",
    "zk13", "zk14", "zk15", "zk16",  "zk17",     "zk18",     "zk19",      "zk20",    "zk21"};

// The reals before zk1.
constexpr int AberrometryNonZernike = 8;

const char *const KeratometryKeys[FrameChunk::KeratometryReals] = {
    "distance",    "pupil_size",  "pupil_x_center", "pupil_y_center", "hint", "hext", "ext_std",
    "or_center_x", "or_center_y", "ir_center_x",    "ir_center_y",    "kavg", "k1",   "k2"};

// A number written as a string, such as "1.5", is not converted and reads as 0.
double realOf(const QJsonValue &v)
{
    return v.isDouble() ? v.toDouble() : 0.0;
}

void appendRows(QList<FrameChunk::Row> &rows, FrameChunk::Kind kind, const QJsonValue &frames)
{
    const QJsonArray array = frames.toArray();
    rows.reserve(array.size());
    for (const QJsonValue &frame : array)
        rows.append(FrameChunk::rowOf(kind, frame.toObject()));
}

} // namespace

int FrameChunk::intOf(double v, int fallback)
{
    if (std::isnan(v))
        return fallback;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Clamped before the cast, because casting a double outside int's range is undefined: -2.7
    // gives -2, 3e9 and infinity give 2147483647 or the limit of their sign.
    const double t = std::trunc(v);
    return static_cast<int>(t < lo ? lo : (t > hi ? hi : t));
}

int FrameChunk::intOf(const QJsonValue &value, int fallback)
{
    return value.isDouble() ? intOf(value.toDouble(), fallback) : fallback;
}

const char *const *FrameChunk::realKeys(Kind kind)
{
    return kind == Aberrometry ? AberrometryKeys : KeratometryKeys;
}

FrameChunk::Row FrameChunk::rowOf(Kind kind, const QJsonObject &frame)
{
    Row row;
    const QJsonValue n = frame.value(QLatin1String("nframe"));
    row.numbered = n.isDouble();
    row.nframe = intOf(n, 0);
    if (kind == Aberrometry) {
        // The decoder's frames hold no Zernike terms: once every key of the frame was found
        // among the others, the terms are not looked up (they stay 0 as missing).
        int found = n.isUndefined() ? 0 : 1;
        // A frame of nframe and the eight plain reals has size 9. found reaches 9 at index 7, so
        // the loop ends at 8. With a key unknown to the table, found stays below the size and the
        // terms are looked up.
        for (int at = 0; at < AberrometryReals; ++at) {
            if (at >= AberrometryNonZernike && found >= frame.size())
                break;
            const QJsonValue value = frame.value(QLatin1String(AberrometryKeys[at]));
            found += value.isUndefined() ? 0 : 1;
            row.reals[at] = realOf(value);
        }
    } else {
        // Only the first 14 places are filled; the others keep their 0.
        for (int at = 0; at < KeratometryReals; ++at)
            row.reals[at] = realOf(frame.value(QLatin1String(KeratometryKeys[at])));
        row.angle = intOf(frame.value(QLatin1String("angle")), 0);
    }
    return row;
}

FrameChunk FrameChunk::fromPayload(const QJsonObject &payload)
{
    FrameChunk chunk;
    appendRows(chunk.aberrometry, Aberrometry, payload.value(QLatin1String("aberrometry_frames")));
    appendRows(chunk.keratometry, Keratometry, payload.value(QLatin1String("keratometry_frames")));
    return chunk;
}
