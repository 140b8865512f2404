#include "OwnerOnly.h"

#include "LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr QFileDevice::Permissions ModeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Takes away the bits `allowed` lacks and adds none: a file or folder the user made read-only
// stays read-only (the database start-up reports it so), a new one ends with `allowed`.
bool narrow(const QString &path, QFileDevice::Permissions allowed)
{
    const QFileDevice::Permissions current = QFileInfo(path).permissions() & ModeBits;
    const QFileDevice::Permissions wanted = current & allowed;
    return current == wanted || QFile::setPermissions(path, wanted);
}
} // namespace

bool OwnerOnly::makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    if (!narrow(path, FolderPermissions))
        qCWarning(lcApp) << "Cannot make the folder private:" << path;
    return true;
}

bool OwnerOnly::restrictFile(const QString &path, QFileDevice::Permissions permissions)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // Said: the file behind it keeps whatever modes it has.
        qCWarning(lcApp) << "A link is left as it is, the file it points to not made private:" << path << "->"
                         << info.symLinkTarget();
        return true;
    }
    if (!info.isFile())
        return true;
    if (narrow(path, permissions))
        return true;
    qCWarning(lcApp) << "Cannot make the file private:" << path;
    return false;
}

void OwnerOnly::restrictFolder(const QString &path, const QStringList &except)
{
    const QDir dir(path);
    if (!dir.exists())
        return;
    if (!narrow(path, FolderPermissions))
        qCWarning(lcApp) << "Cannot make the folder private:" << path;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!except.contains(name))
            restrictFile(dir.filePath(name));
    }
}
