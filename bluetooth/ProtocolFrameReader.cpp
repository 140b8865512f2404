/*
 * Splits a byte stream into frames, one step per call of next(): the first call takes the length
 * word, and later ones gather the prefix and payload, reporting a waiting event while bytes are
 * lacking. The fields of the current frame survive between calls, so the caller simply calls again
 * when more data arrives. Until a first payload is accepted the frame mode is a guess; that
 * payload locks it for the frames that follow.
 */
#include "ProtocolFrameReader.h"

#include "BoundedInflate.h"

using Mode = ProtocolFrame::Mode;

bool ProtocolFrameReader::lockFrameMode(Mode mode)
{
    // The first lock counts as a change even when the guessed mode was already right.
    const bool changed = !m_locked || m_mode != mode;
    m_mode = mode;
    m_locked = true;
    if (mode == ProtocolFrame::LegacyQDataStreamFrame)
        m_compressed = false;
    return changed;
}

void ProtocolFrameReader::reset(ByteSource *discardFrom)
{
    // Only the state of the current frame is cleared. The mode and its lock stay, so the next
    // frame is read in the same way.
    m_blockSize = 0;
    m_compressed = false;
    m_prefix.clear();
    m_innerLen = 0;
    m_sniffed = false;
    if (discardFrom) {
        while (discardFrom->bytesAvailable() > 0) {
            // A source that reports bytes but delivers none would otherwise keep this loop running
            // forever.
            if (discardFrom->read(discardFrom->bytesAvailable()).isEmpty())
                break;
        }
    }
}

bool ProtocolFrameReader::parseSerialisedByteArray(const QByteArray &bytes, QByteArray &out)
{
    if (bytes.size() < 4)
        return false;
    const quint32 n = ProtocolFrame::readBigEndian32(bytes);
    // 0xFFFFFFFF is how QDataStream marks a null byte array. The count must also fit behind its
    // own word: 8 bytes can carry a count of at most 4. On failure out is left untouched.
    if (n == 0xFFFFFFFFu || n == 0 || qint64(n) > qint64(bytes.size()) - 4)
        return false;
    out = bytes.mid(4, n);
    return true;
}

