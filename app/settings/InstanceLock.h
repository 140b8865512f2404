#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// One running application per data folder: two would overwrite each other's paired devices,
// settings and staging files (the last writer wins). The lock is a file in the data folder that
// names the process holding it; one left by a process that is gone is taken over.
class InstanceLock
{
public:
    enum class State {
        Held,       // this process has it
        Taken,      // another running process has it
        Unavailable // the file cannot be written (a full disk, a read-only folder): not locked
    };

    explicit InstanceLock(const QString &dataFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    State acquire();
    QString filePath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
