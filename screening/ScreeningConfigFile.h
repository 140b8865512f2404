#pragma once

#include <QString>
#include <QVariantMap>

// The configuration file format: UTF-8 JSON, four-space indent, keys sorted. Writes go through
// a temporary file and a rename, so a reader on another thread never sees a partial file.
class ScreeningConfigFile
{
public:
    enum class ReadStatus { NotOpened, ParseError, Read };

    // Read: *config is the top-level object as a map (empty for an array). ParseError:
    // *errorText holds the parser's message.
    static ReadStatus read(const QString &path, QVariantMap *config, QString *errorText);

    // Creates missing folders (when createFolder) and replaces the file atomically. textMode
    // writes the platform's line ends. On failure *errorText holds the file's error text.
    static bool write(const QString &path, const QVariantMap &config, bool textMode, QString *errorText,
                      bool createFolder = true);

    // Keeps a damaged file as path + ".bak" (replacing an older one) before it is overwritten.
    static bool keepDamagedCopy(const QString &path);

    static QByteArray serialize(const QVariantMap &config);
};
