#pragma once

#include "settings/FileWriter.h"

#include <QString>

#include <memory>

// The PIN and recovery-code lock. The PIN is stored nowhere: system.cache holds the SHA-256 of
// the recovery code derived from salt and PIN, configstore.bin the code scrambled with the
// field-cipher passphrase. Refused PINs and codes share one count, kept in login.lock so that
// neither the pages nor a restart reset it.
class PinLock
{
public:
    static constexpr int MaxRefusals = 3; // the next refusal locks
    static constexpr int LockMs = 30000;

    PinLock(QString settingsDir, QString patientsDir, QString salt, QString passphrase,
            std::unique_ptr<FileWriter> writer = nullptr);

    // First 12 hex digits, upper case, of SHA-256(salt + pin); the pin exactly as passed.
    static QString recoveryCode(const QString &salt, const QString &pin);

    bool loginFileExists() const;
    QString generatePUK(const QString &pin);
    bool checkPIN(const QString &enteredPIN);
    bool checkPUK(const QString &enteredPUK);
    int lockRemainingSeconds();
    bool loggedIn() const { return m_loggedIn; }

    bool writeRecoveryCodeStore(const QString &path, const QString &keyText, const QString &code);

    QString systemCachePath() const;
    QString configStorePath() const;
    QString lockFilePath() const;

private:
    bool matchesSystemCache(const QByteArray &digest) const;
    bool lockedNow();
    void recordRefusal();
    void clearRefusals();
    void readLockFile();
    void writeLockFile();

    QString m_settingsDir;
    QString m_patientsDir;
    QString m_salt;
    QString m_passphrase;
    std::unique_ptr<FileWriter> m_writer;
    int m_failedCount = 0;
    qint64 m_deadlineMs = 0;
    bool m_loggedIn = false;
};
