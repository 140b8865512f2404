#pragma once

#include "UploadRecord.h"

#include <QList>
#include <QString>

// Marks an uploaded batch: uploaded = 1 on the results and the frames the batch read of them
// deleted, in one transaction; a failure rolls back everything. A frame stored after the read
// stays.
class UploadMarker
{
public:
    static bool markUploaded(const QString &databaseFile, const QList<int> &ids, const UploadFramesRead &framesRead,
                             bool verbose = false);
};
