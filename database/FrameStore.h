#pragma once

#include "FrameChunk.h"
#include "SyncQueries.h"

#include <QJsonObject>
#include <QString>

class DbConnection;

// Stores one chunk of frames of one measurement in one transaction. The row is found by the
// local results id alone when one is given, else by the measurement key, which must match
// exactly one row. Storing a chunk twice changes nothing: the result's rows of the chunk's frame
// numbers are replaced, and a chunk at offset 0 replaces all rows of its kind.
class FrameStore
{
public:
    static QString save(const QString &basePath, const QJsonObject &chunk, const QString &serialNumber, int resetIndex,
                        int frameOffset, int resultsId);
    // The same of frames read already (chunk gives only the measurement keys), on conn, an open
    // connection of the calling thread kept across saves (one of its own when null). When
    // stored, *counts (if given) holds the result's frames read in the same transaction: the
    // next offsets of its requests.
    static QString save(DbConnection *conn, const QString &basePath, const QJsonObject &chunk, const FrameChunk &frames,
                        const QString &serialNumber, int resetIndex, int frameOffset, int resultsId,
                        FrameCounts *counts);
};
