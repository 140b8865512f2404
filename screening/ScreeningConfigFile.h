#pragma once

#include <QString>
#include <QVariantMap>

// The configuration file format: UTF-8 JSON, four-space indent, keys sorted. Writes go through
// a temporary file and a rename, so a reader on another thread never sees a partial file.
class ScreeningConfigFile
{
public:
    enum class ReadStatus { NotOpened, ParseError, Read };

    // A configuration takes tens of kilobytes; a larger file is not read into memory.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    // Read: *config is the top-level object as a map (empty for an array). ParseError:
    // *errorText holds the parser's message, or says that the file is larger than MaxFileBytes.
    static ReadStatus read(const QString &path, QVariantMap *config, QString *errorText);

    // Creates missing folders (when createFolder) and replaces the file atomically. textMode
    // writes the platform's line ends; ownerOnly makes the file 0600 and a folder it creates
    // 0700 (the application's own copy). On failure *errorText holds the file's error text.
    static bool write(const QString &path, const QVariantMap &config, bool textMode, QString *errorText,
                      bool createFolder = true, bool ownerOnly = false);

    // Keeps a damaged file as path + ".bak" (replacing an older one, 0600) before it is
    // overwritten.
    static bool keepDamagedCopy(const QString &path);

    static QByteArray serialize(const QVariantMap &config);
};
