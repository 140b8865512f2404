#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

// Patient files and the folders that hold them belong to the account that runs the application:
// files 0600, folders 0700, set explicitly so that the umask of the session does not decide.
class OwnerOnly
{
public:
    static constexpr QFileDevice::Permissions FilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions FolderPermissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Files others may read but never change (the translation database the interface shows).
    static constexpr QFileDevice::Permissions SharedReadPermissions =
        FilePermissions | QFileDevice::ReadGroup | QFileDevice::ReadOther;

    // Creates the folder with its missing parents and makes it (not the parents) 0700; an
    // existing folder loses every bit beyond 0700 (none is added). False when it does not exist
    // afterwards.
    static bool makeFolder(const QString &path);
    // Takes from an existing file every bit beyond these permissions (0600 by default), adding
    // none; true when there is none. A symbolic link is left alone: its target is not ours to change.
    static bool restrictFile(const QString &path, QFileDevice::Permissions permissions = FilePermissions);
    // The folder narrowed to 0700 and every file directly in it to 0600, but those named in `except`.
    static void restrictFolder(const QString &path, const QStringList &except = {});
};
