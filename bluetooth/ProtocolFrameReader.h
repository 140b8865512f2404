#pragma once

#include "ByteSource.h"
#include "ProtocolFrame.h"

// The receive loop of one socket as a state machine over a byte source. Each call of next()
// takes one step and reports what happened; the caller loops until it is told to wait.
class ProtocolFrameReader
{
public:
    struct Event
    {
        enum Type {
            NeedLengthWord, // fewer than 4 bytes buffered: wait for more, no frame started
            NewLengthWord,  // a valid length word was read
            WaitingPrefix,  // unlocked or legacy socket waits for the 4 bytes after the length word
            WaitingPayload, // the rest of the payload is not there yet
            InvalidLength,  // length word 0, above 16 MiB, or an inner length that fits no form
            FrameDropped,   // undecodable first payload or failed inflation; the loop goes on
            Payload         // a complete payload; the receive state is already reset
        };
        Type type = NeedLengthWord;
        quint32 blockSize = 0;
        qint64 buffered = 0;
        qint64 needed = 0;
        QByteArray payload;
        bool firstPayload = false; // this payload locked the mode
        bool modeChanged = false;  // the lock changed the mode (worth a notice upstream)
        bool compressed = false;   // first payload: still flagged compressed when the mode locked
        bool shortRead = false;    // the source delivered fewer bytes than it announced
    };

    Event next(ByteSource &source);

    // Clears the receive state; the mode and its lock stay. With a source, also discards the
    // bytes buffered there (the DB socket after a frame or an error).
    void reset(ByteSource *discardFrom = nullptr);

    ProtocolFrame::Mode mode() const { return m_mode; }
    bool isLocked() const { return m_locked; }
    void setMode(ProtocolFrame::Mode mode) { m_mode = mode; }
    // Locks the mode; legacy also clears the compressed flag. True when the locked mode changed.
    bool lockFrameMode(ProtocolFrame::Mode mode);
    void unlock() { m_locked = false; }

    quint32 blockSize() const { return m_blockSize; }
    bool compressedFrame() const { return m_compressed; }
    void clearCompressed() { m_compressed = false; }

private:
    bool pickFirstPayload(ByteSource &source, QByteArray &payload);
    static bool parseSerialisedByteArray(const QByteArray &bytes, QByteArray &out);

    quint32 m_blockSize = 0;
    bool m_compressed = false;
    ProtocolFrame::Mode m_mode = ProtocolFrame::NewRawFrame;
    bool m_locked = false;
    QByteArray m_prefix;
    quint32 m_innerLen = 0;
    bool m_sniffed = false;
};
