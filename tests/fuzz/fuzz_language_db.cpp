// A translation database downloaded from the cloud, through LanguageDatabase::install, and the
// tables the application then reads from it (the report's texts, the start-up check). The input is
// the downloaded file. A refused file leaves the installed database byte for byte as it was and
// nothing of the download behind; an installed one is a sound database that the start-up check keeps.
#include "FuzzFolder.h"
#include "ReportTextTable.h"
#include "settings/LanguageDatabase.h"

#include "../app/LanguageDbFixture.h"

#include <QDir>

namespace {

QByteArray installed;

QString databasesDir()
{
    return fuzz::path(QStringLiteral("Databases"));
}

bool onlyTheInstalledFiles()
{
    const QStringList names = QDir(databasesDir()).entryList(QDir::Files | QDir::Hidden);
    const bool only = names == QStringList{QFileInfo(LanguageDatabase::databaseFile(databasesDir())).fileName()};
    if (!only)
        fprintf(stderr, "fuzz: files in Databases: %s\n", qPrintable(names.join(QStringLiteral(", "))));
    return only;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    installed = langfixture::bytes(fuzz::folder(), QStringLiteral("installed"));
    if (installed.isEmpty())
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::emptyFolder();
    const QString target = LanguageDatabase::databaseFile(databasesDir());
    fuzz::writeFile(target, installed);
    const QByteArray download(reinterpret_cast<const char *>(data), qsizetype(size));

    switch (LanguageDatabase::install(databasesDir(), download)) {
    case LanguageDatabase::Install::Refused:
        fuzz::require(fuzz::readFile(target) == installed, "a refused download leaves the installed database");
        fuzz::require(onlyTheInstalledFiles(), "a refused download leaves nothing behind");
        return 0;
    case LanguageDatabase::Install::Deferred:
        fuzz::require(fuzz::readFile(target) == installed, "a deferred download leaves the installed database");
        fuzz::require(fuzz::readFile(target + QStringLiteral(".new")) == download, "a deferred download waits whole");
        return 0;
    case LanguageDatabase::Install::Installed:
        break;
    }
    fuzz::require(fuzz::readFile(target) == download, "an installed download is the file as downloaded");
    fuzz::require(onlyTheInstalledFiles(), "an installed download leaves no temporary file");
    fuzz::require(LanguageDatabase::isSound(target), "an installed database is sound");

    for (const QString &table : {QStringLiteral("DetailedResults"), QStringLiteral("Screening")})
        for (const QString &code : {QStringLiteral("EN"), QStringLiteral("ZHT"), QStringLiteral("XX")})
            ReportTextTable::load(target, code, table, QStringLiteral("fuzz-report-texts"));

    // The start-up check keeps a sound database and does not fall back to the shipped one.
    const QString shippedDir = fuzz::path(QStringLiteral("shipped"));
    const LanguageDatabase::Resources shipped{shippedDir + QStringLiteral("/language.sqlite"),
                                              shippedDir + QStringLiteral("/language.ini")};
    fuzz::writeFile(shipped.database, installed);
    fuzz::writeFile(shipped.ini, QByteArray("[General]\nName=Language\n"));
    LanguageDatabase::startupCheck(databasesDir(), shipped);
    fuzz::require(fuzz::readFile(target) == download, "the start-up check keeps an installed sound database");
    return 0;
}
