/*
 * Runs one BtSocketWorker at a time against a simulated device process and checks the link byte by
 * byte: handshake, framing, acknowledgements, keep-alive, timeouts and the handling of damaged or
 * surplus data. startLink() arms the faults, publishes the device, creates the worker with its
 * spies and queues the connection; tests then steer the device through control() and compare the
 * spies with the simulator's record. cleanup() ends a passing test by checking that record for
 * protocol violations. A test that leaves the device waiting on purpose has to reset sim itself
 * first.
 */
#include "BtBackend.h"
#include "BtSocketWorker.h"
#include "BtStreamSocket.h"
#include "DatabaseFrame.h"
#include "ProtocolFrame.h"
#include "SimBluetoothEnvironment.h"
#include "SimDeviceProcess.h"
#include "TransferFrame.h"

#include "SiteConfig.h"
#include "Timing.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QBluetoothAddress kDevice(QStringLiteral("02:5A:56:00:00:01"));
// At this scale the 3000 ms handshake limit takes 150 ms and the 20000 ms UI read timeout one
// second.
constexpr double kScale = 0.05;

// Real duration of a nominal one, for waits and limits that have to follow the worker's own
// timers.
int ms(int nominal)
{
    return Timing::scaled(nominal);
}

// Builds the smallest service record a connection needs. Qt reads the RFCOMM channel from the
// protocol descriptor list, a list of protocols that are themselves lists, so the pair of UUID and
// channel has to be nested one level deep.
QBluetoothServiceInfo serviceFor(int channel)
{
    QBluetoothServiceInfo info;
    info.setDevice(QBluetoothDeviceInfo(kDevice, QStringLiteral("Zenvara One SIM"), 0));
    QBluetoothServiceInfo::Sequence protocol;
    protocol << QVariant::fromValue(QBluetoothUuid(QBluetoothUuid::ProtocolUuid::Rfcomm))
             << QVariant::fromValue(quint8(channel));
    QBluetoothServiceInfo::Sequence list;
    list << QVariant::fromValue(protocol);
    info.setAttribute(QBluetoothServiceInfo::ProtocolDescriptorList, list);
    return info;
}

// Undefined means no payload at all, which differs from a JSON null: that would be inserted as
// "payload": null.
QJsonObject request(const QString &kind, const QJsonValue &payload = QJsonValue::Undefined)
{
    QJsonObject r{{"request", kind}};
    if (!payload.isUndefined())
        r.insert("payload", payload);
    return r;
}

} // namespace

// Holds one simulator, one worker and that worker's spies, rebuilt by startLink() for each test or
// data row. The worker stays on the test's thread, so it makes progress only while a test spins
// the event loop.
class TestBtSocketWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void handshakeInEveryFraming_data();
    void handshakeInEveryFraming();
    void securityCode();
    void noPairingMessageDisconnects();
    void corruptChallengeIsNotAnswered_data();
    void corruptChallengeIsNotAnswered();
    void cipherFlags_data();
    void cipherFlags();
    void pairingAcceptedOutsideHandshakeIsRelayed();
    void acknowledgementBytesAndOrder();
    void dbRequestAfterOwedAcknowledgement();
    void suppressedAcknowledgements();
    void keepAlive_data();
    void keepAlive();
    void missingPongAloneKeepsLink();
    void uiReadTimeout_data();
    void uiReadTimeout();
    void silenceAfterNewSettings();
    void binaryFramesAlwaysAcknowledged_data();
    void binaryFramesAlwaysAcknowledged();
    void malformedControlLine();
    void simulatorProfileAnnounceTranscript();
    void reconnectIsThrottled();
    void invalidLengthWordReconnects();
    void dbFrameGrowingKeptStalledDropped();
    void dbDiscardsBytesBehindFrame();

private:
    // role chooses the UI or DB behaviour of the worker. Tests whose handshake stops or fails on
    // purpose pass waitConnected as false and wait for their own signal. The result is false if
    // the process, a fault or the awaited connection fails.
    bool startLink(const QStringList &simArgs, const QString &role = "UI", bool waitConnected = true,
                   const QList<QJsonObject> &faults = {});
    QJsonObject control(const QJsonObject &cmd) { return sim->control(cmd); }
    // Called by name through the meta object. Worker and test share a thread, so the slot has run
    // by the time this returns.
    void send(const QJsonObject &r) { QMetaObject::invokeMethod(worker.get(), "sendRequest", Q_ARG(QJsonObject, r)); }
    QJsonObject lastResponse(const QString &kind) const;
    void expectNoViolations();

    std::unique_ptr<SimDeviceProcess> sim;
    std::unique_ptr<BtSocketWorker> worker;
    std::unique_ptr<QSignalSpy> connected, disconnected, errors, responses, security, badCode, dropped;
};

