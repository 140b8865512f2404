/*
 * Checks the rules that decide whether an update is offered and accepted: version comparison, the
 * form of a downloaded firmware package, and the replacement of the installed language database.
 * The version and firmware cases pass strings and byte arrays straight to static functions. The
 * language cases build real files under a QTemporaryDir, run an install or a start-up check on
 * them, and compare the result byte for byte. No state is shared between the tests, so they can
 * run alone and in any order.
 */
#include "FileMode.h"
#include "LanguageDbFixture.h"
#include "TarPackage.h"
#include "cloud/FirmwarePackageCheck.h"
#include "cloud/UpdateVersions.h"
#include "settings/LanguageDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test finds the tests through the private slots. A slot named like a test plus "_data" fills
// the table for that test, which then runs once per row, so both names must change together.
class TstUpdateRules : public QObject
{
    Q_OBJECT

private slots:
    // Columns are matched by name and type with the QFETCH calls in versionRule(), so a renamed or
    // retyped column makes the fetch fail when the test runs.
    void versionRule_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<bool>("lower");
        // The second part decides here, 0 against 1. The larger third part, 9 against 0, must not
        // outweigh it.
        QTest::newRow("patch below") << "8.0.9"
                                     << "8.1.0" << true;
        QTest::newRow("missing part is 0") << "8.1"
                                           << "8.1.0" << false;
        QTest::newRow("letters removed") << "v8.1.0abc"
                                         << "8.1.0" << false;
        // Compared as text, "10.0.0" would sort before "9.9.9" because '1' comes before '9'.
        // Compared as numbers, 10 is greater than 9 and the version is not lower.
        QTest::newRow("numeric not text") << "10.0.0"
                                          << "9.9.9" << false;
        QTest::newRow("fourth part ignored") << "8.1.0.5"
                                             << "8.1.0" << false;
        QTest::newRow("empty") << ""
                               << "8.1.0" << true;
        QTest::newRow("build letter") << "8.1.0 (b)"
                                      << "8.1.0" << false;
    }
    void versionRule()
    {
        QFETCH(QString, version);
        QFETCH(QString, minimum);
        QFETCH(bool, lower);
        QCOMPARE(UpdateVersions::isLowerThan(version, minimum), lower);
    }

    // The installed version comes first and the offered one second. Equal versions are not newer,
    // which keeps an update from being offered again once it is installed.
    void comparisons()
    {
        QVERIFY(UpdateVersions::firmwareIsNewer("8.1.0 (b)", "8.2.0"));
        QVERIFY(!UpdateVersions::firmwareIsNewer("8.1.0 (b)", "8.1.0"));
        // A text without any digits still gives a complete three-part version, so it ranks below
        // every real release instead of failing the comparison.
        QCOMPARE(UpdateVersions::cleanFirmwareVersion("beta"), QStringLiteral("0.0.0"));
        QVERIFY(UpdateVersions::appIsNewer("4.1.0", "4.2.0"));
        QVERIFY(!UpdateVersions::appIsNewer("4.1.0", "4.1.0"));
        // A language version counts as newer by its first two parts: 2.3.1 to 2.3.9 is no update,
        // while 2.3 to 2.4 is one.
        QVERIFY(!UpdateVersions::languageIsNewer("2.3.1", "2.3.9"));
        QVERIFY(UpdateVersions::languageIsNewer("2.3", "2.4"));
        // The sign of the result carries the order, as with strcmp. With 3 parts compared, the
        // difference between 3 and 4 in the last part is still seen.
        QVERIFY(UpdateVersions::compareParts("6.0.3", "6.0.4", 3) < 0);
    }

    void firmwarePackage_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<QString>("sha256");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        // The length 8 has to be given because the content starts with a zero byte. Without it
        // QByteArray would take the literal as a C string and end up empty.
        const QByteArray bin = tarPackage("ZV_One_update.bin", QByteArray("\x00\x01\x02ZVFW\xff", 8));
        const QString digest = FirmwarePackageCheck::sha256Hex(bin);
        QTest::newRow("tar archive") << bin << QString() << qint64(-1) << true;
        // The announced digest is put in upper case to show that the comparison does not depend on
        // the case of the hex digits.
        QTest::newRow("tar archive matching digest and size") << bin << digest.toUpper() << bin.size() << true;
        QTest::newRow("empty") << QByteArray() << QString() << qint64(-1) << false;
        QTest::newRow("blanks only") << QByteArray(" \n\t") << QString() << qint64(-1) << false;
        // Line breaks and blanks stand before the tag, so a check of the very first byte alone
        // would not recognise the page.
        QTest::newRow("html page") << QByteArray("\r\n  <html><body>503</body></html>") << QString() << qint64(-1)
                                   << false;
        QTest::newRow("xml refusal") << QByteArray("<?xml version=\"1.0\"?><Error/>") << QString() << qint64(-1)
                                     << false;
        QTest::newRow("json error") << QByteArray("{\"message\":\"expired\"}") << QString() << qint64(-1) << false;
        QTest::newRow("off its sha256") << bin << QString(64, QLatin1Char('0')) << qint64(-1) << false;
        // One byte more than the package holds, with no digest given, so the size alone has to
        // cause the refusal.
        QTest::newRow("off its size") << bin << QString() << bin.size() + 1 << false;
        // Not a firmware package at all, digest and size announced or not.
        const QByteArray garbage = QByteArray("\x00\x01ZVFW\xfe\xff", 8).repeated(163).left(1300);
        QTest::newRow("garbage") << garbage << QString() << qint64(-1) << false;
        // A matching digest and size show that the download arrived as announced, not that it is
        // firmware. The form must be checked even when both agree.
        QTest::newRow("garbage with its digest and size")
            << garbage << FirmwarePackageCheck::sha256Hex(garbage) << garbage.size() << false;
    }
    void firmwarePackage()
    {
        QFETCH(QByteArray, package);
        QFETCH(QString, sha256);
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        FirmwarePackageCheck::Expectation e;
        e.sha256Hex = sha256;
        // The value -1 in the table means that no size was announced. The field is then left
        // untouched, since setting it would demand a package of exactly that size.
        if (size >= 0)
            e.size = size;
        // refusal() returns the reason as text, and an empty text means that the package is
        // accepted.
        QCOMPARE(FirmwarePackageCheck::refusal(package, e).isEmpty(), accepted);
    }

    // The package's own form: what a tar archive must hold together, and the legacy form that
    // carries its checksum, taken only for firmware before the database protocol.
    void firmwarePackageForm_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<bool>("modern");
        QTest::addColumn<bool>("legacy");
        // 4 bytes 300 times give 1200 bytes, so the entry spans three 512-byte tar blocks, the
        // last one partly filled.
        const QByteArray content = QByteArray("ZVFW").repeated(300);
        const QByteArray tar = tarPackage("ZV_One_update/rootfs.img", content);
        QTest::newRow("tar") << tar << true << true;
        QTest::newRow("tar without end blocks") << tarPackage("fw.img", content, false) << true << true;
        // The first archive is made without its end blocks. Otherwise those zero blocks would
        // close the archive before the second entry.
        QTest::newRow("two entries") << tarPackage("a", "1", false) + tarPackage("b", content) << true << true;
        QTest::newRow("empty entry") << tarPackage("empty", QByteArray()) << true << true;
        QByteArray badSum = tar;
        // Byte 3 lies in the name field of the header, where 'O' becomes 'P'. The sum over the
        // header rises by one and no longer matches the stored checksum.
        badSum[3] = badSum[3] + 1;
        QTest::newRow("header checksum off") << badSum << false << false;
        // The cut leaves the 512-byte header and 600 of the 1200 content bytes, so the header
        // promises more than the file holds.
        QTest::newRow("entry cut off") << tar.left(512 + 600) << false << false;
        QTest::newRow("trailing bytes") << tarPackage("fw.img", content, false) + "x" << false << false;
        // 1024 zero bytes are the two blocks that end a tar archive. An archive without a single
        // entry is no package for either kind of device.
        QTest::newRow("end blocks only") << QByteArray(1024, '\0') << false << false;
        QByteArray hugeSize = tarPackage("fw.img", "x");
        hugeSize.replace(124, 11, "77777777777");
        QTest::newRow("entry larger than the file") << hugeSize << false << false;
        const QByteArray body = QByteArray("\x7f\x45LEGACYFW", 10).repeated(40);
        const quint16 crc = qChecksum(QByteArrayView(body), Qt::ChecksumIso3309);
        QByteArray withCrc;
        // The legacy form is the 16-bit checksum, high byte first, followed by the body it was
        // computed over.
        withCrc.append(char(crc >> 8)).append(char(crc & 0xff)).append(body);
        QTest::newRow("legacy with its checksum") << withCrc << false << true;
        // This guards the fixture. With another body the first byte would change, and the row
        // above would no longer cover a legacy package that could be mistaken for markup.
        QCOMPARE(withCrc.at(0), '<'); // a checksum that reads like the start of a page
        QByteArray crcOff = withCrc;
        // Two checksum bytes come first, so index 5 is byte 3 of the body. One flipped bit there
        // must be enough for a refusal.
        crcOff[5] = crcOff[5] ^ 0x01;
        QTest::newRow("legacy with a checksum off") << crcOff << false << false;
        QTest::newRow("checksum of nothing") << withCrc.left(2) << false << false;
    }
    void firmwarePackageForm()
    {
        QFETCH(QByteArray, package);
        QFETCH(bool, modern);
        QFETCH(bool, legacy);
        using D = FirmwarePackageCheck::Device;
        // Each package is judged for both kinds of device. The table has tar accepted by both and
        // the checksum form by Legacy alone.
        QCOMPARE(FirmwarePackageCheck::refusal(package, {}, D::Modern).isEmpty(), modern);
        QCOMPARE(FirmwarePackageCheck::refusal(package, {}, D::Legacy).isEmpty(), legacy);
    }

    void languageFileNames()
    {
        QCOMPARE(LanguageDatabase::baseName(), QStringLiteral("4994a8ffeba4ac3140beb89e8d41f174"));
        QCOMPARE(LanguageDatabase::shippedResources().database,
                 QStringLiteral(":/assets/languages/4994a8ffeba4ac3140beb89e8d41f174.sqlite"));
    }

    void downloadedDatabaseInstallation_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("installed");
        QTest::newRow("valid newer file") << "valid" << true;
        QTest::newRow("html body") << "html" << false;
        // The first 3000 bytes keep the SQLite file header intact, so looking at the header alone
        // would not reveal the damage.
        QTest::newRow("truncated file") << "truncated" << false;
        QTest::newRow("without Screening") << "noScreening" << false;
        QTest::newRow("empty") << "empty" << false;
        // A file in WAL mode gets "-wal" and "-shm" files when checked (found by fuzz_language_db).
        QTest::newRow("valid file in WAL mode") << "wal" << true;
        QTest::newRow("WAL mode without Screening") << "walNoScreening" << false;
    }
    void downloadedDatabaseInstallation()
    {
        QFETCH(QString, kind);
        QFETCH(bool, installed);
        QTemporaryDir dir;
        const QString dbDir = dir.filePath("Databases");
        QVERIFY(QDir().mkpath(dbDir));
        const QString target = LanguageDatabase::databaseFile(dbDir);
        QVERIFY(langfixture::write(target, "installed"));
        // Kept to prove that a refused download leaves the installed file unchanged to the last
        // byte.
        const QByteArray before = langfixture::readFile(target);

        QByteArray data;
        if (kind == "valid")
            data = langfixture::bytes(dir.path(), "newer");
        else if (kind == "html")
            data = "<html><body>Access denied</body></html>";
        else if (kind == "truncated")
            data = langfixture::bytes(dir.path(), "newer").left(3000);
        else if (kind == "noScreening")
            data = langfixture::bytes(dir.path(), "newer", {QStringLiteral("Screening")});
        else if (kind.startsWith("wal")) {
            data = langfixture::bytes(dir.path(), "newer",
                                      kind == "walNoScreening" ? QStringList{"Screening"} : QStringList{});
            data[18] = data[19] = 2; // the header's file format versions of WAL mode
        }
        // Guards the fixture: if building the bytes failed, the rows that expect a refusal would
        // pass merely because the data was empty.
        QVERIFY(kind == "empty" || !data.isEmpty());

        const auto result = LanguageDatabase::install(dbDir, data);
        QCOMPARE(result == LanguageDatabase::Install::Installed, installed);
        if (installed) {
            QCOMPARE(langfixture::readFile(target), data);
            // Readable by all, writable by no other account (earlier builds installed it 0666).
            QCOMPARE(QString::number(fileMode(target), 8), QStringLiteral("644"));
        } else {
            QCOMPARE(langfixture::readFile(target), before);
        }
        // The target must be the only file left, hidden ones included. A temporary copy or a side
        // file of the check would show up here, after a success as well as after a refusal.
        QCOMPARE(QDir(dbDir).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
    }

    void startupInstallsShippedFileOverAnOutdatedOne()
    {
        QTemporaryDir dir;
        const QString dbDir = dir.filePath("Databases");
        // Files in the temporary directory take the place of the built-in resources, so the result
        // does not depend on the database the program ships.
        const LanguageDatabase::Resources shipped{dir.filePath("shipped.sqlite"), dir.filePath("shipped.ini")};
        QVERIFY(langfixture::write(shipped.database, "shipped"));
        QVERIFY(langfixture::writeFile(shipped.ini, "[General]\n"));
        QVERIFY(QDir().mkpath(dbDir));
        const QString target = LanguageDatabase::databaseFile(dbDir);
        // The database is outdated because TechnicalSupport is left out of it. That gap is what
        // makes the start-up check replace it.
        QVERIFY(langfixture::write(target, "outdated", {QStringLiteral("TechnicalSupport")}));

        LanguageDatabase::startupCheck(dbDir, shipped);
        QCOMPARE(langfixture::readFile(target), langfixture::readFile(shipped.database));
        QVERIFY(QFile::exists(LanguageDatabase::iniFile(dbDir)));
        QVERIFY(!QFile::exists(target + ".old"));
        QVERIFY(QFileInfo(target).isWritable());

        // A current file stays as it is.
        QVERIFY(langfixture::write(target, "current"));
        // The marker "current" makes this file differ from the shipped one, so an unwanted
        // replacement would show in the comparison.
        const QByteArray current = langfixture::readFile(target);
        LanguageDatabase::startupCheck(dbDir, shipped);
        QCOMPARE(langfixture::readFile(target), current);
    }

    void startupWithoutShippedFileKeepsTheInstalledOne()
    {
        QTemporaryDir dir;
        const QString dbDir = dir.filePath("Databases");
        QVERIFY(QDir().mkpath(dbDir));
        const QString target = LanguageDatabase::databaseFile(dbDir);
        QVERIFY(langfixture::write(target, "outdated", {QStringLiteral("TechnicalSupport")}));
        const QByteArray before = langfixture::readFile(target);
        // Neither replacement exists. An outdated database is still better than none, so it must
        // not be moved away or deleted before a new one is in place.
        LanguageDatabase::startupCheck(dbDir, {dir.filePath("missing.sqlite"), dir.filePath("missing.ini")});
        QCOMPARE(langfixture::readFile(target), before);
        QVERIFY(!QFile::exists(target + ".old"));
    }

    void startupInstallsADeferredDownload()
    {
        QTemporaryDir dir;
        const QString dbDir = dir.filePath("Databases");
        QVERIFY(QDir().mkpath(dbDir));
        const QString target = LanguageDatabase::databaseFile(dbDir);
        QVERIFY(langfixture::write(target, "installed"));
        QVERIFY(langfixture::write(target + ".new", "deferred"));
        // Read before the check, because the check removes the ".new" file once it has been
        // installed.
        const QByteArray deferred = langfixture::readFile(target + ".new");
        // The shipped files are missing on purpose, so the new content can come from the deferred
        // download alone.
        LanguageDatabase::startupCheck(dbDir, {dir.filePath("missing.sqlite"), dir.filePath("missing.ini")});
        QCOMPARE(langfixture::readFile(target), deferred);
        QVERIFY(!QFile::exists(target + ".new"));

        // A deferred file in WAL mode leaves nothing of its check behind.
        QByteArray wal = langfixture::bytes(dir.path(), "deferred-wal");
        wal[18] = wal[19] = 2;
        QVERIFY(langfixture::writeFile(target + ".new", wal));
        LanguageDatabase::startupCheck(dbDir, {dir.filePath("missing.sqlite"), dir.filePath("missing.ini")});
        QCOMPARE(langfixture::readFile(target), wal);
        for (const char *suffix : {".new", ".new-wal", ".new-shm"})
            QVERIFY2(!QFile::exists(target + suffix), suffix);
    }
};

// A QCoreApplication is enough for these tests, so they run without a display. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstUpdateRules)
#include "tst_updaterules.moc"
