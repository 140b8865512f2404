#include "FieldCipher.h"
#include "SupportArchive.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString Pass = QStringLiteral("1234ABCDEFabcdefghij");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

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
        QCOMPARE(SupportArchive::readScrambledJsonFile(path, QStringLiteral("other")), QJsonObject());
        QCOMPARE(SupportArchive::readScrambledJsonFile(dir.filePath(QStringLiteral("missing")), Pass), QJsonObject());
    }

    void keyStreamCountsFromTheStartOfTheFile()
    {
        const QString path = dir.filePath(QStringLiteral("b.enc"));
        const QJsonObject o{{QStringLiteral("filename"), QStringLiteral("a-rather-long-file-name.log")}};
        QVERIFY(SupportArchive::writeScrambledJsonFile(o, Pass, path, false));
        const QByteArray digest = QCryptographicHash::hash(Pass.toUtf8(), QCryptographicHash::Sha256);
        const QByteArray plain = R"({"filename":"a-rather-long-file-name.log"})";
        const QByteArray file = readAll(path);
        QCOMPARE(file.size(), plain.size());
        QCOMPARE(char(file[32] ^ digest[0]), plain[32]);

        // An appended part continues the stream; the file no longer reads as one object.
        const qint64 n = file.size();
        QVERIFY(SupportArchive::writeScrambledJsonFile(QJsonObject{{QStringLiteral("x"), 1}}, Pass, path, true));
        const QByteArray both = readAll(path);
        QCOMPARE(char(both[n] ^ digest[n % 32]), '{');
        QCOMPARE(FieldCipher::xorWithKeyDigest(both, Pass, 0).mid(n), QByteArray(R"({"x":1})"));
        QCOMPARE(SupportArchive::readScrambledJsonFile(path, Pass), QJsonObject());
        QVERIFY(!SupportArchive::writeScrambledJsonFile(o, Pass, dir.filePath(QStringLiteral("no/dir/x.enc")), false));
    }

    void unpacking_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("first file") << QByteArray(
                                           R"({"files":[{"path":"/cfg","filename":"a.json","content":"aGVsbG8="},{}]})")
                                    << true << QByteArray("hello");
        QTest::newRow("no files") << QByteArray(R"({"files":[]})") << false << QByteArray();
        QTest::newRow("string first") << QByteArray(R"({"files":["x"]})") << false << QByteArray();
        QTest::newRow("no content") << QByteArray(R"({"files":[{"path":"/cfg"}]})") << false << QByteArray();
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
        QCOMPARE(out, bytes);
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
        QTest::newRow("drive url") << " file:///C:/Users/u/logs.enc " << "C:/Users/u/logs.enc";
#endif
        QTest::newRow("content uri") << "content://media/doc/12"
                                     << "content://media/doc/12";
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
};

QTEST_GUILESS_MAIN(TstSupportArchive)
#include "tst_supportarchive.moc"
