/*
 * Checks an entered PIN or recovery code against one digest on disk and slows down guessing. The
 * recovery code is derived from salt and PIN, and system.cache holds the SHA-256 of that code, so
 * the same file answers both checks. Each check asks lockedNow() first, then compares, then
 * records the refusal or clears the count. Both share one count and one deadline, kept in
 * login.lock so that a restart restores them.
 */
#include "settings/PinLock.h"

#include "FieldCipher.h"
#include "OwnerOnly.h"
#include "Timing.h"

#include "LogCategories.h"
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QByteArray sha256(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}
} // namespace

PinLock::PinLock(QString settingsDir, QString patientsDir, QString salt, QString passphrase,
                 std::unique_ptr<FileWriter> writer)
    : m_settingsDir(std::move(settingsDir))
    , m_patientsDir(std::move(patientsDir))
    , m_salt(std::move(salt))
    , m_passphrase(std::move(passphrase))
    , m_writer(writer ? std::move(writer) : std::make_unique<FileWriter>())
{
    readLockFile();
}

QString PinLock::recoveryCode(const QString &salt, const QString &pin)
{
    // The code is the first 12 hex digits in upper case. Stored digests cover exactly this text,
    // so another length or case would make existing PINs fail.
    return QString::fromLatin1(sha256(salt + pin).toHex().left(12)).toUpper();
}

QString PinLock::systemCachePath() const
{
    return m_settingsDir + QStringLiteral("/system.cache");
}

QString PinLock::configStorePath() const
{
    return m_patientsDir + QStringLiteral("/Databases/configstore.bin");
}

QString PinLock::lockFilePath() const
{
    return m_settingsDir + QStringLiteral("/login.lock");
}

bool PinLock::loginFileExists() const
{
    return QFile::exists(systemCachePath());
}

// Returns the new recovery code, or an empty string when the PIN was not changed. A failed
// configstore.bin is only logged, because system.cache already holds the new PIN by then.
QString PinLock::generatePUK(const QString &pin)
{
    const QString code = recoveryCode(m_salt, pin);
    // Only a committed system.cache makes the code valid; otherwise the old PIN stays in force.
    if (!m_writer->write(systemCachePath(), sha256(code))) {
        qCWarning(lcApp) << "[Main Controller] Could not write system.cache; the previous PIN stays in force";
        return QString();
    }
    OwnerOnly::makeFolder(m_patientsDir + QStringLiteral("/Databases"));
    if (!writeRecoveryCodeStore(configStorePath(), m_passphrase, code))
        qCWarning(lcApp) << "[Main Controller] Could not write configstore.bin";
    return code;
}

bool PinLock::writeRecoveryCodeStore(const QString &path, const QString &keyText, const QString &code)
{
    return m_writer->write(path, FieldCipher::xorWithKeyDigest(code.toUtf8(), keyText, 0));
}

bool PinLock::matchesSystemCache(const QByteArray &digest) const
{
    QFile f(systemCachePath());
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(lcApp) << "[Main Controller] system.cache cannot be read";
        return false;
    }
    const QByteArray stored = f.readAll();
    // A file of another length counts as a mismatch, so the callers record a refusal as for a
    // wrong PIN.
    if (stored.size() != digest.size()) {
        qCWarning(lcApp) << "[Main Controller] system.cache has" << stored.size() << "bytes instead of"
                         << digest.size();
        return false;
    }
    return stored == digest;
}

bool PinLock::checkPIN(const QString &enteredPIN)
{
    // An attempt during the lock is neither compared nor counted, so it does not extend the wait.
    if (lockedNow())
        return false;
    if (!matchesSystemCache(sha256(recoveryCode(m_salt, enteredPIN)))) {
        recordRefusal();
        return false;
    }
    clearRefusals();
    m_loggedIn = true;
    return true;
}

bool PinLock::checkPUK(const QString &enteredPUK)
{
    if (lockedNow())
        return false;
    // Only surrounding blanks are dropped; letter case still matters. Success clears the refusals
    // but does not set m_loggedIn.
    if (!matchesSystemCache(sha256(enteredPUK.trimmed()))) {
        recordRefusal();
        return false;
    }
    clearRefusals();
    return true;
}

int PinLock::lockRemainingSeconds()
{
    if (!lockedNow())
        return 0;
    const qint64 left = m_deadlineMs - Timing::nowMs();
    // Rounds up to whole seconds: 1 ms left gives 1, 1001 ms give 2.
    return static_cast<int>((left + 999) / 1000);
}

bool PinLock::lockedNow()
{
    if (m_deadlineMs == 0)
        return false;
    const qint64 now = Timing::nowMs();
    if (now >= m_deadlineMs) {
        // An expired lock also resets the count, which gives a full set of attempts again.
        clearRefusals();
        return false;
    }
    if (m_deadlineMs - now > LockMs) { // the clock was put back
        // Caps the wait at LockMs from now; otherwise it would grow by the time the clock went
        // back.
        m_deadlineMs = now + LockMs;
        writeLockFile();
    }
    return true;
}

void PinLock::recordRefusal()
{
    ++m_failedCount;
    // The first MaxRefusals refusals set no deadline; the next one does.
    if (m_failedCount > MaxRefusals)
        m_deadlineMs = Timing::nowMs() + LockMs;
    writeLockFile();
}

void PinLock::clearRefusals()
{
    // With nothing to clear, a successful check writes no file.
    if (m_failedCount == 0 && m_deadlineMs == 0)
        return;
    m_failedCount = 0;
    m_deadlineMs = 0;
    writeLockFile();
}

void PinLock::readLockFile()
{
    QFile f(lockFilePath());
    if (!f.exists())
        return;
    QJsonParseError err;
    const QJsonDocument doc =
        f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll(), &err) : QJsonDocument();
    const QJsonObject o = doc.object();
    if (!doc.isObject() || !o.value(QStringLiteral("failedCount")).isDouble() ||
        !o.value(QStringLiteral("deadlineMs")).isDouble()) {
        qCWarning(lcApp) << "[Main Controller] login.lock is unreadable; starting unlocked";
        return;
    }
    // Out-of-range numbers of a damaged file are bounded, never cast or counted past.
    m_failedCount = qBound(0, o.value(QStringLiteral("failedCount")).toInt(), MaxRefusals + 1);
    // A negative deadline becomes 0, which means unlocked; one too far ahead is shortened by
    // lockedNow().
    m_deadlineMs = qMax<qint64>(0, o.value(QStringLiteral("deadlineMs")).toInteger(0));
}

void PinLock::writeLockFile()
{
    const QJsonObject o{{QStringLiteral("failedCount"), m_failedCount},
                        {QStringLiteral("deadlineMs"), static_cast<double>(m_deadlineMs)}};
    if (!m_writer->write(lockFilePath(), QJsonDocument(o).toJson(QJsonDocument::Compact)))
        qCWarning(lcApp) << "[Main Controller] login.lock cannot be written";
}