ProtocolFrameReader::Event ProtocolFrameReader::next(ByteSource &source)
{
    Event ev;
    // Zero means that no frame is open, which is unambiguous because a length of zero is refused
    // below.
    if (m_blockSize == 0) {
        if (source.bytesAvailable() < 4)
            return ev;
        const quint32 word = ProtocolFrame::readBigEndian32(source.read(4));
        // The top bit marks compression and the rest is the length: 0x80000010 is a compressed
        // frame of 16 bytes.
        const quint32 length = word & ~ProtocolFrame::compressedBit;
        ev.blockSize = length;
        if (length == 0 || length > ProtocolFrame::maxLength) {
            reset();
            ev.type = Event::InvalidLength;
            return ev;
        }
        m_blockSize = length;
        m_compressed = (word & ProtocolFrame::compressedBit) != 0;
        ev.type = Event::NewLengthWord;
        ev.buffered = source.bytesAvailable();
        return ev;
    }
    ev.blockSize = m_blockSize;

    // An unlocked socket guesses the mode from the first four payload bytes; a locked legacy
    // socket reads its inner length the same way.
    const bool legacyLocked = m_locked && m_mode == ProtocolFrame::LegacyQDataStreamFrame;
    // A locked raw frame needs no prefix, and an unlocked one shorter than four bytes must not
    // read one, as it would take bytes of the next frame.
    const bool wantPrefix = legacyLocked || (!m_locked && m_blockSize >= 4);
    if (wantPrefix && m_prefix.size() < 4) {
        // The prefix may arrive in pieces; each call asks only for what is still missing.
        m_prefix += source.read(4 - m_prefix.size());
        if (m_prefix.size() < 4) {
            ev.type = Event::WaitingPrefix;
            ev.buffered = source.bytesAvailable();
            ev.needed = 4 - m_prefix.size();
            return ev;
        }
        m_innerLen = ProtocolFrame::readBigEndian32(m_prefix);
    }
    if (!m_locked && !m_sniffed) {
        // The guess is made once per frame, so calls that resume after waiting keep to it. If no
        // test below matches, the mode stays as it was.
        m_sniffed = true;
        // Only raw frames can be compressed; the qCompress size word (first byte 0 below
        // 16 MiB) would otherwise pass for a legacy inner length and stall the read.
        if (m_blockSize < 4 || m_compressed) {
            m_mode = ProtocolFrame::NewRawFrame;
        } else if (m_prefix.at(0) == '{' || m_prefix.at(0) == '[' || ProtocolFrame::looksBinary(m_prefix)) {
            m_mode = ProtocolFrame::NewRawFrame;
        } else if ((m_innerLen >= 1 && m_innerLen <= ProtocolFrame::maxLength &&
                    (m_innerLen == m_blockSize || m_innerLen == m_blockSize - 4)) ||
                   m_prefix.at(0) == 0) {
            // With an outer length of 20, a prefix of 00 00 00 10 reads as 16 = 20 - 4 and so as
            // an inner length.
            m_mode = ProtocolFrame::LegacyQDataStreamFrame;
        }
    }

    qint64 needed = 0;
    if (m_mode == ProtocolFrame::NewRawFrame) {
        // The prefix already belongs to a raw payload: of 20 bytes, 16 are left to read after a
        // prefix of four.
        needed = qint64(m_blockSize) - m_prefix.size();
    } else {
        // The device may count the inner length word in the outer one (N = L - 4) or not (N = L).
        const bool fits = m_innerLen == m_blockSize || qint64(m_innerLen) == qint64(m_blockSize) - 4;
        // A locked legacy frame must have matching lengths. While unlocked, a mismatch passes,
        // because the mode is only a guess and pickFirstPayload() still judges the bytes.
        if ((legacyLocked && !fits) || m_innerLen > ProtocolFrame::maxLength) {
            reset();
            ev.type = Event::InvalidLength;
            return ev;
        }
        needed = m_innerLen;
    }
    if (needed < 0)
        needed = 0;
    // Nothing is consumed until the whole remainder is buffered, so the next call computes the
    // same amount again.
    if (source.bytesAvailable() < needed) {
        ev.type = Event::WaitingPayload;
        ev.buffered = source.bytesAvailable();
        ev.needed = needed;
        return ev;
    }

    QByteArray payload = m_mode == ProtocolFrame::NewRawFrame ? m_prefix : QByteArray();
    const QByteArray body = source.read(needed);
    if (body.size() < needed) {
        // Only a misbehaving source gets here; keep what was read and wait for the rest.
        ev.type = Event::WaitingPayload;
        ev.shortRead = true;
        ev.buffered = source.bytesAvailable();
        ev.needed = needed;
        // Put the bytes back into the frame's prefix so nothing is lost.
        if (m_mode == ProtocolFrame::NewRawFrame)
            m_prefix += body;
        return ev;
    }
    payload += body;

    if (!m_locked) {
        if (!pickFirstPayload(source, payload)) {
            reset();
            ev.type = Event::FrameDropped;
            return ev;
        }
        const bool binary = ProtocolFrame::isDatabaseFrame(payload) || ProtocolFrame::isTransferFrame(payload);
        ev.firstPayload = true;
        ev.compressed = m_compressed;
        // Binary payloads and compressed frames lock the raw mode whatever was guessed, since
        // neither occurs in the legacy form.
        ev.modeChanged = lockFrameMode((binary || m_compressed) ? ProtocolFrame::NewRawFrame : m_mode);
        // Cleared only after the two lines above have used it, and before the block below, which
        // would inflate the first payload a second time.
        m_compressed = false;
    }
    if (m_compressed && m_mode == ProtocolFrame::NewRawFrame) {
        payload = BoundedInflate::uncompress(payload);
        if (payload.isEmpty()) {
            reset();
            ev.type = Event::FrameDropped;
            return ev;
        }
    }
    // Closes the frame, so that the next call starts at a length word.
    reset();
    ev.type = Event::Payload;
    ev.payload = payload;
    return ev;
}

// Tests the payload as read, then under the other readings of the frame. On success payload holds
// the accepted form and m_mode the mode that explains it.
bool ProtocolFrameReader::pickFirstPayload(ByteSource &source, QByteArray &payload)
{
    if (ProtocolFrame::isAcceptableFirstPayload(payload))
        return true;
    if (m_mode == ProtocolFrame::NewRawFrame) {
        if (m_compressed) {
            const QByteArray inflated = BoundedInflate::uncompress(payload);
            if (ProtocolFrame::isAcceptableFirstPayload(inflated)) {
                payload = inflated;
                return true;
            }
        }
        QByteArray inner;
        bool parsed = parseSerialisedByteArray(payload, inner);
        // Equal lengths mean that the outer one left out the inner word, so the frame's last four
        // bytes are still in the source. With both at 20, the frame takes 24 bytes after the outer
        // word, of which 20 have been read.
        if (!parsed && m_innerLen == m_blockSize && source.bytesAvailable() >= 4) {
            payload += source.read(4);
            parsed = parseSerialisedByteArray(payload, inner);
        }
        if (parsed && ProtocolFrame::isAcceptableFirstPayload(inner)) {
            payload = inner;
            m_mode = ProtocolFrame::LegacyQDataStreamFrame;
            // Left set, this flag would make next() lock the raw mode instead of the legacy one
            // found here.
            m_compressed = false;
            return true;
        }
        return false;
    }
    // The payload without its prefix was refused above, so the four bytes taken for an inner
    // length may be data; they are put back in front and the whole is tried as a raw payload.
    const QByteArray whole = m_prefix.size() == 4 ? m_prefix + payload : payload;
    QList<QByteArray> candidates{whole};
    if (m_compressed)
        candidates << BoundedInflate::uncompress(whole);
    candidates << payload;
    if (m_compressed)
        candidates << BoundedInflate::uncompress(payload);
    for (const QByteArray &candidate : candidates) {
        if (ProtocolFrame::isAcceptableFirstPayload(candidate)) {
            payload = candidate;
            m_mode = ProtocolFrame::NewRawFrame;
            return true;
        }
    }
    return false;
}
