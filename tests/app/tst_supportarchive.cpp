/*
 * Checks the SupportArchive functions in two ways. The file tests write JSON objects to a
 * temporary directory, scrambled by XOR with the SHA-256 digest of a passphrase, then compare the
 * raw bytes with a digest computed here and read the object back. The other tests are pairs of a
 * data table and a function run once per row, and they cover payload extraction, path resolution,
 * device path and name checks and the choice of importable archives without touching the disk.
 */
#include "FieldCipher.h"
#include "device/SupportArchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString Pass = QStringLiteral("1234ABCDEFabcdefghij");

// A file that can't be opened gives an empty array, so callers compare the size first: a failed
// QCOMPARE leaves the test before any byte is indexed.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The temporary directory lives as long as the test object, so files stay from one test function
// to the next. Each file test therefore uses a file name of its own and doesn't depend on the
// order of the tests.
class TstSupportArchive : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void roundTripAndWrongPassphrase()
    {
        const QString path = dir.filePath(QStringLiteral("a.enc"));
        const QJsonObject o{{QStringLiteral("files"), QJsonArray()}};
        QVERIFY(SupportArchive::writeScrambledJsonFile(o, Pass, path, false));
        QCOMPARE(SupportArchive::readScrambledJsonFile(path, Pass), o);
        // A wrong passphrase and a missing file both read as an empty object; the caller gets no
        // other sign of failure.
        QCOMPARE(SupportArchive::readScrambledJsonFile(path, QStringLiteral("other")), QJsonObject());
        QCOMPARE(SupportArchive::readScrambledJsonFile(dir.filePath(QStringLiteral("missing")), Pass), QJsonObject());
    }

    void keyStreamCountsFromTheStartOfTheFile()
    {
        const QString path = dir.filePath(QStringLiteral("b.enc"));
        const QJsonObject o{{QStringLiteral("filename"), QStringLiteral("a-rather-long-file-name.log")}};
        QVERIFY(SupportArchive::writeScrambledJsonFile(o, Pass, path, false));
        // The digest is taken over the UTF-8 bytes of the passphrase and computed here
        // independently of FieldCipher, so a change of the file format shows up even if writing
        // and reading still agree with each other.
        const QByteArray digest = QCryptographicHash::hash(Pass.toUtf8(), QCryptographicHash::Sha256);
        // The literal also pins the compact JSON form: 42 bytes, without blanks or a final
        // newline.
        const QByteArray plain = R"({"filename":"a-rather-long-file-name.log"})";
        const QByteArray file = readAll(path);
        QCOMPARE(file.size(), plain.size());
        // The digest has 32 bytes, so byte 32 of the file, the 'n' of "name", is the first to use
        // digest[0] again.
        QCOMPARE(char(file[32] ^ digest[0]), plain[32]);

        // An appended part continues the stream; the file no longer reads as one object.
        const qint64 n = file.size();
        // Appending must take the key position from the size already on disk: with n = 42 the new
        // '{' is combined with digest[42 % 32], that is digest[10], not digest[0].
        QVERIFY(SupportArchive::writeScrambledJsonFile(QJsonObject{{QStringLiteral("x"), 1}}, Pass, path, true));
        const QByteArray both = readAll(path);
        QCOMPARE(char(both[n] ^ digest[n % 32]), '{');
        // Unscrambling the joined file in one pass from position 0 yields the second object after
        // the first 42 bytes, which holds only if the key stream ran on across the join.
        QCOMPARE(FieldCipher::xorWithKeyDigest(both, Pass, 0).mid(n), QByteArray(R"({"x":1})"));
        QCOMPARE(SupportArchive::readScrambledJsonFile(path, Pass), QJsonObject());
        // Parent directories are not created, so the write reports failure.
        QVERIFY(!SupportArchive::writeScrambledJsonFile(o, Pass, dir.filePath(QStringLiteral("no/dir/x.enc")), false));
    }

    void unpacking_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("bytes");
        // Only the first entry counts: its content decodes to "hello", and the empty object after
        // it does no harm.
        QTest::newRow("first file") << QByteArray(
                                           R"({"files":[{"path":"/cfg","filename":"a.json","content":"aGVsbG8="},{}]})")
                                    << true << QByteArray("hello");
        QTest::newRow("no files") << QByteArray(R"({"files":[]})") << false << QByteArray();
        QTest::newRow("string first") << QByteArray(R"({"files":["x"]})") << false << QByteArray();
        QTest::newRow("no content") << QByteArray(R"({"files":[{"path":"/cfg"}]})") << false << QByteArray();
        // The '*' is skipped while decoding. The entry has neither path nor filename, so content
        // alone is enough for success.
        QTest::newRow("lenient base64") << QByteArray(R"({"files":[{"content":"aGV*sbG8="}]})") << true
                                        << QByteArray("hello");
    }

    void unpacking()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(QByteArray, bytes);
        QByteArray out;
        QString path;
        QString name;
        QCOMPARE(
            SupportArchive::extractImportPayloadFromConfig(QJsonDocument::fromJson(json).object(), &out, &path, &name),
            ok);
        // On the failing rows this also checks that the output is still empty.
        QCOMPARE(out, bytes);
        // The row without a path succeeds too but has no names to compare, hence the look into the
        // JSON.
        if (ok && json.contains("/cfg")) {
            QCOMPARE(path, QStringLiteral("/cfg"));
            QCOMPARE(name, QStringLiteral("a.json"));
        }
        QVERIFY(!SupportArchive::extractImportPayloadFromConfig({}, nullptr, &path, &name));
    }

    void pathResolution_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("file url") << "  file:///home/u/logs.enc "
                                  << "/home/u/logs.enc";
