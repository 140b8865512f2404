/*
 * Hands JSON responses to a MainController that has no device and checks what each one changes:
 * the database status, the signals sent, the device record and the DeviceState object that pages
 * read. deliver() calls the controller's handler by name and the effects are read right after it
 * returns. The later tests go the other way, from updateSettings and restoreSettings to the
 * newSettingsShadow signal, and check which values the record keeps. Each test or table row has a
 * fresh data home and controller, so no state carries over.
 */
#include "MainController.h"
#include "TestDataHome.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

// The routing of device responses on a controller without a device: what each kind changes.
class TstResponseDispatcher : public QObject
{
    Q_OBJECT

    static void deliver(MainController &c, const QJsonObject &response)
    {
        // The handler is called by its name through the meta-object, so renaming it or changing
        // its argument type breaks this at run time, not when compiling. Controller and test share
        // a thread, so the call is direct and its effects are there when it returns.
        QVERIFY(QMetaObject::invokeMethod(&c, "handleBtServerResponse", Q_ARG(QJsonObject, response)));
    }

private slots:
    // Each row holds one response, how often dbStatusChanged and deviceShadowUpdated must fire for
    // it, and the database status left at the end: 0 for SYNCING, 1 for SYNCED.
    void routing_data()
    {
        QTest::addColumn<QJsonObject>("response");
        QTest::addColumn<int>("statusSignals");
        QTest::addColumn<int>("shadowSignals");
        QTest::addColumn<int>("databaseStatus");
        const QJsonObject empty;
        // Nothing to store, so the status does not even pass through SYNCING.
        QTest::newRow("empty database payload")
            << QJsonObject{{"response", "database"}, {"payload", empty}} << 0 << 0 << 1;
        // Records nobody asked for are stored; SYNCING shows until they are.
        QTest::newRow("database records")
            << QJsonObject{{"response", "database"},
                           {"payload", QJsonObject{{"database", QJsonArray{QJsonObject{{"id", 1}}}}}}}
            << 1 << 0 << 0;
        // An answer without records stores nothing: SYNCED again at once.
        QTest::newRow("database answer without records")
            << QJsonObject{{"response", "database"}, {"payload", QJsonObject{{"id", 1}}}} << 2 << 0 << 1;
        QTest::newRow("pong") << QJsonObject{{"response", "pong"}} << 0 << 0 << 1;
        QTest::newRow("log messages") << QJsonObject{{"response", "logMessagesAvailable"}, {"payload", empty}} << 0 << 0
                                      << 1;
        // Without a copy under way these frames have nowhere to go and change nothing.
        QTest::newRow("frames outside a copy")
            << QJsonObject{{"response", "databaseKer"}, {"payload", empty}} << 0 << 0 << 1;
        QTest::newRow("no kind") << QJsonObject{{"payload", empty}} << 0 << 0 << 1;
        // Kinds are matched whole, as the device spells them.
        QTest::newRow("kind of another case")
            << QJsonObject{{"response", "ShadowAvailable"}, {"payload", QJsonObject{{"serialNumber", "N0042"}}}} << 0
            << 0 << 1;
        // A number must not be turned into text or matched with a kind; the valid payload beside
        // it does not help.
        QTest::newRow("kind that is no text")
            << QJsonObject{{"response", 1}, {"payload", QJsonObject{{"serialNumber", "N0042"}}}} << 0 << 0 << 1;
        // A serial number is enough for a report to be taken. The database status is not touched
        // by it.
        QTest::newRow("state report") << QJsonObject{{"response", "shadowAvailable"},
                                                     {"payload", QJsonObject{{"serialNumber", "N0042"}}}}
                                      << 0 << 1 << 1;
        // A serial number that is no device text refuses the report: nothing follows from it.
        QTest::newRow("state report with a serial path")
            << QJsonObject{{"response", "shadowAvailable"}, {"payload", QJsonObject{{"serialNumber", "../N0042"}}}} << 0
            << 0 << 1;
        // Unlike a bad serial number, a battery member that is an array and not an object does not
        // refuse the report: the news of it still goes out once.
        QTest::newRow("state report with a member of another type")
            << QJsonObject{{"response", "shadowAvailable"}, {"payload", QJsonObject{{"battery", QJsonArray{40}}}}} << 0
            << 1 << 1;
    }

