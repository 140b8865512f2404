#pragma once

#include "UploadRecord.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>

// Reads the upload batch on the reader's own connection: the not-uploaded results with their
// patient, frames and the reduced patient profile.
class UploadReader
{
public:
    static constexpr int BatchLimit = 100;

    // Invalid when the record has no such field, it is NULL, or its text is empty or "-".
    static QVariant presentRecordValue(const QSqlRecord &record, const QString &fieldName);
    // Milliseconds since the epoch of a stored local date-time, or empty.
    static std::optional<qint64> parseStoredDateTime(const QString &text);
    static QString eyeColumnSuffix(const QString &eye);

    static QList<AberrometryFrame> fetchAberrometryFrames(QSqlDatabase db, int resultsId);
    static QList<KeratometryFrame> fetchKeratometryFrames(QSqlDatabase db, int resultsId);
    static QList<PupilFrame> fetchPupilFrames(QSqlDatabase db, int resultsId);

    // The lowest not-uploaded ids (uploaded NULL does not qualify) that the synchronisation no
    // longer lists as missing frames, at most limit; the ids in the same order, and the frames
    // read. One read transaction: the batch and its frames are one state of the file. False on a
    // driver error.
    static bool readUploadBatch(QSqlDatabase db, const QString &passphrase, const QDate &today,
                                QList<UploadRecord> *records, QList<int> *ids, UploadFramesRead *framesRead,
                                int limit = BatchLimit);
    static UploadRecord buildUploadRecord(QSqlDatabase db, const QSqlRecord &row, const QString &passphrase,
                                          const QDate &today);
};