void TestBtSocketWorker::initTestCase()
{
    // The link's debug lines are among what these tests read.
    QLoggingCategory::setFilterRules(QStringLiteral("zv.bt.debug=true"));
    qputenv("ZV_PAIRING_KEY", "0x0123456789ABCDEF"); // test value, the simulator's default
    qputenv("ZV_PAIRING_REQUIRE_INTEGRITY", "0");
    // Reads the configuration again after the variables above have been set.
    SiteConfig::reload();
    Timing::setScale(kScale);
    BtBackend::setInstance(BtBackend::create("sim"));
}

void TestBtSocketWorker::cleanup()
{
    // Checked while the process is still alive to answer. After a failure the check is skipped, so
    // that follow-up violations do not hide the first cause, and tests that reset sim have opted
    // out.
    if (sim && !QTest::currentTestFailed())
        expectNoViolations();
    connected.reset();
    disconnected.reset();
    errors.reset();
    responses.reset();
    security.reset();
    badCode.reset();
    dropped.reset();
    worker.reset();
    sim.reset();
}

void TestBtSocketWorker::expectNoViolations()
{
    const QStringList v = sim->transcriptViolations();
    QVERIFY2(v.isEmpty(), qPrintable(v.join('\n')));
}

bool TestBtSocketWorker::startLink(const QStringList &simArgs, const QString &role, bool waitConnected,
                                   const QList<QJsonObject> &faults)
{
    sim = std::make_unique<SimDeviceProcess>();
    if (!sim->start(simArgs))
        return false;
    // Faults are armed before the worker exists, so that they can act on the very first pairing
    // message. Each is a copy, because the command name is added to it.
    for (QJsonObject f : faults) {
        f.insert("cmd", "fault");
        if (sim->control(f).value("event").toString() != QLatin1String("ok"))
            return false;
    }
    SimBluetoothEnvironment::instance().setDevices({{"Zenvara One SIM", kDevice, sim->uiPort, sim->dbPort}});
    worker = std::make_unique<BtSocketWorker>(role);
    // The UI service is on channel 2 and the DB service on channel 1. The role string and the
    // channel must agree, or the worker would speak to the wrong service.
    worker->setServiceInfo(serviceFor(role == "UI" ? 2 : 1));
    connected = std::make_unique<QSignalSpy>(worker.get(), &BtSocketWorker::deviceConnected);
    disconnected = std::make_unique<QSignalSpy>(worker.get(), &BtSocketWorker::deviceDisconnected);
    errors = std::make_unique<QSignalSpy>(worker.get(), &BtSocketWorker::connectionError);
    responses = std::make_unique<QSignalSpy>(worker.get(), &BtSocketWorker::serverResponded);
    security = std::make_unique<QSignalSpy>(worker.get(), &BtSocketWorker::bluetoothSecurityRequested);
    badCode = std::make_unique<QSignalSpy>(worker.get(), &BtSocketWorker::badSecurityCode);
    dropped = std::make_unique<QSignalSpy>(worker.get(), &BtSocketWorker::dbRxFrameDropped);
    // Queued, so connecting begins when the event loop next runs. A test that does not wait here
    // can still register expected messages or start a clock first.
    QMetaObject::invokeMethod(worker.get(), "connectToDevice", Qt::QueuedConnection);
    if (!waitConnected)
        return true;
    return QTest::qWaitFor([this] { return connected->count() == 1; }, 5000);
}

// Searches from the newest response backwards, so with several of one kind the latest wins. An
// empty object means none has arrived, which lets tests poll with isEmpty().
QJsonObject TestBtSocketWorker::lastResponse(const QString &kind) const
{
    for (int i = responses->count() - 1; i >= 0; --i) {
        const QJsonObject o = responses->at(i).at(0).toJsonObject();
        if (o.value("response").toString() == kind)
            return o;
    }
    return {};
}

// Four ways of framing lead to two modes: compressed counts as the raw frame, and both legacy
// variants as the legacy one. The last row repeats raw framing with another cipher setting.
void TestBtSocketWorker::handshakeInEveryFraming_data()
{
    QTest::addColumn<QString>("framing");
    QTest::addColumn<int>("mode");
    QTest::newRow("raw") << "raw" << int(BtSocketWorker::NewRawFrame);
    QTest::newRow("legacy") << "legacy" << int(BtSocketWorker::LegacyQDataStreamFrame);
    QTest::newRow("legacy L-4") << "legacy-l4" << int(BtSocketWorker::LegacyQDataStreamFrame);
    QTest::newRow("compressed") << "compressed" << int(BtSocketWorker::NewRawFrame);
    QTest::newRow("hash cipher") << "raw" << int(BtSocketWorker::NewRawFrame);
}

