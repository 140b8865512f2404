#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The scrambled support-file format ("EncArchive"): compact JSON of one object whose bytes
// XOR the SHA-256 digest of the support-file passphrase, counted from the start of the file.
class SupportArchive
{
public:
    // Missing, unreadable, empty, wrongly scrambled or non-object files give an empty object.
    static QJsonObject readScrambledJsonFile(const QString &path, const QString &passphrase);
    // An append continues the key stream of the bytes already in the file.
    static bool writeScrambledJsonFile(const QJsonObject &object, const QString &passphrase, const QString &path,
                                       bool append);
    // The first entry of "files": its bytes, device path and file name. False when the outputs
    // are missing, the first entry is not an object or its content decodes empty.
    static bool extractImportPayloadFromConfig(const QJsonObject &config, QByteArray *outBytes, QString *outPath,
                                               QString *outFilename);
    // A configuration for the device, by its entries and names: exactly one file entry whose
    // name is not that of what the device writes out (a log, a packed archive, a firmware
    // package). A device-log export has the same layout, so only its name tells it apart.
    static bool isConfigurationArchive(const QJsonObject &archive);
    // A local path for what a QML file dialog returned (URL or path).
    static QString resolveUserSelectedPath(const QString &filePath);

    // Writes through a temporary file in the target's folder renamed over the target, so an
    // existing file stays untouched until the new one is complete.
    static bool replaceScrambledJsonFile(const QJsonObject &object, const QString &passphrase, const QString &path);

    // Where an imported file is written on the device comes from the archive: a POSIX folder,
    // relative or absolute, without ".." parts, backslashes, drive letters or control
    // characters, and a plain file name; each at most 512 UTF-8 bytes.
    static bool isSafeDevicePath(const QString &path);
    static bool isSafeDeviceFilename(const QString &filename);

    static QString passphrase();

    static bool verbose;
};
