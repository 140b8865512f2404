/*
 * Reads and writes a configuration map as JSON text on disk. Reading refuses an oversized file
 * before parsing it and reports through a status, so callers can tell a file that did not open
 * from one with bad content. Writing fills a temporary file and commits it over the target only
 * once the whole text went out, which leaves the old file in place when a write fails.
 */
#include "ScreeningConfigFile.h"

#include "AtomicFile.h"
#include "KillPoint.h"
#include "OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>

ScreeningConfigFile::ReadStatus ScreeningConfigFile::read(const QString &path, QVariantMap *config, QString *errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadStatus::NotOpened;
    // Asks for one byte beyond the limit, so content that size() did not account for still shows
    // up as too long: exactly 4194304 bytes pass, 4194305 do not.
    const QByteArray bytes = file.size() > MaxFileBytes ? QByteArray() : file.read(MaxFileBytes + 1);
    if (file.size() > MaxFileBytes || bytes.size() > MaxFileBytes) {
        if (errorText)
            *errorText = QStringLiteral("the file is larger than %1 bytes").arg(MaxFileBytes);
        return ReadStatus::ParseError;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (errorText)
            *errorText = parseError.errorString();
        return ReadStatus::ParseError;
    }
    if (config)
        *config = doc.isObject() ? doc.object().toVariantMap() : QVariantMap{};
    return ReadStatus::Read;
}

QByteArray ScreeningConfigFile::serialize(const QVariantMap &config)
{
    // QJsonObject keeps its keys sorted; Indented uses four spaces.
    return QJsonDocument(QJsonObject::fromVariantMap(config)).toJson(QJsonDocument::Indented);
}

bool ScreeningConfigFile::write(const QString &path, const QVariantMap &config, bool textMode, QString *errorText,
                                bool createFolder, bool ownerOnly)
{
    if (createFolder && ownerOnly && !QFileInfo::exists(QFileInfo(path).absolutePath()))
        OwnerOnly::makeFolder(QFileInfo(path).absolutePath());
    else if (createFolder)
        QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    QIODevice::OpenMode mode = QIODevice::WriteOnly;
    if (textMode)
        mode |= QIODevice::Text;
    if (!AtomicFile::open(file, mode, ownerOnly ? AtomicFile::Access::OwnerOnly : AtomicFile::Access::Kept, errorText))
        return false;
    const QByteArray bytes = serialize(config);
    // A short write counts as a failure, and flush() brings buffered write errors to light before
    // the commit replaces the target.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    KillPoint::reach("file-replace");
    if (!written || !file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool ScreeningConfigFile::keepDamagedCopy(const QString &path)
{
    const QString backup = path + QStringLiteral(".bak");
    // QFile::copy does not overwrite an existing file, so an older backup has to go first.
    QFile::remove(backup);
    const bool kept = QFile::copy(path, backup);
    OwnerOnly::restrictFile(backup);
    return kept;
}