void TestBtSocketWorker::handshakeInEveryFraming()
{
    QFETCH(QString, framing);
    QFETCH(int, mode);
    QStringList args{"--framing", framing, "--software-version", "8.0.9"};
    // The row's name, not a column, selects the extra option, so renaming the row would silently
    // drop it.
    if (QByteArray(QTest::currentDataTag()) == "hash cipher")
        args << "--cipher-flags"
             << "5";
    QVERIFY(startLink(args));
    QCOMPARE(int(worker->protocolFrameMode()), mode);
    // By the end of the handshake the mode has been learnt from the device and is fixed for this
    // link.
    QVERIFY(worker->frameModeLocked());
    send(request("shadowState"));
    QTRY_VERIFY_WITH_TIMEOUT(!lastResponse("shadowAvailable").isEmpty(), 5000);
    QCOMPARE(lastResponse("shadowAvailable").value("payload").toObject().value("softwareVersion").toString(),
             QStringLiteral("8.0.9"));
    // The acknowledgement reached the device with the message's id.
    const qint64 id = lastResponse("shadowAvailable").value("messageId").toInteger();
    QTRY_VERIFY_WITH_TIMEOUT(!sim->receivedOfKind("informationReceived").isEmpty(), 5000);
    QCOMPARE(
        sim->receivedOfKind("informationReceived").last().value("payload").toObject().value("messageId").toInteger(),
        id);
    // The answer to the pairing message went out before anything else.
    QCOMPARE(sim->received().first().value("request").toString(), QStringLiteral("pairingAccepted"));
}

// Goes through a wrong code and then the right one on the same connection, which must survive the
// wrong one.
void TestBtSocketWorker::securityCode()
{
    QVERIFY(startLink({"--security-code", "4711"}, "UI", false));
    QTRY_COMPARE_WITH_TIMEOUT(security->count(), 1, 5000);
    send(request("securityResponse", "0000"));
    // While the pairing timer runs, the device's next answer is taken as the verdict on the code:
    // after "0000" it leads to badSecurityCode, after "4711" to deviceConnected.
    QMetaObject::invokeMethod(worker.get(), "startPairingTimer");
    QTRY_COMPARE_WITH_TIMEOUT(badCode->count(), 1, 5000);
    // The device prompts again; with the pairing timer stopped that is an ordinary response.
    QTRY_VERIFY_WITH_TIMEOUT(!lastResponse("securityRequest").isEmpty(), 5000);
    QCOMPARE(security->count(), 1);
    QCOMPARE(connected->count(), 0);
    send(request("securityResponse", "4711"));
    QMetaObject::invokeMethod(worker.get(), "startPairingTimer");
    QTRY_COMPARE_WITH_TIMEOUT(connected->count(), 1, 5000);
    QCOMPARE(disconnected->count(), 0);
}

void TestBtSocketWorker::noPairingMessageDisconnects()
{
    QVERIFY(startLink({}, "UI", false, {{{"fault", "noPairing"}}}));
    // Started before the event loop has run, so the measured time includes the connection itself.
    // The 20 ms allowance covers timers that fire slightly early.
    QElapsedTimer t;
    t.start();
    QTRY_COMPARE_WITH_TIMEOUT(disconnected->count(), 1, 5000);
    QVERIFY(t.elapsed() >= ms(3000) - 20);
    QCOMPARE(connected->count(), 0);
    // The device has received nothing at all: the application waits for the pairing message and
    // does not speak first.
    QVERIFY(sim->received().isEmpty());
}

void TestBtSocketWorker::corruptChallengeIsNotAnswered_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("flags");
    QTest::newRow("bit flip, checksum") << "bitflip"
                                        << "2";
    QTest::newRow("bit flip, hash") << "bitflip"
                                    << "4";
    QTest::newRow("version 2") << "version2"
                               << "2";
}

void TestBtSocketWorker::corruptChallengeIsNotAnswered()
{
    QFETCH(QString, how);
    QFETCH(QString, flags);
    // Expected warnings have to be registered before the link starts. The version2 row prints one
    // more, because the text is already rejected by its version.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("pairing challenge not readable"));
    if (how == "version2")
        QTest::ignoreMessage(QtWarningMsg, "Invalid version or not a cyphertext.");
    QVERIFY(startLink({"--cipher-flags", flags}, "UI", false, {{{"fault", "corruptChallenge"}, {"how", how}}}));
    QTRY_COMPARE_WITH_TIMEOUT(disconnected->count(), 1, 5000);
    QCOMPARE(connected->count(), 0);
    // An unreadable challenge must not be answered even with a guess: the link ends without a
    // pairingAccepted.
    QVERIFY(sim->receivedOfKind("pairingAccepted").isEmpty());
}

