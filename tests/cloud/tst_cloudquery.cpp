/*
 * Pins the exact text that CloudQuery puts into request addresses, which download addresses and
 * ids it accepts, and what LogRedactor leaves of a message before it is logged. Qt Test runs each
 * private slot as one test; a slot with a partner ending in _data runs once per row of that table
 * and reads its columns with QFETCH. The slots share no state, so they can run alone or in any
 * order. Queries and URLs are compared in encoded form, which makes item order and percent escapes
 * part of the contract.
 */
#include "CloudQuery.h"
#include "LogRedactor.h"

#include <QtTest>

class TstCloudQuery : public QObject
{
    Q_OBJECT

private slots:
    void productQuery_data()
    {
        // Row values are streamed in column order and must match the column types. A plain string
        // literal is stored as QString, so only QByteArray columns, as in the tables further down,
        // need an explicit conversion.
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("query");
        QTest::newRow("app windows") << 2 << "Windows10"
                                     << "/zenvara-one-companion-app"
                                     << "platform=Windows10&develStage=Release";
        // An unknown platform stays in the query as an empty item; it is not dropped.
        QTest::newRow("app unknown os") << 2 << ""
                                        << "/zenvara-one-companion-app"
                                        << "platform=&develStage=Release";
        // Types 0 and 1 share a suffix and differ only in device-model. They carry no platform
        // item, and the spaces in the model name become %20.
        QTest::newRow("device") << 0 << ""
                                << "/zenvara-one"
                                << "device-model=Zenvara%20One&develStage=Release";
        QTest::newRow("keratometry") << 1 << ""
                                     << "/zenvara-one"
                                     << "device-model=Zenvara%20One%20Pro%20Keratometry&develStage=Release";
        // A type with no case of its own still gets a suffix and the stage, but no item that names
        // a product.
        QTest::newRow("other") << 7 << ""
                               << "/zenvara-one"
                               << "develStage=Release";
    }

    void productQuery()
    {
        QFETCH(int, deviceType);
        QFETCH(QString, platform);
        QFETCH(QString, suffix);
        QFETCH(QString, query);
        QCOMPARE(CloudQuery::productSuffix(deviceType), suffix);
        QCOMPARE(CloudQuery::encodeQuery(CloudQuery::productQuery(deviceType, platform, QStringLiteral("Release"))),
                 query);
    }

    void languageQueryKeepsOrderAndEmptyValues()
    {
        // The null stage gives "develStage=" with nothing after it, and it still comes before
        // appVersion.
        QCOMPARE(CloudQuery::encodeQuery(CloudQuery::languageQuery(QString(), QStringLiteral("4.1.0"))),
                 QStringLiteral("develStage=&appVersion=4.1.0"));
    }

    // A stage typed on the developer page cannot add query items of its own.
    void valuesAreEncoded()
    {
        // A bare & or = would split the value into further items, and a bare + is read as a space
        // by form-style decoders, so all three are escaped: & to %26, = to %3D, + to %2B.
        QCOMPARE(CloudQuery::encodeQuery({{QStringLiteral("develStage"), QStringLiteral("a&b=c+d e")}}),
                 QStringLiteral("develStage=a%26b%3Dc%2Bd%20e"));
        // The same value taken through endpoint(): the escape must come out as %26, neither
        // decoded back to & nor escaped twice to %2526.
        const QUrl url = CloudQuery::endpoint(QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("/release/x"),
                                              {{QStringLiteral("develStage"), QStringLiteral("a&b")}});
        QCOMPARE(url.toEncoded(), QByteArray("http://127.0.0.1:8080/release/x?develStage=a%26b"));
    }

