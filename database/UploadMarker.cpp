/*
 * Marks a batch of results as uploaded and deletes the frame rows read for it, in one transaction
 * on a local connection. The ids become an SQL list, three statements run in turn, and the first
 * failure rolls back and returns false. The row id limits come from the read that produced the
 * batch.
 */
#include "UploadMarker.h"
#include "LogCategories.h"

#include "DbConnection.h"

#include <QDebug>
#include <QStringList>

bool UploadMarker::markUploaded(const QString &databaseFile, const QList<int> &ids, const UploadFramesRead &framesRead,
                                bool verbose)
{
    // Nothing to mark counts as success, and the file is not opened.
    if (ids.isEmpty()) {
        if (verbose)
            qCDebug(lcDb) << "[DbController] No result ids to mark as uploaded.";
        return true;
    }
    DbConnection conn(databaseFile, QStringLiteral("uploadWriter"));
    if (verbose)
        qCDebug(lcDb) << "[DbController] Opening DB to mark uploaded results";
    if (!conn.open()) {
        if (verbose)
            qCWarning(lcDb) << "[DbController] ERROR opening database";
        return false;
    }
    // Only integers reach the statement text.
    QStringList list;
    for (int id : ids)
        list << QString::number(id);
    // Ids 3 and 7 give 3,7, so the update ends in id IN (3,7).
    const QString inList = list.join(QLatin1Char(','));
    if (!conn.begin())
        return false;
    // Both deletes stop at the limit of the read: with a limit of 40, frame row 41 of the same
    // result stays.
    const struct
    {
        QString sql;
        const char *error;
    } steps[] = {
        {QStringLiteral("UPDATE results SET uploaded = 1 WHERE id IN (%1);").arg(inList),
         "[DbController] ERROR updating results:"},
        {QStringLiteral("DELETE FROM aberrometry_db WHERE results_id IN (%1) AND id <= %2;")
             .arg(inList)
             .arg(framesRead.lastAberrometryId),
         "[DbController] ERROR deleting aberrometry_db frames:"},
        {QStringLiteral("DELETE FROM keratometry_db WHERE results_id IN (%1) AND id <= %2;")
             .arg(inList)
             .arg(framesRead.lastKeratometryId),
         "[DbController] ERROR deleting keratometry_db frames:"},
    };
    for (const auto &step : steps) {
        if (!conn.exec(step.sql)) {
            qCWarning(lcDb) << step.error << conn.lastError();
            conn.rollback();
            qCWarning(lcDb) << "[DbController] Transaction rolled back.";
            return false;
        }
    }
    // A failed commit may leave the transaction open; the rollback ends it and the results stay
    // not uploaded.
    if (!conn.commit()) {
        conn.rollback();
        return false;
    }
    if (verbose) {
        qCDebug(lcDb) << "[DbController] Results marked as uploaded and frames deleted:" << ids.size();
        qCDebug(lcDb) << "[DbController] Closed DB after marking uploaded results.";
    }
    return true;
}
