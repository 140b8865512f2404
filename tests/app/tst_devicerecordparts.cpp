/*
 * Checks how the text of a device record is cut into a remainder without the result lists, one
 * text per result for each eye, and a key per result. The first tests call DeviceRecordParts
 * directly, the last goes through DeviceRecordReader from a JavaScript engine, as QML would. The
 * idea that ties them together is incremental reading: a caller hands in the keys it knows, gets
 * the keys of all results in order, and receives texts only for those it lacks. The tests are
 * independent of one another.
 */
#include "device/DeviceRecordParts.h"
#include "device/DeviceRecordReader.h"

#include <QJSEngine>
#include <QtTest>

class TstDeviceRecordParts : public QObject
{
    Q_OBJECT

private slots:
    // Text that is no JSON object has no parts; a record without result lists keeps its other
    // members and gives none.
    void records_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("left");
        QTest::newRow("empty") << QByteArray() << false << QString() << 0 << 0;
        QTest::newRow("broken") << QByteArray("{\"a\":") << false << QString() << 0 << 0;
        QTest::newRow("array") << QByteArray("[1,2]") << false << QString() << 0 << 0;
        QTest::newRow("no results") << QByteArray("{\"battery\":{\"batteryLevel\":55}}") << true
                                    << "{\"battery\":{\"batteryLevel\":55}}" << 0 << 0;
        // Results given as an array is left in the record as it stands, and the element inside it
        // is not counted for either eye.
        QTest::newRow("results no object")
            << QByteArray("{\"results\":[{\"s\":1}]}") << true << "{\"results\":[{\"s\":1}]}" << 0 << 0;
        // The rightEye member is no array, so it gives no results, yet it is still removed from
        // the record. The 7 in leftEye counts as one result, since elements may be of any type.
        QTest::newRow("a list no array")
            << QByteArray("{\"results\":{\"patientID\":3,\"rightEye\":{\"s\":1},\"leftEye\":[7]}}") << true
            << "{\"results\":{\"patientID\":3}}" << 0 << 1;
        // The lists are taken out but the emptied results object stays. QJsonObject keeps its
        // members sorted by name, so resetIndex comes before results although the input has them
        // the other way round.
        QTest::newRow("both lists") << QByteArray(
                                           "{\"results\":{\"rightEye\":[{},{}],\"leftEye\":[{}]},\"resetIndex\":1}")
                                    << true << "{\"resetIndex\":1,\"results\":{}}" << 2 << 1;
    }

    void records()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        const DeviceRecordParts parts = DeviceRecordParts::split(text);
        QCOMPARE(parts.valid, valid);
        // For text without a record only the flag and the two zero counts are checked, not the
        // content of record.
        if (valid)
            QTEST(parts.record, "record");
        // The cast is needed because the column holds an int while size() returns a qsizetype, and
        // QTEST compares values of one type.
        QTEST(int(parts.rightEye.size()), "right");
        QTEST(int(parts.leftEye.size()), "left");
    }

    // Each element's text parses in JavaScript to what the element holds, numbers to the bit and
    // elements of any type, in the list's order.
    void elementsParseBackInJavaScript()
    {
        // The values are picked to expose losses: 0.1 has no exact binary form, 9007199254740991
        // is the largest integer up to which a double holds every whole number, and the name has
        // both a non-ASCII letter and escaped quotes.
        const QByteArray text =
            "{\"results\":{\"rightEye\":[{\"s\":-0.125,\"c\":0.1,\"z3\":1e-7,\"n\":9007199254740991,"
            "\"dateTime\":\"2025-03-14 10:20:30\",\"name\":\"Zoë \\\"x\\\"\",\"on\":true,\"z\":null},"
            "null,5,\"x\",[1,{\"a\":2}]],\"leftEye\":[]}}";
        const DeviceRecordParts parts = DeviceRecordParts::split(text);
        QVERIFY(parts.valid);
        // Guards the at() calls below, which need a valid index. The null counts as an element, so
        // the ones after it keep their positions.
        QCOMPARE(parts.rightEye.size(), 5);
        QJSEngine engine;
        const QJSValue parse = engine.evaluate(QStringLiteral("(function (t) { return JSON.parse(t) })"));
        const QJSValue row = parse.call({parts.rightEye.at(0)});
        QVERIFY(!row.isError());
        QCOMPARE(row.property("s").toNumber(), -0.125);
        QCOMPARE(row.property("c").toNumber(), 0.1);
        QCOMPARE(row.property("z3").toNumber(), 1e-7);
        QCOMPARE(row.property("n").toNumber(), 9007199254740991.0);
        QCOMPARE(row.property("dateTime").toString(), QStringLiteral("2025-03-14 10:20:30"));
        QCOMPARE(row.property("name").toString(), QStringLiteral(u"Zoë \"x\""));
        QCOMPARE(row.property("on").toBool(), true);
        QVERIFY(row.property("z").isNull());
        QVERIFY(parse.call({parts.rightEye.at(1)}).isNull());
        QCOMPARE(parse.call({parts.rightEye.at(2)}).toInt(), 5);
        QCOMPARE(parse.call({parts.rightEye.at(3)}).toString(), QStringLiteral("x"));
        QCOMPARE(parts.rightEye.at(4), QStringLiteral("[1,{\"a\":2}]"));
        QVERIFY(parts.leftEye.isEmpty());
    }

    // Keys follow the result alone: the same result, however often, on either eye and with its
    // members in any order, has one key; another value gives another. Only the texts of keys
    // not known come back.
    void keysAndUnknownTexts()
    {
        // The first and third right results and the left one are the same, the third with its
        // members swapped; only the second differs.
        const QByteArray text = "{\"results\":{\"rightEye\":[{\"s\":-1.25,\"n\":1},{\"s\":-1.5,\"n\":1},"
                                "{\"n\":1,\"s\":-1.25}],\"leftEye\":[{\"s\":-1.25,\"n\":1}]}}";
        const DeviceRecordParts parts = DeviceRecordParts::split(text);
        QVERIFY(parts.valid);
        QCOMPARE(parts.rightKeys.size(), 3);
        QCOMPARE(parts.leftKeys.size(), 1);
        QCOMPARE(parts.leftKeys.at(0), parts.rightKeys.at(0));
        QVERIFY(parts.rightKeys.at(1) != parts.rightKeys.at(0));
        QCOMPARE(parts.rightKeys.at(2), parts.rightKeys.at(0));
        for (qsizetype i = 0; i < parts.rightKeys.size(); ++i) {
            // The key can be worked out from an element's text alone, so a holder of the text can
            // get the same key without the record.
            QCOMPARE(parts.rightKeys.at(i), DeviceRecordParts::keyOf(parts.rightEye.at(i)));
            QCOMPARE(parts.rightKeys.at(i).size(), 27);
        }
        // The length stays at 27 even for an empty text.
        QCOMPARE(DeviceRecordParts::keyOf(QString()).size(), 27);

        // Four results but two distinct keys, so two texts come back.
        const QHash<QString, QString> all = parts.textsNotIn({});
        QCOMPARE(all.size(), 2);
        // The text has n before s although the input had s first. This fixed member order is why
        // swapped members end in the same key.
        QCOMPARE(all.value(parts.rightKeys.at(1)), QStringLiteral("{\"n\":1,\"s\":-1.5}"));
        const QHash<QString, QString> one = parts.textsNotIn({parts.rightKeys.at(0)});
        QCOMPARE(one.keys(), QList<QString>{parts.rightKeys.at(1)});
        QVERIFY(parts.textsNotIn({parts.rightKeys.at(0), parts.rightKeys.at(1)}).isEmpty());
        // Text without a record gives parts that can still be queried; the answer is empty.
        QVERIFY(DeviceRecordParts::split("[]").textsNotIn({}).isEmpty());
    }

    // QML gets null for no record and plain arrays of texts.
    void readerForQml()
    {
        QJSEngine engine;
        DeviceRecordReader reader;
        engine.globalObject().setProperty(QStringLiteral("reader"), engine.newQObject(&reader));
        // The reader lives on the stack. newQObject would otherwise leave an object without a
        // parent to the engine, whose garbage collector could then delete it.
        QJSEngine::setObjectOwnership(&reader, QJSEngine::CppOwnership);
        // The strict comparison matters: undefined would pass with == but is not accepted here.
        QVERIFY(engine.evaluate(QStringLiteral("reader.split('[]') === null")).toBool());
        const QJSValue parts =
            engine.evaluate(QStringLiteral("reader.split('{\"results\":{\"rightEye\":[{\"s\":1}],\"leftEye\":[]}}')"));
        QVERIFY(parts.property("rightEye").isArray());
        QCOMPARE(parts.property("rightEye").property(0).toString(), QStringLiteral("{\"s\":1}"));
        QVERIFY(parts.property("leftEye").isArray());
        QCOMPARE(parts.property("record").toString(), QStringLiteral("{\"results\":{}}"));

        // By keys: the texts of the unknown results only, which parse back.
        QVERIFY(engine.evaluate(QStringLiteral("reader.read('{', []) === null")).toBool());
        // The first read knows no keys and gets both distinct texts. The second names the key of
        // {"s":1}, so only {"s":2} comes back, found under the key from the first read. The
        // function wrapper keeps the constants local and returns all results as one object.
        const QJSValue read = engine.evaluate(QStringLiteral(
            "(function () {"
            "  const record = "
            "'{\"results\":{\"rightEye\":[{\"s\":1},{\"s\":2}],\"leftEye\":[{\"s\":1}]},\"resetIndex\":4}';"
            "  const first = reader.read(record, []);"
            "  const again = reader.read(record, [first.rightEye[0]]);"
            "  return { first: first, again: again, newText: again.texts[first.rightEye[1]] };"
            "})()"));
        // evaluate() reports a script exception through its return value, so it has to be checked
        // before any property is read.
        QVERIFY(!read.isError());
        const QJSValue first = read.property("first");
        QVERIFY(first.property("rightEye").isArray());
        QVERIFY(first.property("leftEye").isArray());
        QCOMPARE(first.property("rightEye").property("length").toInt(), 2);
        // {"s":1} occurs on both eyes and has the same key on each, which is why three results
        // make only two texts.
        QCOMPARE(first.property("leftEye").property(0).toString(), first.property("rightEye").property(0).toString());
        QCOMPARE(first.property("record").toString(), QStringLiteral("{\"resetIndex\":4,\"results\":{}}"));
        QCOMPARE(engine.evaluate(QStringLiteral("(function (t) { return Object.keys(t).length })"))
                     .call({first.property("texts")})
                     .toInt(),
                 2);
        QCOMPARE(engine.evaluate(QStringLiteral("(function (t) { return Object.keys(t).length })"))
                     .call({read.property("again").property("texts")})
                     .toInt(),
                 1);
        QCOMPARE(read.property("newText").toString(), QStringLiteral("{\"s\":2}"));
    }
};

QTEST_GUILESS_MAIN(TstDeviceRecordParts)
#include "tst_devicerecordparts.moc"
