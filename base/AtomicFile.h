#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QSaveFile;

// Replaces a file through a temporary file beside it and a rename: the new content is there
// whole, or the old file is untouched. A short write (full disk, file size limit) counts as a
// failure, also when the device would report nothing.
// A symbolic link under the name is replaced by the new file itself: the link's target, which
// may lie anywhere, is never written (QSaveFile on its own would write through the link).
class AtomicFile
{
public:
    enum class Access {
        Kept,     // a new file as the umask makes it, a replaced one with its earlier permissions
        OwnerOnly // 0600 from the staging file on, whatever the file had before
    };

    // False with the reason in *error when any byte did not reach the file or the rename failed.
    static bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                      Access access = Access::Kept);

    // Opens `file` (named after the file to replace) for writing, for writers that stream their
    // content; commit() puts it in place. A link under the name is taken away first. False with
    // the reason in *error: nothing is written then.
    static bool open(QSaveFile &file, QIODevice::OpenMode mode, Access access, QString *error = nullptr);
};
