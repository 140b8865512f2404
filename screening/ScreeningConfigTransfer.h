#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

// Import and export of the whole configuration to a file of the user's choice. Messages name
// the URL's whole text, as the user picked it.
class ScreeningConfigTransfer
{
public:
    // True with *config set when the file holds an acceptable configuration; else *message.
    static bool readImport(const QUrl &fileUrl, QVariantMap *config, QString *message);
    // Single line feeds (not text mode); creates the folder of a local file.
    static bool writeExport(const QUrl &fileUrl, const QVariantMap &config, QString *message);
};
