#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file through a temporary file beside it and a rename: the new content is there
// whole, or the old file is untouched. A short write (full disk, file size limit) counts as a
// failure, also when the device would report nothing.
class AtomicFile
{
public:
    // False with the reason in *error when any byte did not reach the file or the rename failed.
    static bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);
};