void TestBtSocketWorker::cipherFlags_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("requireIntegrity");
    QTest::addColumn<bool>("accepted");
    // Without the integrity requirement, all six settings are accepted. With it, the rows below
    // expect 0 and 1 to be refused and 2 and 4 to pass.
    for (const char *f : {"0", "1", "2", "3", "4", "5"})
        QTest::addRow("flags %s", f) << QString(f) << false << true;
    QTest::newRow("flags 0, integrity required") << "0" << true << false;
    QTest::newRow("flags 1, integrity required") << "1" << true << false;
    QTest::newRow("flags 2, integrity required") << "2" << true << true;
    QTest::newRow("flags 4, integrity required") << "4" << true << true;
}

void TestBtSocketWorker::cipherFlags()
{
    QFETCH(QString, flags);
    QFETCH(bool, requireIntegrity);
    QFETCH(bool, accepted);
    qputenv("ZV_PAIRING_REQUIRE_INTEGRITY", requireIntegrity ? "1" : "0");
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("pairing challenge not readable"));
    const bool started = startLink({"--cipher-flags", flags}, "UI", false);
    // Both outcomes are awaited by a positive event, a connection or a disconnection, so a refused
    // row does not depend on a fixed waiting time.
    if (accepted)
        QTRY_COMPARE_WITH_TIMEOUT(connected->count(), 1, 5000);
    else
        QTRY_COMPARE_WITH_TIMEOUT(disconnected->count(), 1, 5000);
    qputenv("ZV_PAIRING_REQUIRE_INTEGRITY", "0");
    QVERIFY(started);
    QCOMPARE(sim->receivedOfKind("pairingAccepted").size(), accepted ? 1 : 0);
}

