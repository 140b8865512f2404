#include "AtomicFile.h"

#include "DiskFull.h"
#include "KillPoint.h"
#include "OwnerOnly.h"

#include <QSaveFile>

#include <cerrno>

bool AtomicFile::write(const QString &path, const QByteArray &bytes, QString *error, Access access)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Before the first byte: the staging file is what the rename puts in place.
    if (access == Access::OwnerOnly && !file.setPermissions(OwnerOnly::FilePermissions)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    // The write, the flush of the buffer and the size on disk are checked one by one: the
    // commit alone would rename a file whose last block never reached the disk.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        const int lastErrno = errno;
        // A regular file's write stops short, without an error of its own, only where the room
        // ran out: the disk, a quota or the file size limit.
        const QString reason = file.error() == QFileDevice::NoError || file.error() == QFileDevice::ResourceError ||
                                       DiskFull::isErrorNumber(lastErrno) || DiskFull::isDiskFull(file.errorString())
                                   ? DiskFull::reason()
                                   : file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    KillPoint::reach("file-replace");
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
