#include "settings/StagingLeftovers.h"

#include "LogCategories.h"
#include "settings/LanguageDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The six characters QSaveFile and QTemporaryFile put behind the name; ".broken" is the name a
// damaged file is kept under.
const QString kRandom = QStringLiteral("\\.(?!broken$)[A-Za-z0-9]{6}");

struct Rule
{
    QString folder;  // below the data folder
    QString pattern; // the whole file name
    bool recursive = false;
};

QList<Rule> rules()
{
    const auto staged = [](const QString &name) {
        return QRegularExpression::escape(name) + kRandom;
    };
    const QString langDb = QRegularExpression::escape(LanguageDatabase::baseName() + QStringLiteral(".sqlite"));
    return {
        {QStringLiteral("settings"), staged(QStringLiteral("settings.ini"))},
        {QStringLiteral("settings"), QStringLiteral("settings\\.ini\\.saving.*")},
        {QStringLiteral("settings"), QStringLiteral("settings\\.ini\\.written-.*")},
        {QStringLiteral("settings"), staged(QStringLiteral("system.cache"))},
        {QStringLiteral("settings"), staged(QStringLiteral("login.lock"))},
        {QStringLiteral("bluetooth"), staged(QStringLiteral("pairedDevices.json"))},
        {QStringLiteral("screening"), staged(QStringLiteral("screening.json"))},
        {QStringLiteral("patients/Databases"), staged(QStringLiteral("configstore.bin"))},
        {QStringLiteral("patients/Databases"), langDb + QStringLiteral("\\.download(-journal|-wal|-shm)?")},
        // The report job's own folder: the files it makes for a DICOM file or pages, and the logo.
        {QStringLiteral("pdfReport"), QStringLiteral(".+\\.(pdf|jpg|png|jpeg|svg|bmp)") + kRandom},
        // The detailed results' images, written through hidden staging files.
        {QStringLiteral("detailedResults"), QStringLiteral("\\..+\\.(png|jpg)") + kRandom, true},
    };
}

} // namespace

QStringList StagingLeftovers::remove(const QString &appDataDir)
{
    QStringList removed;
    for (const Rule &rule : rules()) {
        const QString folder = QDir(appDataDir).filePath(rule.folder);
        const QRegularExpression name(QRegularExpression::anchoredPattern(rule.pattern));
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                        rule.recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!name.match(it.fileName()).hasMatch())
                continue;
            if (QFile::remove(path)) {
                removed << path;
                qCInfo(lcApp).noquote() << "[startup] Removed a staging file an interrupted save left:" << path;
            }
        }
    }
    return removed;
}
