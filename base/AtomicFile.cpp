#include "AtomicFile.h"

#include "DiskFull.h"
#include "KillPoint.h"
#include "LogCategories.h"
#include "OwnerOnly.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace {
bool failed(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}
} // namespace

bool AtomicFile::open(QSaveFile &file, QIODevice::OpenMode mode, Access access, QString *error)
{
    const QString path = file.fileName();
    // QSaveFile resolves links when it opens: the staging file would go beside the target and
    // the rename replace the target. Without the link, the new file takes its place here.
    const QFileInfo before(path);
    if (before.isSymLink()) {
        qCWarning(lcApp) << "Replacing the link" << path << "(to" << before.symLinkTarget() << ") by a file";
        if (!QFile::remove(path))
            return failed(error, QStringLiteral("Cannot remove the link %1 to %2").arg(path, before.symLinkTarget()));
    }
    if (!file.open(mode | QIODevice::WriteOnly))
        return failed(error, file.errorString());
    // A link planted again while the file opened: the staging file may lie beside its target.
    if (QFileInfo(path).isSymLink()) {
        file.cancelWriting();
        return failed(error, QStringLiteral("The name %1 became a link while it was written").arg(path));
    }
    // Before the first byte: the staging file is what the rename puts in place.
    if (access == Access::OwnerOnly && !file.setPermissions(OwnerOnly::FilePermissions)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failed(error, reason);
    }
    return true;
}

bool AtomicFile::write(const QString &path, const QByteArray &bytes, QString *error, Access access)
{
    QSaveFile file(path);
    if (!open(file, QIODevice::WriteOnly, access, error))
        return false;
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
        return failed(error, reason);
    }
    KillPoint::reach("file-replace");
    if (!file.commit())
        return failed(error, file.errorString());
    return true;
}