void TestBtSocketWorker::pairingAcceptedOutsideHandshakeIsRelayed()
{
    // After "securityRequest" the pairing timer is stopped: a "pairingAccepted" then is an
    // ordinary response, emitted and acknowledged.
    QVERIFY(startLink({"--security-code", "1"}, "UI", false));
    QTRY_COMPARE_WITH_TIMEOUT(security->count(), 1, 5000);
    QCOMPARE(control({{"cmd", "send"}, {"message", QJsonObject{{"response", "pairingAccepted"}}}, {"messageId", 5}})
                 .value("event")
                 .toString(),
             QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(!lastResponse("pairingAccepted").isEmpty(), 5000);
    QCOMPARE(connected->count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(sim->receivedOfKind("informationReceived").size(), 1, 5000);
    QCOMPARE(
        sim->receivedOfKind("informationReceived").first().value("payload").toObject().value("messageId").toInteger(),
        5);
}

void TestBtSocketWorker::acknowledgementBytesAndOrder()
{
    QVERIFY(startLink({}));
    // The signal has "db" in its name, but is expected here on a UI link as well.
    QSignalSpy flushed(worker.get(), &BtSocketWorker::dbOutboundInfoAckFlushed);
    control({{"cmd", "mark"}, {"name", "acks"}});
    const QJsonObject msg{{"response", "logMessagesAvailable"}, {"payload", QJsonObject{}}};
    // Three cases: an ordinary id, no id, and 0. Zero is a real id and must be returned; only null
    // leads to an acknowledgement without a payload.
    for (const QJsonValue &id : {QJsonValue(17), QJsonValue(QJsonValue::Null), QJsonValue(0)})
        QCOMPARE(control({{"cmd", "send"}, {"message", msg}, {"messageId", id}}).value("event").toString(),
                 QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(sim->receivedOfKind("informationReceived").size(), 3, 5000);
    QTRY_VERIFY(flushed.count() >= 1);
    QList<QByteArray> frames;
    // Reading from the mark leaves out the handshake. The raw bytes are compared instead of parsed
    // JSON, because the exact framing and key order are what is tested.
    for (const QJsonValue &v : sim->transcript("acks")) {
        const QJsonObject e = v.toObject();
        if (e.value("dir").toString() == "in" && e.value("json").toString().contains("informationReceived"))
            frames << QByteArray::fromBase64(e.value("bytes").toString().toLatin1());
    }
    QCOMPARE(frames.size(), 3);
    const QByteArray a17 = R"({"payload":{"messageId":17},"request":"informationReceived"})";
    const QByteArray none = R"({"request":"informationReceived"})";
    const QByteArray a0 = R"({"payload":{"messageId":0},"request":"informationReceived"})";
    // A raw frame is a four-byte big-endian length followed by the JSON. The text for id 17 is 60
    // bytes long, so the frame starts with 0, 0, 0, 60; without payload it is 33. Writing three
    // zeros and one byte works only for texts shorter than 256 bytes.
    QCOMPARE(frames.at(0), QByteArray("\0\0\0", 3) + char(a17.size()) + a17);
    QCOMPARE(frames.at(1), QByteArray("\0\0\0", 3) + char(none.size()) + none);
    QCOMPARE(frames.at(2), QByteArray("\0\0\0", 3) + char(a0.size()) + a0);
}

void TestBtSocketWorker::dbRequestAfterOwedAcknowledgement()
{
    // A request asked for before the acknowledgement's own delay is over still follows it.
    QVERIFY(startLink({}, "DB"));
    control({{"cmd", "mark"}, {"name", "owed"}});
    // Connected after the handshake, and filtered by id 60, so it reacts to the one message
    // injected below. It asks for the next request while the acknowledgement for that message is
    // still owed.
    connect(worker.get(), &BtSocketWorker::serverResponded, this, [this](const QJsonObject &r) {
        // Queued, as from the controller's thread: it runs at the next turn of the loop.
        if (r.value("messageId").toInteger() == 60)
            QMetaObject::invokeMethod(
                worker.get(), "sendRequest", Qt::QueuedConnection,
                Q_ARG(QJsonObject,
                      QJsonObject({{"request", "database"},
                                   {"payload",
                                    QJsonObject{{"databaseEncoding", "bin_v2"}, {"id", 0}, {"singleRecord", true}}}})));
    });
    // Framed by hand, so the message id is chosen here. The simulator is told through expectAck to
    // wait for that id, since it did not number the message itself.
    const QByteArray answer = R"({"messageId":60,"payload":{},"response":"databaseAbe"})";
    control({{"cmd", "sendRaw"},
             {"socket", "db"},
             {"base64", QString::fromLatin1((QByteArray("\0\0\0", 3) + char(answer.size()) + answer).toBase64())},
             {"expectAck", 60}});
    // The request is the later of the two messages, so once it has arrived the record contains
    // both and their order can be read.
    QTRY_COMPARE_WITH_TIMEOUT(sim->receivedOfKind("database", "db").size(), 1, 5000);
    QStringList order;
    for (const QJsonValue &v : sim->transcript("owed")) {
        const QJsonObject e = v.toObject();
        if (e.value("dir").toString() == "in")
            order << QJsonDocument::fromJson(e.value("json").toString().toUtf8()).object().value("request").toString();
    }
    QCOMPARE(order.mid(0, 2), (QStringList{"informationReceived", "database"}));
}

void TestBtSocketWorker::suppressedAcknowledgements()
{
    // The simulator gets a long acknowledgement timeout, so that it does not react to the missing
    // one during the test.
    QVERIFY(startLink({"--ack-timeout-ms", "60000"}));
    worker->setSuppressInfoAcks(true);
    control({{"cmd", "send"}, {"message", QJsonObject{{"response", "fileResult"}}}, {"messageId", 3}});
    QTRY_VERIFY_WITH_TIMEOUT(!lastResponse("fileResult").isEmpty(), 5000);
    // 100 ms of real time in which a delayed acknowledgement would still have gone out.
    QTest::qWait(ms(2000));
    QVERIFY(sim->receivedOfKind("informationReceived").isEmpty());
    // The device still waits for it: close the link before that counts as a violation.
    sim.reset();
}

// The version decides, and it has to be recognised with a leading "v" and a suffix such as "-beta"
// too.
void TestBtSocketWorker::keepAlive_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("pings");
    QTest::newRow("8.1.0") << "8.1.0" << true;
    QTest::newRow("v8.1.0-beta") << "v8.1.0-beta" << true;
    QTest::newRow("8.0.9") << "8.0.9" << false;
}

void TestBtSocketWorker::keepAlive()
{
    QFETCH(QString, version);
    QFETCH(bool, pings);
    QVERIFY(startLink({"--software-version", version}));
    // The worker learns the firmware version from this answer, so keepAliveAllowed() is meaningful
    // only after it has arrived.
    send(request("shadowState"));
    QTRY_VERIFY_WITH_TIMEOUT(!lastResponse("shadowAvailable").isEmpty(), 5000);
    QCOMPARE(worker->keepAliveAllowed(), pings);
    if (pings) {
        // 45000 ms nominal are 2.25 s here; three times that leaves room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!sim->receivedOfKind("ping").isEmpty(), ms(30000 + 15000) * 3);
        // Answered by a pong: neither emitted nor acknowledged, the link stays.
        QTest::qWait(ms(8000) * 2);
        QVERIFY(lastResponse("pong").isEmpty());
        QCOMPARE(disconnected->count(), 0);
    } else {
        // Two full periods of silence, 4.5 s, in which newer firmware would have been pinged.
        QTest::qWait(ms(30000 + 15000) * 2);
        QVERIFY(sim->receivedOfKind("ping").isEmpty());
    }
}

void TestBtSocketWorker::missingPongAloneKeepsLink()
{
    // The ping's own write refreshes the activity time, so a lost pong by itself is no reason to
    // reconnect; the next ping follows after the next idle period.
    QVERIFY(startLink({}, "UI", true, {{{"fault", "noPong"}}}));
    send(request("shadowState"));
    QTRY_VERIFY_WITH_TIMEOUT(!lastResponse("shadowAvailable").isEmpty(), 5000);
    // A second ping can only be sent on a link that survived the first one's missing answer.
    QTRY_COMPARE_WITH_TIMEOUT(sim->receivedOfKind("ping").size(), 2, ms(30000 + 15000) * 5);
    QCOMPARE(errors->count(), 0);
    QCOMPARE(disconnected->count(), 0);
}

void TestBtSocketWorker::uiReadTimeout_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("reconnects");
    QTest::newRow("legacy firmware keeps the link") << "8.0.9" << false;
    QTest::newRow("8.1.0 reconnects") << "8.1.0" << true;
}

void TestBtSocketWorker::uiReadTimeout()
{
    QFETCH(QString, version);
    QFETCH(bool, reconnects);
    QVERIFY(startLink({"--software-version", version, "--ack-timeout-ms", "60000"}));
    send(request("shadowState"));
    QTRY_VERIFY_WITH_TIMEOUT(!lastResponse("shadowAvailable").isEmpty(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(sim->receivedOfKind("informationReceived").size(), 1, 5000);
    // Taken after the report and its acknowledgement are through, so any later response must come
    // from the half frame.
    const int before = responses->count();
    if (!reconnects)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("UI read timeout"));
    // The fault only prepares the next message; the pushed report is what then gets cut in half.
    control({{"cmd", "fault"}, {"fault", "halfFrame"}});
    control({{"cmd", "pushShadow"}});
    if (reconnects) {
        QTRY_COMPARE_WITH_TIMEOUT(errors->count(), 1, ms(20000) * 3);
        QTRY_COMPARE_WITH_TIMEOUT(disconnected->count(), 1, 5000);
    } else {
        // Twice the read timeout. The link has to be watched beyond the first expiry, because the
        // legacy row expects the timeout to be logged and nothing else to happen.
        QTest::qWait(ms(20000) * 2);
        QCOMPARE(errors->count(), 0);
        QCOMPARE(disconnected->count(), 0);
    }
    QCOMPARE(responses->count(), before); // nothing half-decoded is handed on
    // The device never gets an acknowledgement for the report it cut short, so the process is
    // ended before cleanup() would look for violations.
    sim.reset();
}

void TestBtSocketWorker::silenceAfterNewSettings()
{
    QVERIFY(startLink({}, "UI", true, {{{"fault", "silentAfterNewSettings"}}}));
    QElapsedTimer t;
    t.start();
    // The fault lets the device fall silent after this request, which starts the wait for a sign
    // of life.
    send(request("newSettings", QJsonObject{{"volume", 5}}));
    QTRY_COMPARE_WITH_TIMEOUT(errors->count(), 1, 5000);
    QVERIFY(t.elapsed() >= ms(5000) - 20);
    QCOMPARE(errors->at(0).at(0).value<QBluetoothSocket::SocketError>(),
             QBluetoothSocket::SocketError::UnknownSocketError);
    QTRY_COMPARE_WITH_TIMEOUT(disconnected->count(), 1, 5000);
    // Another full period without a second error: the silence is reported once and not again after
    // the disconnect.
    QTest::qWait(ms(5000));
    QCOMPARE(errors->count(), 1);
    // The settings had been applied before the silence, so a missing answer does not mean that the
    // request was lost.
    QCOMPARE(
        control({{"cmd", "getState"}}).value("state").toObject().value("settings").toObject().value("volume").toInt(),
        5);
}

void TestBtSocketWorker::binaryFramesAlwaysAcknowledged_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("emitted");
    TransferFrameHeader h;
    // 2^53 + 1, the smallest positive integer a double cannot hold: on a way through floating
    // point it would come back as 9007199254740992 and the acknowledgement would not match.
    h.messageId = 9007199254740993LL;
    h.chunkIndex = 1;
    h.totalChunks = 2;
    h.totalBytes = 10;
    // All 10 bytes count as sent, which describes a finished file; the test below expects eof to
    // be true.
    h.sentBytes = 10;
    h.filename = "zv.log";
    const QByteArray good = TransferFrame::buildTransferFrame(h, "0123456789");
    QByteArray corrupt = good;
    // Changed after the frame was built, so the checksum no longer fits. The header with the
    // message id is untouched, which is why the frame can still be acknowledged.
    corrupt[corrupt.size() - 1] = 'X';
    // The lengths are given explicitly here and below because the frame contains zero bytes, at
    // which a plain string would end. The whole frame has 6 + 8 + 5 = 19 bytes.
    QByteArray db("ZVDB\x03\x02", 6);
    const qint64 dbId = 77;
    db.append(reinterpret_cast<const char *>(&dbId), 8); // little-endian host
    db.append("\x00\x00\x00\x00\x00", 5);
    QByteArray badKind = db;
    // Index 4 is the byte behind the four letters, 3 in the good frame. The id further back stays
    // valid.
    badKind[4] = 9;
    QTest::newRow("transfer frame") << good << h.messageId << true;
    QTest::newRow("transfer frame, crc fails") << corrupt << h.messageId << false;
    QTest::newRow("database frame, no records") << db << dbId << true;
    QTest::newRow("database frame, kind 9") << badKind << dbId << false;
}

void TestBtSocketWorker::binaryFramesAlwaysAcknowledged()
{
    QFETCH(QByteArray, frame);
    QFETCH(qint64, id);
    QFETCH(bool, emitted);
    QVERIFY(startLink({}));
    // The simulator passes the bytes on as they are, so the id it should see acknowledged is given
    // separately.
    control({{"cmd", "sendRaw"},
             {"base64", QString::fromLatin1(ProtocolFrame::frameBinary(frame).toBase64())},
             {"expectAck", id}});
    QTRY_COMPARE_WITH_TIMEOUT(sim->receivedOfKind("informationReceived").size(), 1, 5000);
    QCOMPARE(
        sim->receivedOfKind("informationReceived").first().value("payload").toObject().value("messageId").toInteger(),
        id);
    // A rejected frame is acknowledged but not emitted, and it does not cost the connection
    // either.
    QCOMPARE(responses->count(), emitted ? 1 : 0);
    if (emitted && frame.startsWith("ZVTF")) {
        const QJsonObject file =
            lastResponse("fileTransfer").value("payload").toObject().value("files").toArray().at(0).toObject();
        // The file content travels inside the JSON response as base64 and must decode to the same
        // ten bytes that were framed.
        QCOMPARE(QByteArray::fromBase64(file.value("content").toString().toLatin1()), QByteArray("0123456789"));
        QCOMPARE(lastResponse("fileTransfer").value("payload").toObject().value("eof").toBool(), true);
    }
    QCOMPARE(disconnected->count(), 0);
}

// A broken or unknown command gives an error answer, and the control channel has to stay usable
// afterwards.
void TestBtSocketWorker::malformedControlLine()
{
    QVERIFY(startLink({}));
    QCOMPARE(sim->controlRaw("{not json").value("event").toString(), QStringLiteral("error"));
    QCOMPARE(control({{"cmd", "no-such-command"}}).value("event").toString(), QStringLiteral("error"));
    QCOMPARE(control({{"cmd", "getState"}}).value("event").toString(), QStringLiteral("ok"));
}

void TestBtSocketWorker::simulatorProfileAnnounceTranscript()
{
    QTemporaryDir dir;
    const QString profile = dir.filePath("profile.json");
    QFile f(profile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // These settings reach the simulator through the file alone; the command line below names none
    // of them, so the later checks on version, framing and serial number prove that the profile
    // was read.
    f.write(R"({"softwareVersion":"8.2.0","framing":"legacy","cipherFlags":4,"state":{"serialNumber":"ZV1-TEST-7"}})");
    f.close();
    const QString env = dir.filePath("env.json");
    const QString transcript = dir.filePath("transcript.jsonl");
    QVERIFY(startLink({"--profile", profile, "--announce", env, "--transcript", transcript}));
    // startLink() has registered the device by hand. Clearing first makes sure that what
    // findDevice() returns comes from the announced file.
    SimBluetoothEnvironment::instance().clear();
    QVERIFY(SimBluetoothEnvironment::instance().loadFile(env));
    SimBluetoothEnvironment::Device device;
    QVERIFY(SimBluetoothEnvironment::instance().findDevice(kDevice, &device));
    QCOMPARE(device.name, QStringLiteral("Zenvara One SIM"));
    QCOMPARE(device.uiPort, sim->uiPort);
    QCOMPARE(device.dbPort, sim->dbPort);
    QCOMPARE(int(worker->protocolFrameMode()), int(BtSocketWorker::LegacyQDataStreamFrame));
    send(request("shadowState"));
    QTRY_VERIFY_WITH_TIMEOUT(!lastResponse("shadowAvailable").isEmpty(), 5000);
    const QJsonObject state = lastResponse("shadowAvailable").value("payload").toObject();
    QCOMPARE(state.value("serialNumber").toString(), QStringLiteral("ZV1-TEST-7"));
    QCOMPARE(state.value("softwareVersion").toString(), QStringLiteral("8.2.0"));
    // Waits for the last message of the exchange, so that the record is complete when the file is
    // read.
    QTRY_COMPARE_WITH_TIMEOUT(sim->receivedOfKind("informationReceived").size(), 1, 5000);
    QFile lines(transcript);
    QVERIFY(lines.open(QIODevice::ReadOnly));
    int withBytes = 0;
    while (!lines.atEnd()) {
        const QJsonObject e = QJsonDocument::fromJson(lines.readLine()).object();
        QVERIFY(e.contains("t") && e.contains("socket"));
        withBytes += e.contains("bytes") ? 1 : 0;
    }
    // The pairing message, its answer, the request and the report alone make four entries with
    // bytes.
    QVERIFY(withBytes >= 4);
}

void TestBtSocketWorker::reconnectIsThrottled()
{
    QVERIFY(startLink({}));
    QMetaObject::invokeMethod(worker.get(), "reconnectUISocket");
    // 50 ms of real time between the two calls, still inside the period in which a repeated
    // reconnect is ignored. One error and one disconnect must be the result of both.
    QTest::qWait(ms(1000));
    QMetaObject::invokeMethod(worker.get(), "reconnectUISocket");
    QTRY_COMPARE_WITH_TIMEOUT(disconnected->count(), 1, 5000);
    QCOMPARE(errors->count(), 1);
}

void TestBtSocketWorker::invalidLengthWordReconnects()
{
    QVERIFY(startLink({}));
    // A length word of 0 followed by two bytes. No frame can have that length, and the stream
    // offers no later point to pick up from, so the link is restarted and nothing is emitted.
    control({{"cmd", "sendRaw"}, {"base64", QString::fromLatin1(QByteArray("\0\0\0\0{}", 6).toBase64())}});
    QTRY_COMPARE_WITH_TIMEOUT(errors->count(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(disconnected->count(), 1, 5000);
    QCOMPARE(responses->count(), 0);
}

void TestBtSocketWorker::dbFrameGrowingKeptStalledDropped()
{
    QVERIFY(startLink({"--ack-timeout-ms", "60000"}, "DB"));
    // Growing: a few bytes every 60 % of the DB read timeout; the frame survives several timeouts.
    const int every = qMax(1, ms(4000) * 6 / 10);
    control({{"cmd", "fault"}, {"fault", "trickle"}, {"socket", "db"}, {"bytes", 40}, {"everyMs", every}});
    control({{"cmd", "pushShadow"}, {"socket", "db"}});
    QTRY_VERIFY_WITH_TIMEOUT(!lastResponse("shadowAvailable").isEmpty(), 30000);
    QCOMPARE(dropped->count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(sim->receivedOfKind("informationReceived", "db").size(), 1, 5000);

    // Stalled: half a frame and nothing more is dropped at the timeout after the one that saw it.
    control({{"cmd", "fault"}, {"fault", "halfFrame"}, {"socket", "db"}});
    control({{"cmd", "pushShadow"}, {"socket", "db"}});
    QTRY_COMPARE_WITH_TIMEOUT(dropped->count(), 1, 5000);
    // Dropping the frame must also end the receiving state, or the DB link would look busy with a
    // frame that never completes.
    QVERIFY(!dbRxInProgress());
    // The one response is the trickled report from the first half of the test.
    QCOMPARE(responses->count(), 1);
    sim.reset(); // the device would still wait for the dropped frame's acknowledgement
}

void TestBtSocketWorker::dbDiscardsBytesBehindFrame()
{
    QVERIFY(startLink({}, "DB"));
    const QByteArray first = R"({"messageId":50,"payload":{},"response":"databaseAbe"})";
    // A length word of 0x30, which is 48, and five of the bytes it promises. The size 9 is given
    // because the text starts with zero bytes.
    const QByteArray stale("\0\0\0\x30stale", 9);
    // Frame and stale bytes go out in one write, so the surplus lies directly behind the complete
    // frame in the worker's buffer.
    control({{"cmd", "sendRaw"},
             {"socket", "db"},
             {"base64", QString::fromLatin1((QByteArray("\0\0\0", 3) + char(first.size()) + first + stale).toBase64())},
             {"expectAck", 50}});
    QTRY_COMPARE_WITH_TIMEOUT(responses->count(), 1, 5000);
    // The second frame is sent only after the first has been acknowledged, so the two cannot be
    // mixed up in one read.
    QTRY_COMPARE_WITH_TIMEOUT(sim->receivedOfKind("informationReceived", "db").size(), 1, 5000);
    // Had the stale bytes stayed, they would swallow this frame as the rest of a 48-byte one.
    const QByteArray second = R"({"messageId":51,"payload":{},"response":"databaseKer"})";
    control({{"cmd", "sendRaw"},
             {"socket", "db"},
             {"base64", QString::fromLatin1((QByteArray("\0\0\0", 3) + char(second.size()) + second).toBase64())},
             {"expectAck", 51}});
    QTRY_COMPARE_WITH_TIMEOUT(responses->count(), 2, 5000);
    // The second answer arrives whole under its own id, so its length word was read from the right
    // place.
    QCOMPARE(lastResponse("databaseKer").value("messageId").toInteger(), 51);
    QTRY_COMPARE_WITH_TIMEOUT(sim->receivedOfKind("informationReceived", "db").size(), 2, 5000);
}

// These tests need an event loop but no window system, so the variant without a GUI application is
// enough.
QTEST_GUILESS_MAIN(TestBtSocketWorker)
#include "tst_btsocketworker.moc"
