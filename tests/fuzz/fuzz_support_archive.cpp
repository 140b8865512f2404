// A configuration package or support archive unpacked for the device, as the configuration import
// reads it: SupportArchive::readScrambledJsonFile, extractImportPayloadFromConfig and the device
// path checks. The input is the archive's JSON text; the target scrambles it with the support-file
// passphrase, as the application writes it, so that mutations act on the content. A file name and
// folder taken from the archive and accepted never resolve outside that folder.
#include "FieldCipher.h"
#include "FuzzFolder.h"
#include "device/SupportArchive.h"

#include <QJsonObject>
#include <QStringList>

namespace {

// Independent of the checks under test: what the device would make of the folder and name.
bool hasControl(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f))
            return true;
    return false;
}

void requireInsideItsFolder(const QString &folder, const QString &filename)
{
    fuzz::require(!folder.split(QLatin1Char('/')).contains(QStringLiteral("..")),
                  "an accepted device folder has no parent part");
    fuzz::require(!folder.contains(QLatin1Char('\\')) && !filename.contains(QLatin1Char('\\')),
                  "accepted device paths hold no backslash");
    const bool drive = folder.size() >= 2 && folder.at(1) == QLatin1Char(':') && folder.at(0).unicode() < 0x80 &&
                       folder.at(0).isLetter();
    fuzz::require(!drive, "an accepted folder names no drive");
    fuzz::require(!hasControl(folder) && !hasControl(filename), "accepted device paths hold no control character");
    // A relative folder is taken below the device's own folder, an absolute one as it stands.
    const QString root = QStringLiteral("/device/import");
    const QString base = folder.startsWith(QLatin1Char('/')) ? QString() : root + QLatin1Char('/');
    const QString dir = QDir::cleanPath(base + folder);
    const QString file = QDir::cleanPath(base + folder + QLatin1Char('/') + filename);
    fuzz::require(base.isEmpty() || dir == root || dir.startsWith(root + QLatin1Char('/')),
                  "a relative device folder stays below the device's folder");
    const QString prefix = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
    fuzz::require(file.size() > prefix.size() && file.startsWith(prefix) &&
                      !file.mid(prefix.size()).contains(QLatin1Char('/')),
                  "an accepted file name stays in its folder");
    fuzz::require(QFileInfo(file).fileName() == filename, "an accepted file name is the file's own name");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("ZV_SUPPORT_FILE_PASSPHRASE", "Fuzz-Only.Passphrase1");
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::emptyFolder();
    const QString passphrase = SupportArchive::passphrase();
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString file = fuzz::path(QStringLiteral("support/configuration.enc"));
    const QByteArray scrambled = FieldCipher::xorWithKeyDigest(text, passphrase, 0);
    fuzz::writeFile(file, scrambled);

    const QJsonObject config = SupportArchive::readScrambledJsonFile(file, passphrase);
    fuzz::require(fuzz::readFile(file) == scrambled, "reading leaves the archive as it is");
    if (!config.isEmpty()) {
        // What the log export writes, the import reads back the same.
        const QString copy = fuzz::path(QStringLiteral("support/copy.enc"));
        fuzz::require(SupportArchive::replaceScrambledJsonFile(config, passphrase, copy), "the archive is written");
        fuzz::require(SupportArchive::readScrambledJsonFile(copy, passphrase) == config,
                      "a written archive reads back as itself");
    }

    QByteArray bytes;
    QString folder;
    QString filename;
    if (!SupportArchive::extractImportPayloadFromConfig(config, &bytes, &folder, &filename))
        return 0;
    fuzz::require(!bytes.isEmpty(), "an extracted payload has content");
    if (!SupportArchive::isSafeDevicePath(folder) || !SupportArchive::isSafeDeviceFilename(filename))
        return 0;
    requireInsideItsFolder(folder, filename);
    return 0;
}
