/*
 * Pins down the JSON messages of the protocol: the key tables, the exact bytes a message is
 * written as, which texts count as a message, and how a message id travels into an
 * acknowledgement. Functions ending in _data fill a table, and Qt Test runs the function of the
 * same name once per row, with QFETCH reading the columns. The id tests feed raw text through
 * ProtocolMessage::parse, so they cover parsing and lookup together. Written messages are compared
 * byte for byte, so a change in key order, spacing or number format fails here.
 */
#include "BtRequestKeys.h"
#include "BtResponseKeys.h"
#include "ProtocolMessage.h"

#include <QJsonArray>
#include <QtTest>

#include <limits>

class TestProtocolMessage : public QObject
{
    Q_OBJECT
private slots:
    void keyTablesByPosition();
    void serializeIsCompactAndSorted();
    void parseRejectsNonMessages_data();
    void parseRejectsNonMessages();
    void messageId_data();
    void messageId();
    void acknowledgement_data();
    void acknowledgement();
};

void TestProtocolMessage::keyTablesByPosition()
{
    const BtRequestKeys rq;
    const BtResponseKeys rs;
    QCOMPARE(rq.size(), BtRequestKeys::count);
    QCOMPARE(rs.size(), BtResponseKeys::count);
    const QStringList requests{
        "request",          "payload",          "fileTransfer", "shadowState", "newSettings",    "informationReceived",
        "pairingAccepted",  "database",         "databaseAbe",  "databaseKer", "databaseOffset", "databaseLimit",
        "databaseEncoding", "transferEncoding", "packageCrc32", "totalBytes",  "transferReady",  "transferChunkAck",
        "firmware",         "securityResponse", "fileImport",   "fileExport",  "ping",           "id",
        "lastId",           "messageId",        "chunking",     "chunkIndex",  "cancel"};
    const QStringList responses{"response",
                                "payload",
                                "fileTransfer",
                                "fileResult",
                                "firmwareUpdateResult",
                                "shadowAvailable",
                                "logMessagesAvailable",
                                "pairingRequested",
                                "pairingAccepted",
                                "database",
                                "databaseAbe",
                                "databaseKer",
                                "securityRequest",
                                "pairingRejected",
                                "pong",
                                "eof"};
    // Compared by index, so a key inserted in the middle moves the later ones and fails at the
    // first moved position; it is not enough that the names are present.
    for (int i = 0; i < requests.size(); ++i)
        QCOMPARE(rq.at(i), requests.at(i));
    for (int i = 0; i < responses.size(); ++i)
        QCOMPARE(rs.at(i), responses.at(i));
    // A named member must give the same text as its place in the table: counted from 0, messageId
    // is also request entry 25 and eof response entry 15.
    QCOMPARE(rq.messageId, QStringLiteral("messageId"));
    QCOMPARE(rs.eof, QStringLiteral("eof"));
}

void TestProtocolMessage::serializeIsCompactAndSorted()
{
    // The keys go in unsorted, and the nested object has to come out sorted as well: A (0x41)
    // precedes m and z because upper case sorts before lower case.
    QJsonObject o{{"request", "newSettings"},
                  {"payload", QJsonObject{{"z", 1}, {"A", QJsonArray{1, 2}}, {"m", "x y"}}}};
    QCOMPARE(ProtocolMessage::serialize(o),
             QByteArray(R"({"payload":{"A":[1,2],"m":"x y","z":1},"request":"newSettings"})"));
    // UTF-16 order: a surrogate pair (D83D) sorts before U+FF61, unlike code point order.
    QJsonObject u{{QString::fromUtf8("\xEF\xBD\xA1"), 1}, {QString::fromUtf8("\xF0\x9F\x98\x80"), 2}};
    // Sorting by UTF-8 bytes would fail too, since EF is below F0. The characters must also come
    // out as raw UTF-8, not as escapes.
    QCOMPARE(ProtocolMessage::serialize(u), QByteArray("{\"\xF0\x9F\x98\x80\":2,\"\xEF\xBD\xA1\":1}"));
}

