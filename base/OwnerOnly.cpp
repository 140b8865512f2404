#include "OwnerOnly.h"

#include "LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool OwnerOnly::makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    if (!QFile::setPermissions(path, FolderPermissions))
        qCWarning(lcApp) << "Cannot make the folder private:" << path;
    return true;
}

namespace {
constexpr QFileDevice::Permissions ModeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
} // namespace

bool OwnerOnly::restrictFile(const QString &path, QFileDevice::Permissions permissions)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return true;
    if ((info.permissions() & ModeBits) == permissions)
        return true;
    if (QFile::setPermissions(path, permissions))
        return true;
    qCWarning(lcApp) << "Cannot make the file private:" << path;
    return false;
}

void OwnerOnly::restrictFolder(const QString &path, const QStringList &except)
{
    const QDir dir(path);
    if (!dir.exists())
        return;
    if (!QFile::setPermissions(path, FolderPermissions))
        qCWarning(lcApp) << "Cannot make the folder private:" << path;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!except.contains(name))
            restrictFile(dir.filePath(name));
    }
}
