/*
 * Moves a whole configuration between a URL the user picked and the JSON file layer. An import is
 * parsed into a local map, checked for its shape, and handed to the caller only when both steps
 * succeed; an export goes out as it is given, without that check.
 */
#include "ScreeningConfigTransfer.h"

#include "ScreeningConfigFile.h"
#include "ScreeningConfigValidator.h"

bool ScreeningConfigTransfer::readImport(const QUrl &fileUrl, QVariantMap *config, QString *message)
{
    const QString urlText = fileUrl.toString();
    // A URL that is not local is used as a file name by its text, so a plain path without a scheme
    // still works.
    const QString fileName = fileUrl.isLocalFile() ? fileUrl.toLocalFile() : urlText;
    QVariantMap read;
    QString parseError;
    switch (ScreeningConfigFile::read(fileName, &read, &parseError)) {
    case ScreeningConfigFile::ReadStatus::NotOpened:
        *message = QStringLiteral("Import failed: cannot open '%1'").arg(urlText);
        return false;
    // Both texts go into one arg() call, so a percent sign in the URL cannot be taken for the
    // place marker of the parse error.
    case ScreeningConfigFile::ReadStatus::ParseError:
        *message = QStringLiteral("Import failed: JSON parse error in '%1': %2").arg(urlText, parseError);
        return false;
    case ScreeningConfigFile::ReadStatus::Read:
        break;
    }
    // An empty object or an array, and known categories of the wrong shape, would replace the
    // user's guidelines with nothing usable.
    if (read.isEmpty() || !ScreeningConfigValidator::validate(read).isEmpty()) {
        *message = QStringLiteral("Import failed: invalid file '%1'").arg(urlText);
        return false;
    }
    *config = read;
    return true;
}

bool ScreeningConfigTransfer::writeExport(const QUrl &fileUrl, const QVariantMap &config, QString *message)
{
    const QString urlText = fileUrl.toString();
    const bool local = fileUrl.isLocalFile();
    const QString fileName = local ? fileUrl.toLocalFile() : urlText;
    QString error;
    if (!ScreeningConfigFile::write(fileName, config, false, &error, local)) {
        *message = QStringLiteral("Cannot write '%1': %2").arg(urlText, error);
        return false;
    }
    return true;
}
