/*
 * Reads and writes support files holding one JSON object, scrambled by XOR with a digest of the
 * passphrase, and vets what such an object says about files for the device. An import would
 * typically turn the dialog's result into a path, read the object, check that it is a
 * configuration, take out its first file entry, and then test the folder and name separately,
 * because extraction does not test them. The methods share no state but the verbose flag, and they
 * report failure by an empty object or false.
 */
#include "device/SupportArchive.h"
#include "LogCategories.h"

#include "AtomicFile.h"

#include "FieldCipher.h"
#include "SiteConfig.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

// Gates the log messages only; return values tell of a failure either way.
bool SupportArchive::verbose = false;

QJsonObject SupportArchive::readScrambledJsonFile(const QString &path, const QString &passphrase)
{
    QByteArray bytes;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    else if (verbose)
        qCWarning(lcApp) << "Cannot open encrypted file:" << path;
    // A file that failed to open also ends here, since bytes was never filled.
    if (bytes.isEmpty()) {
        if (verbose)
            qCWarning(lcApp) << "Encrypted file is empty.";
        return {};
    }
    QJsonParseError err;
    // The same XOR scrambles and restores. Position 0 matches a file written from its start.
    const QJsonDocument doc = QJsonDocument::fromJson(FieldCipher::xorWithKeyDigest(bytes, passphrase, 0), &err);
    // A wrong passphrase has no check of its own: it shows up here as text that does not parse. A
    // valid JSON array is refused too.
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        if (verbose)
            qCWarning(lcApp) << "Decryption succeeded, but JSON is invalid:" << err.errorString();
        return {};
    }
    return doc.object();
}

bool SupportArchive::writeScrambledJsonFile(const QJsonObject &object, const QString &passphrase, const QString &path,
                                            bool append)
{
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    QFile f(path);
    const QIODevice::OpenMode mode =
        append ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (!f.open(mode)) {
        if (verbose)
            qCWarning(lcApp) << "Cannot write:" << path;
        return false;
    }
    // The size must be taken before the write: with 100 bytes already in the file, the new text is
    // scrambled from key position 100, so the whole file can still be restored in one pass from 0.
    const qint64 start = append ? f.size() : 0;
    const qint64 written = f.write(FieldCipher::xorWithKeyDigest(text, passphrase, start));
    f.close();
    // XOR keeps the length, so a full write equals the plain text's size; a short write or -1
    // gives false.
    return written == text.size();
}

bool SupportArchive::extractImportPayloadFromConfig(const QJsonObject &config, QByteArray *outBytes, QString *outPath,
                                                    QString *outFilename)
{
    if (!outBytes || !outPath || !outFilename)
        return false;
    const QJsonArray files = config.value(QStringLiteral("files")).toArray();
    if (files.isEmpty() || !files.first().isObject())
        return false;
    const QJsonObject first = files.first().toObject();
    *outPath = first.value(QStringLiteral("path")).toString();
    *outFilename = first.value(QStringLiteral("filename")).toString();
    *outBytes = QByteArray::fromBase64(first.value(QStringLiteral("content")).toString().toLatin1());
    // Path and file name are already set when empty content makes this false, so callers must go
    // by the result and not by the outputs.
    return !outBytes->isEmpty();
}

bool SupportArchive::isConfigurationArchive(const QJsonObject &archive)
{
    const QJsonArray files = archive.value(QStringLiteral("files")).toArray();
    if (files.size() != 1 || !files.first().isObject())
        return false;
    // Trimming and lower case let "LOGS.TAR " match ".tar" below.
    const QString name = files.first().toObject().value(QStringLiteral("filename")).toString().trimmed().toLower();
    if (name.isEmpty())
        return false;
    static const char *const notConfiguration[] = {".log", ".tar", ".tgz", ".gz", ".zip", ".7z", ".bz2", ".xz"};
    for (const char *suffix : notConfiguration) {
        if (name.endsWith(QLatin1String(suffix)))
            return false;
    }
    // Rotated logs: "device.log.1".
    static const QRegularExpression rotatedLog(QStringLiteral("\\.log\\.\\d+$"));
    // "settings.json" passes, "fw.tar.gz" fails on ".gz" above, and "device.log.12" fails here
    // because its suffix is a number.
    return !rotatedLog.match(name).hasMatch();
}

QString SupportArchive::resolveUserSelectedPath(const QString &filePath)
{
    const QString text = filePath.trimmed();
    if (text.isEmpty())
        return text;
    // Content URIs name a document of Android's provider and not a file path, so they must stay as
    // they are.
    if (text.startsWith(QLatin1String("content://")))
        return text;
    const QUrl url(text, QUrl::TolerantMode);
    if (url.isLocalFile() && !url.toLocalFile().isEmpty())
        return url.toLocalFile();
    if (text.startsWith(QLatin1String("file:///")))
        return text.mid(8);
    if (text.startsWith(QLatin1String("file://")))
        return text.mid(7);
    return text;
}

bool SupportArchive::replaceScrambledJsonFile(const QJsonObject &object, const QString &passphrase, const QString &path)
{
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // The device's logs are the user's alone, as every file the application writes for the user.
    QString reason;
    // The whole file is replaced, so the key stream starts at 0, as the reader expects.
    if (!AtomicFile::write(path, FieldCipher::xorWithKeyDigest(text, passphrase, 0), &reason,
                           AtomicFile::Access::OwnerOnly)) {
        if (verbose)
            qCWarning(lcApp) << "Cannot write:" << path << reason;
        return false;
    }
    return true;
}

namespace {
constexpr int kMaxDeviceTextBytes = 512;

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}
} // namespace

bool SupportArchive::isSafeDevicePath(const QString &path)
{
    // The limit counts UTF-8 bytes, not characters: 300 times "é" is 600 bytes and is refused. An
    // empty path passes all the tests here.
    if (path.toUtf8().size() > kMaxDeviceTextBytes || hasControlCharacter(path))
        return false;
    // Device folders are POSIX paths, absolute ones included ("/var/log/zenvara").
    if (path.contains(QLatin1Char('\\')))
        return false;
    // Refuses "C:/logs" and also "c:logs"; the size test must come first, as at(1) needs two
    // characters.
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter())
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    // Whole parts are compared, so "a/../b" is refused while "a..b" is allowed.
    return !parts.contains(QStringLiteral(".."));
}

bool SupportArchive::isSafeDeviceFilename(const QString &filename)
{
    // Unlike a folder, a file name may not be empty, and both dot names mean folders.
    if (filename.isEmpty() || filename == QLatin1String(".") || filename == QLatin1String(".."))
        return false;
    if (filename.toUtf8().size() > kMaxDeviceTextBytes || hasControlCharacter(filename))
        return false;
    return !filename.contains(QLatin1Char('/')) && !filename.contains(QLatin1Char('\\'));
}

QString SupportArchive::passphrase()
{
    return SiteConfig::value(SiteConfig::SupportFilePassphrase);
}
