#pragma once

#include <QList>
#include <QString>

// Marks an uploaded batch: uploaded = 1 on the results and their frames deleted, in one
// transaction; a failure rolls back everything.
class UploadMarker
{
public:
    static bool markUploaded(const QString &databaseFile, const QList<int> &ids, bool verbose = false);
};