    void endpointJoinsBasePath_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("url");
        QTest::newRow("host") << "https://cloud.example"
                              << "/release/auth" << QByteArray("https://cloud.example/release/auth");
        // The slash that ends the base and the one that starts the path collapse into one.
        QTest::newRow("trailing slash") << "https://cloud.example/"
                                        << "/release/auth" << QByteArray("https://cloud.example/release/auth");
        QTest::newRow("port") << "http://127.0.0.1:4321"
                              << "/release/auth" << QByteArray("http://127.0.0.1:4321/release/auth");
        // The path is appended to the base's own path. Resolving "/folders/F1/tasks" as a relative
        // reference would replace /api/v4 instead.
        QTest::newRow("api root") << "https://tracker.example/api/v4"
                                  << "/folders/F1/tasks"
                                  << QByteArray("https://tracker.example/api/v4/folders/F1/tasks");
    }

    void endpointJoinsBasePath()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QByteArray, url);
        QCOMPARE(CloudQuery::endpoint(base, path).toEncoded(), url);
    }

    // Ids from replies go into paths: they stay one segment.
    void pathSegment()
    {
        // Only the slashes need escaping here: once they are %2F, the two dots are part of a
        // longer segment and path normalisation no longer sees a step up.
        const QString seg = CloudQuery::pathSegment(QStringLiteral("a/../b"));
        QCOMPARE(seg, QStringLiteral("a%2F..%2Fb"));
        // endpoint() has to keep the finished segment as it is; a second encoding would turn %2F
        // into %252F.
        const QUrl url = CloudQuery::endpoint(QStringLiteral("https://t.example/api/v4"),
                                              QStringLiteral("/folders/") + seg + QStringLiteral("/tasks"));
        QCOMPARE(url.toEncoded(), QByteArray("https://t.example/api/v4/folders/a%2F..%2Fb/tasks"));
        // Left bare, ? would start the query and # the fragment, cutting the path short.
        QCOMPARE(CloudQuery::pathSegment(QStringLiteral("x?y#z")), QStringLiteral("x%3Fy%23z"));
        QVERIFY(CloudQuery::isUsableId(QStringLiteral("IEAAB")));
        // These ids cannot be handled by pathSegment(): an empty one leaves an empty segment, and
        // "." and ".." contain nothing to escape yet still act as dot segments.
        QVERIFY(!CloudQuery::isUsableId(QString()));
        QVERIFY(!CloudQuery::isUsableId(QStringLiteral("..")));
        QVERIFY(!CloudQuery::isUsableId(QStringLiteral(".")));
    }

    void downloadAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://store.example/p.bin?sig=1"
                               << "https://cloud.example" << true;
        // Plain http is refused under an https base, while the last row accepts it because the
        // base is itself http.
        QTest::newRow("http under https") << "http://store.example/p.bin"
                                          << "https://cloud.example" << false;
        QTest::newRow("file") << "file:///etc/passwd"
                              << "https://cloud.example" << false;
        QTest::newRow("relative") << "/p.bin"
                                  << "https://cloud.example" << false;
        QTest::newRow("empty") << ""
                               << "https://cloud.example" << false;
        // The scheme is right but the host is empty, so checking the scheme alone would let this
        // through.
        QTest::newRow("no host") << "https:///p.bin"
                                 << "https://cloud.example" << false;
        QTest::newRow("test server") << "http://127.0.0.1:5000/d"
                                     << "http://127.0.0.1:5000" << true;
    }

    void downloadAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, base);
        QFETCH(bool, accepted);
        QCOMPARE(CloudQuery::isAcceptableDownload(QUrl(address, QUrl::TolerantMode), base), accepted);
    }

    void platform()
    {
        QCOMPARE(CloudQuery::platformName(QStringLiteral("windows")), QStringLiteral("Windows10"));
        QCOMPARE(CloudQuery::platformName(QStringLiteral("macos")), QStringLiteral("macOS"));
        QCOMPARE(CloudQuery::platformName(QStringLiteral("android")), QStringLiteral("Android"));
        // Names without a mapping give an empty string, the value used by the "app unknown os"
        // row. Matching is case-sensitive, so "Windows" is as unknown as "debian".
        QCOMPARE(CloudQuery::platformName(QStringLiteral("debian")), QString());
        QCOMPARE(CloudQuery::platformName(QStringLiteral("Windows")), QString());
    }

    void redactor()
    {
        LogRedactor r;
        r.addSecret(QStringLiteral("s3cr3t-token"));
        r.addSecret(QStringLiteral("pw-123"));
        QCOMPARE(r.text(QStringLiteral("a s3cr3t-token b pw-123")), QStringLiteral("a <redacted> b <redacted>"));
        // Neither token was registered with addSecret(), so both must be recognised by their key,
        // even inside an array. "pw-123" sits under an ordinary key and is caught because it was
        // registered.
        const QString body =
            r.body(R"({"statusCode":200,"IdToken":"other-token","nested":[{"access_token":"deep"}],"v":"pw-123"})");
        QVERIFY(!body.contains(QLatin1String("other-token")));
        QVERIFY(!body.contains(QLatin1String("deep")));
        QVERIFY(!body.contains(QLatin1String("pw-123")));
        QVERIFY(body.contains(QLatin1String("statusCode")));
        // A body that is not JSON still gets the replacement of registered secrets.
        QCOMPARE(r.body("plain s3cr3t-token"), QStringLiteral("plain <redacted>"));
        // An address inside a JSON value keeps its host and path and loses its query, where
        // signatures travel.
        QCOMPARE(r.body("{\"url\":\"https://store.example/p.bin?sig=abc\"}"),
                 QStringLiteral("{\"url\":\"https://store.example/p.bin?<redacted>\"}"));
        const QUrl download(QStringLiteral("https://user:pw@store.example/p.bin?X-Amz-Signature=abc"));
        // User name, password and query all go. The call below, without the second argument, is
        // only held to dropping the user name.
        QCOMPARE(r.url(download, true), QStringLiteral("https://store.example/p.bin?<redacted>"));
        QVERIFY(!r.url(download).contains(QLatin1String("user")));
    }
};

// Runs the class with a QCoreApplication, so no display is needed. The .moc include that follows
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstCloudQuery)
#include "tst_cloudquery.moc"