#ifdef Q_OS_WIN
        QTest::newRow("drive url") << " file:///C:/Users/u/logs.enc "
                                   << "C:/Users/u/logs.enc";
#endif
        QTest::newRow("content uri") << "content://media/doc/12"
                                     << "content://media/doc/12";
        QTest::newRow("content uri short") << "content://a/b"
                                           << "content://a/b";
        // The drive letter looks like a URL scheme, yet the path has to come back unchanged.
        QTest::newRow("plain path") << "C:/Users/u/logs.enc"
                                    << "C:/Users/u/logs.enc";
        QTest::newRow("blank") << "   "
                               << "";
    }

    void pathResolution()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(SupportArchive::resolveUserSelectedPath(in), out);
    }

    void shortFileUsesTheFirstDigestBytes()
    {
        const QString path = dir.filePath(QStringLiteral("s.enc"));
        // The text {"a":1} has 7 bytes, less than one digest, so only digest[0] to digest[6] are
        // used.
        QVERIFY(SupportArchive::writeScrambledJsonFile(QJsonObject{{QStringLiteral("a"), 1}}, Pass, path, false));
        const QByteArray digest = QCryptographicHash::hash(Pass.toUtf8(), QCryptographicHash::Sha256);
        const QByteArray plain = R"({"a":1})";
        const QByteArray file = readAll(path);
        QCOMPARE(file.size(), plain.size());
        for (int i = 0; i < plain.size(); ++i)
            QCOMPARE(char(file[i] ^ digest[i]), plain[i]);
    }

    void replacingKeepsTheOldFileUntilDone()
    {
        const QString path = dir.filePath(QStringLiteral("r.enc"));
        QVERIFY(SupportArchive::writeScrambledJsonFile(QJsonObject{{QStringLiteral("old"), 1}}, Pass, path, false));
        const QJsonObject fresh{
            {QStringLiteral("files"), QJsonArray{QJsonObject{{QStringLiteral("content"), "AA=="}}}}};
        QVERIFY(SupportArchive::replaceScrambledJsonFile(fresh, Pass, path));
        QCOMPARE(SupportArchive::readScrambledJsonFile(path, Pass), fresh);
        QVERIFY(!SupportArchive::replaceScrambledJsonFile(fresh, Pass, dir.filePath(QStringLiteral("none/r.enc"))));
        // The pattern would also match a leftover whose name starts with that of the target; after
        // one successful and one failed replacement only the target remains.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("r.enc*")}, QDir::Files), QStringList{"r.enc"});
    }

    // Path and name in a row are independent cases that merely share a line; each has its own
    // expected result.
    void devicePathChecks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("pathOk");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("nameOk");
        QTest::newRow("plain") << "config/screening" << true << "zv.json" << true;
        // An empty path is accepted, whereas an empty filename, tried in the "absolute" row, is
        // refused.
        QTest::newRow("empty path") << "" << true << "a b.cfg" << true;
        // Two dots are refused only as a whole path part; "..x" and "a..b" are ordinary names.
        QTest::newRow("dots inside") << "cfg/..x/a..b" << true << "..x" << true;
        QTest::newRow("parent part") << "cfg/../../etc" << false << "." << false;
        QTest::newRow("only parent") << ".." << false << ".." << false;
        QTest::newRow("absolute") << "/var/log/zenvara" << true << "" << false;
        QTest::newRow("absolute with slash") << "/var/log/zenvara/" << true << "zv.cfg" << true;
        QTest::newRow("absolute parent") << "/var/log/../../etc" << false << "/zv.cfg" << false;
        QTest::newRow("drive") << "C:/Windows" << false << "a/b" << false;
        QTest::newRow("drive lower") << "d:x" << false << "a\\b" << false;
        QTest::newRow("backslash") << "cfg\\x" << false << "ok" << true;
        QTest::newRow("control") << QString("cfg\nx") << false << QString("a\tb") << false;
        // Control characters beyond ASCII count as well: U+0085 is refused like U+007F.
        QTest::newRow("delete char") << QString("cfg") + QChar(0x7f) << false << QString(QChar(0x85)) << false;
        // The limit is 512 bytes of UTF-8, not characters: U+00E9 takes two bytes, so 256 of them
        // just fit and one more "x" makes 513.
        QTest::newRow("512 bytes") << QString(512, 'p') << true << QString(256, QChar(0xe9)) << true;
        QTest::newRow("513 bytes") << QString(513, 'p') << false << QString(256, QChar(0xe9)) + "x" << false;
    }

    void devicePathChecks()
    {
        QFETCH(QString, path);
        QFETCH(bool, pathOk);
        QFETCH(QString, name);
        QFETCH(bool, nameOk);
        QCOMPARE(SupportArchive::isSafeDevicePath(path), pathOk);
        QCOMPARE(SupportArchive::isSafeDeviceFilename(name), nameOk);
    }

    // What the import takes: one configuration file, never a device's log export (same layout).
    void configurationArchives_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<bool>("configuration");
        QTest::newRow("settings file") << QByteArray(R"({"files":[{"path":"cfg","filename":"settings.json",)"
                                                     R"("content":"e30="}]})")
                                       << true;
        // The directory is the same as in the device log export below, so the filename has to
        // decide between them.
        QTest::newRow("name with blank") << QByteArray(
                                                R"({"files":[{"path":"/var/log/zenvara","filename":"zv one.cfg",)"
                                                R"("content":"eA=="}]})")
                                         << true;
        QTest::newRow("device log export") << QByteArray(R"({"files":[{"path":"/var/log/zenvara",)"
                                                         R"("filename":"deviceLogs.tar","content":"eA=="}]})")
                                           << false;
        QTest::newRow("log file") << QByteArray(
                                         R"({"files":[{"path":"logs/","filename":"device.log","content":"eA=="}]})")
                                  << false;
        QTest::newRow("upper-case log") << QByteArray(R"({"files":[{"path":"logs/","filename":"DEVICE.LOG",)"
                                                      R"("content":"eA=="}]})")
                                        << false;
        // A number after ".log" doesn't hide a log file, nor does upper case in the row above.
        QTest::newRow("rotated log") << QByteArray(R"({"files":[{"path":"logs/","filename":"device.log.2",)"
                                                   R"("content":"eA=="}]})")
                                     << false;
        QTest::newRow("firmware package") << QByteArray(R"({"files":[{"path":"../","filename":"ZV_One_update.tar",)"
                                                        R"("content":"eA=="}]})")
                                          << false;
        QTest::newRow("packed") << QByteArray(R"({"files":[{"path":"cfg","filename":"cfg.tar.gz","content":"eA=="}]})")
                                << false;
        // Either entry would do alone; the import takes exactly one.
        QTest::newRow("two entries") << QByteArray(R"({"files":[{"path":"cfg","filename":"a.json","content":"eA=="},)"
                                                   R"({"path":"cfg","filename":"b.json","content":"eA=="}]})")
                                     << false;
        QTest::newRow("no name") << QByteArray(R"({"files":[{"path":"cfg","content":"eA=="}]})") << false;
        QTest::newRow("no files") << QByteArray(R"({"log":"x"})") << false;
    }

    void configurationArchives()
    {
        QFETCH(QByteArray, archive);
        QFETCH(bool, configuration);
        QCOMPARE(SupportArchive::isConfigurationArchive(QJsonDocument::fromJson(archive).object()), configuration);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstSupportArchive)
#include "tst_supportarchive.moc"
