#pragma once

#include "FrameChunk.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class LittleEndianReader;

// Decoder of the device's binary database frames ("ZVDB"): aberrometry frames, keratometry
// frames and measurement records, each in a full (32-bit) or a compact (16-bit) encoding.
class DatabaseFrame
{
public:
    enum Kind { AberrometryFrames = 1, KeratometryFrames = 2, MeasurementRecords = 3 };
    enum Encoding { Full = 1, Compact = 2 };

    static constexpr int headerSize = 19;
    static constexpr int aberrometrySize[2] = {36, 18}; // full, compact
    static constexpr int keratometrySize[2] = {64, 32};
    static constexpr int compactRecordSize = 143;
    static constexpr int fullRecordMinSize = 246; // plus the three text lengths

    static bool isDatabaseFrame(const QByteArray &bytes);
    // The header's message id, -1 for fewer than 19 bytes.
    static qint64 peekDatabaseFrameMessageId(const QByteArray &bytes);
    // The response object of a valid frame and ok true; an empty object and ok false otherwise.
    static QJsonObject decodeDatabaseFrame(const QByteArray &bytes, bool *ok = nullptr);
    // A valid frame of aberrometry or keratometry frames as *response (its payload holds
    // "hasMore" only) and the frames as *frames, read as decodeDatabaseFrame's objects read;
    // false for another kind or an invalid frame.
    static bool decodeFrameChunk(const QByteArray &bytes, QJsonObject *response, FrameChunk *frames);

    // Exact IEEE 754 binary16 to binary32.
    static float halfToFloat(quint16 half);
    static float readHalf(LittleEndianReader &in);
    // n bytes with trailing NUL and space removed; empty when fewer than n bytes remain.
    static QString readFixedText(LittleEndianReader &in, int n);
    // uint16 length and that many UTF-8 bytes, untrimmed.
    static QString readCountedText(LittleEndianReader &in);

    static QJsonObject decodeAberrometryFrameRecord(LittleEndianReader &in, Encoding encoding);
    static QJsonObject decodeKeratometryFrameRecord(LittleEndianReader &in, Encoding encoding);
    static QJsonObject decodeMeasurementRecord(LittleEndianReader &in, Encoding encoding);
};