    void routing()
    {
        QFETCH(QJsonObject, response);
        QFETCH(int, statusSignals);
        QFETCH(int, shadowSignals);
        QFETCH(int, databaseStatus);
        TestDataHome home;
        MainController c;
        // Both spies must exist before the response is delivered, since the signals fire during
        // that call.
        QSignalSpy status(&c, SIGNAL(dbStatusChanged(int, QString)));
        QSignalSpy shadow(&c, SIGNAL(deviceShadowUpdated()));
        deliver(c, response);
        QCOMPARE(status.count(), statusSignals);
        // Whenever the status changes at all, the first change is to 0 with an empty text. For the
        // answer without records a second signal follows, and the property then reads 1.
        if (statusSignals)
            QCOMPARE(status.first(), (QVariantList{0, QString()}));
        QCOMPARE(shadow.count(), shadowSignals);
        QCOMPARE(c.property("databaseStatus").toInt(), databaseStatus);
    }

    void stateReportReachesTheRecord()
    {
        TestDataHome home;
        MainController c;
        // The pages' object is set before the news of it.
        QSignalSpy changed(c.deviceState(), &DeviceState::changed);
        // Filled inside the signal handler, so it shows what a listener would read at that moment.
        // Had the signal gone out before the state was set, it would stay empty.
        QString serialAtNews;
        connect(&c, &MainController::deviceShadowUpdated, this,
                [&] { serialAtNews = c.deviceState()->serialNumber(); });
        deliver(c, QJsonObject{{"response", "shadowAvailable"},
                               {"payload", QJsonObject{{"serialNumber", "N0042"},
                                                       {"battery", QJsonObject{{"batteryLevel", 40}}}}}});
        // Also kept as the reference for the refused report at the end of this test.
        const QJsonObject shadow = c.deviceRecord().toJson();
        QCOMPARE(shadow.value("serialNumber").toString(), QStringLiteral("N0042"));
        QCOMPARE(shadow.value("battery").toObject().value("batteryLevel").toInt(), 40);
        QCOMPARE(c.connectedDatabase(), QStringLiteral("N0042"));
        QCOMPARE(serialAtNews, QStringLiteral("N0042"));
        QCOMPARE(c.deviceState()->batteryLevel(), 40);
        // The same object reached through the property system by name, as a page reaches it.
        QCOMPARE(c.property("deviceState").value<DeviceState *>()->property("serialNumber").toString(),
                 QStringLiteral("N0042"));
        // Serial number and battery level both changed, yet the object reports one change for the
        // whole report.
        QCOMPARE(changed.count(), 1);

        // Refused whole: neither the identity nor the battery of the report is taken.
        deliver(c, QJsonObject{{"response", "shadowAvailable"},
                               {"payload", QJsonObject{{"serialNumber", QString(40, QLatin1Char('N'))},
                                                       {"battery", QJsonObject{{"batteryLevel", 10}}}}}});
        // The second report had a serial number of forty letters, which is refused. Its battery
        // level of 10 must not slip through, so the record is compared as a whole and the level
        // stays 40.
        const QJsonObject after = c.deviceRecord().toJson();
        QCOMPARE(after, shadow);
        QCOMPARE(c.connectedDatabase(), QStringLiteral("N0042"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(c.deviceState()->batteryLevel(), 40);
    }

    // Two sorts of setting are told apart: those meant for the device go out in a signal and leave
    // the record alone, while updateFolder is kept by the controller itself and sends nothing.
    void settingsWhileNotConnectedAreDropped()
    {
        TestDataHome home;
        MainController c;
        QSignalSpy sent(&c, SIGNAL(newSettingsShadow(QJsonObject)));
        c.updateSettings(QStringLiteral("screen_timeout"), 5);
        QCOMPARE(sent.count(), 1);
        // The signal carries a set of 31 members, not just the one changed.
        QCOMPARE(sent.first().first().toJsonObject().size(), 31);
        // The record keeps its value until the device reports again.
        const QJsonObject shadow = c.deviceRecord().toJson();
        QCOMPARE(shadow.value("settings").toObject().value("screen_timeout").toInt(), 0);
        c.updateSettings(QStringLiteral("updateFolder"), QStringLiteral("Beta"));
        // Still the one signal from screen_timeout: updateFolder changed the record at once
        // without sending anything.
        QCOMPARE(sent.count(), 1);
        const QJsonObject after = c.deviceRecord().toJson();
        QCOMPARE(after.value("settings").toObject().value("updateFolder").toString(), QStringLiteral("Beta"));
        c.restoreSettings();
        QCOMPARE(sent.count(), 2);
        QCOMPARE(sent.last().first().toJsonObject().size(), 32);
    }

    // The folder becomes the "develStage" query item of every cloud request, so the controller
    // keeps only what the page's field lets through; anything else leaves the folder as it was.
    void updateFolderTakesOnlyLettersAndDigits()
    {
        TestDataHome home;
        MainController c;
        QSignalSpy sent(&c, SIGNAL(newSettingsShadow(QJsonObject)));
        // Reads the folder anew at each call, so that every case sees the current state and not a
        // copy.
        auto folder = [&c]() {
            return c.deviceState()->settings().value("updateFolder").toString();
        };
        QCOMPARE(folder(), QStringLiteral("Release"));
        // The accepted length ends at ten characters: "1234567890" passes, "12345678901" does not.
        // Letters outside ASCII are refused, so a test for any Unicode letter would be too wide.
        // The trailing newline matters because "$" in a regular expression also matches just
        // before a final line break.
        const QList<QPair<QString, bool>> cases{
            {QStringLiteral("Beta2"), true},         {QStringLiteral("1234567890"), true},
            {QStringLiteral("Release"), true},       {QString(), false},
            {QStringLiteral("Beta 2"), false},       {QStringLiteral(" Beta2"), false},
            {QStringLiteral("Beta_2"), false},       {QStringLiteral("Beta.2"), false},
            {QStringLiteral("Beta-2"), false},       {QStringLiteral("12345678901"), false},
            {QStringLiteral("B\u00e9ta"), false},    {QStringLiteral("a&develStage=b"), false},
            {QStringLiteral("../Release"), false},   {QStringLiteral("Beta2\n"), false},
            {QString::fromUtf8("\uff22eta"), false}, // full-width letter
        };
        // Holds the last accepted text. It moves from Beta2 to 1234567890 to Release and then
        // stays there through the refused cases.
        QString kept = folder();
        for (const auto &[text, accepted] : cases) {
            // Set before the call, once for each refused text; a refusal that logs no warning
            // fails the test.
            if (!accepted)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Update folder refused")));
            QCOMPARE(c.updateSettings(QStringLiteral("updateFolder"), text), accepted);
            if (accepted)
                kept = text;
            QVERIFY2(folder() == kept, qPrintable(text));
        }
        QCOMPARE(sent.count(), 0); // the folder never goes to the device
        // A switch while no device is connected is not sent, and says so.
        QVERIFY(!c.updateSettings(QStringLiteral("serviceMode"), true));
        // The signal still fires here; it is the false answer that tells the caller the switch did
        // not reach a device.
        QCOMPARE(sent.count(), 1);
    }
};

QTEST_MAIN(TstResponseDispatcher)
#include "tst_responsedispatcher.moc"