void TestProtocolMessage::parseRejectsNonMessages_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("object") << QByteArray(R"({"response":"pong"})") << true;
    QTest::newRow("unparseable") << QByteArray(R"({"response":)") << false;
    QTest::newRow("array") << QByteArray("[1,2]") << false;
    // Valid JSON, but without a member it is no message, so an empty returned object can stand for
    // failure in the check that uses these rows.
    QTest::newRow("empty object") << QByteArray("{}") << false;
    QTest::newRow("empty text") << QByteArray() << false;
    QTest::newRow("binary") << QByteArray("ZVDB\x01\x02", 6) << false;
}

void TestProtocolMessage::parseRejectsNonMessages()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    // Starts as the opposite of the expected result, so a parse that leaves the flag unwritten
    // fails the comparison.
    bool parsed = !ok;
    const QJsonObject o = ProtocolMessage::parse(text, &parsed);
    QCOMPARE(parsed, ok);
    QCOMPARE(o.isEmpty(), !ok);
}

void TestProtocolMessage::messageId_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("id");
    QTest::newRow("17") << QByteArray(R"({"messageId":17})") << qint64(17);
    // -1 stands for no usable id, while 0 in the next row is a real one; a caller must not treat 0
    // as missing.
    QTest::newRow("absent") << QByteArray(R"({"response":"x"})") << qint64(-1);
    QTest::newRow("zero") << QByteArray(R"({"messageId":0})") << qint64(0);
    // This is 2^53 + 1, which a double cannot hold: read through one it would become
    // 9007199254740992.
    QTest::newRow("above 2^53") << QByteArray(R"({"messageId":9007199254740993})") << qint64(9007199254740993LL);
    QTest::newRow("fraction") << QByteArray(R"({"messageId":1.5})") << qint64(-1);
    QTest::newRow("string") << QByteArray(R"({"messageId":"17"})") << qint64(-1);
}

void TestProtocolMessage::messageId()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, id);
    QCOMPARE(ProtocolMessage::messageId(ProtocolMessage::parse(text)), id);
}

void TestProtocolMessage::acknowledgement_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QByteArray>("ack");
    QTest::newRow("17") << QByteArray(R"({"response":"shadowAvailable","messageId":17,"payload":{}})")
                        << QByteArray(R"({"payload":{"messageId":17},"request":"informationReceived"})");
    // Without an id the lookup gives -1, and the acknowledgement then has no payload at all; the
    // row for 0 keeps it.
    QTest::newRow("none") << QByteArray(R"({"response":"shadowAvailable"})")
                          << QByteArray(R"({"request":"informationReceived"})");
    QTest::newRow("0") << QByteArray(R"({"response":"x","messageId":0})")
                       << QByteArray(R"({"payload":{"messageId":0},"request":"informationReceived"})");
    QTest::newRow("exact 64-bit")
        << QByteArray(R"({"response":"x","messageId":9007199254740993})")
        << QByteArray(R"({"payload":{"messageId":9007199254740993},"request":"informationReceived"})");
}

void TestProtocolMessage::acknowledgement()
{
    QFETCH(QByteArray, response);
    QFETCH(QByteArray, ack);
    const qint64 id = ProtocolMessage::messageId(ProtocolMessage::parse(response));
    QCOMPARE(ProtocolMessage::serialize(ProtocolMessage::acknowledgement(id)), ack);
    // Both ways of making the acknowledgement must agree. The loop adds ids the rows lack: the
    // next one (17 gives 18, none gives 0), the first above the signed 32-bit range, the largest
    // qint64 and a negative other than -1.
    QCOMPARE(ProtocolMessage::acknowledgementText(id), ack);
    // The text written directly is the document's for every id, up to the largest.
    for (qint64 other : {id + 1, qint64(2147483648), std::numeric_limits<qint64>::max(), qint64(-7)})
        QCOMPARE(ProtocolMessage::acknowledgementText(other),
                 ProtocolMessage::serialize(ProtocolMessage::acknowledgement(other)));
}

QTEST_GUILESS_MAIN(TestProtocolMessage)
#include "tst_protocolmessage.moc"
