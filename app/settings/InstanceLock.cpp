#include "settings/InstanceLock.h"

#include "LogCategories.h"
#include "OwnerOnly.h"

#include <QDir>

InstanceLock::InstanceLock(const QString &dataFolder)
    : m_path(QDir(dataFolder).filePath(QStringLiteral("instance.lock")))
    , m_lock(std::make_unique<QLockFile>(m_path))
{
    // Only a process that is gone gives the lock up: an application may run for days.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

InstanceLock::State InstanceLock::acquire()
{
    if (m_lock->isLocked())
        return State::Held;
    if (m_lock->tryLock(0)) {
        // It names this process and its host: the user's alone, as the rest of the data folder.
        OwnerOnly::restrictFile(m_path);
        return State::Held;
    }
    if (m_lock->error() == QLockFile::LockFailedError)
        return State::Taken;
    qCWarning(lcApp).noquote() << "[startup] Cannot write" << m_path << "- started without the lock of one instance";
    return State::Unavailable;
}
