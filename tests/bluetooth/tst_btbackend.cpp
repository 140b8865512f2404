/*
 * Tests the Bluetooth layer behind BtBackend, mainly against a simulation in which a device
 * address and channel lead to a TCP port on localhost. SimBluetoothEnvironment holds the simulated
 * devices, adapter and discovery behaviour in one instance for the process, so init() clears it
 * before each test. The socket, adapter and discovery tests fill it first, then act on the object
 * under test and wait for its signals. One smoke test touches the platform's own backend, and the
 * last test covers the file from which the environment can be loaded.
 */
#include "BtAdapter.h"
#include "BtBackend.h"
#include "BtDiscovery.h"
#include "BtStreamSocket.h"
#include "SimBluetoothEnvironment.h"
#include "SimBtStreamSocket.h"

#include "Timing.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using Env = SimBluetoothEnvironment;

namespace {
// A first byte of 02 marks a locally administered address, not one assigned to a manufacturer.
const QBluetoothAddress kA(QStringLiteral("02:5A:56:00:00:0A"));
const QBluetoothAddress kB(QStringLiteral("02:5A:56:00:00:0B"));
} // namespace

class TestBtBackend : public QObject
{
    Q_OBJECT
private slots:
    // Delays that go through Timing shrink to a twentieth, 400 ms to 20 ms for example.
    void initTestCase() { Timing::setScale(0.05); }
    void init() { Env::instance().clear(); }
    void qtBackendSmoke();
    void simSocketErrors_data();
    void simSocketErrors();
    void simSocketConnectsAndCarriesBytes();
    void simSocketKeepsOrderPastAFullSendBuffer();
    void simAdapterIsAsynchronous();
    void simDiscovery();
    void environmentFile();
};

void TestBtBackend::qtBackendSmoke()
{
    auto backend = BtBackend::create("qt");
    QCOMPARE(backend->name(), QStringLiteral("qt"));
    // Declared after backend and therefore destroyed before it, so children of owner go while the
    // backend still exists.
    QObject owner;
    BtAdapter *adapter = backend->createAdapter(&owner);
    BtStreamSocket *socket = backend->createSocket(&owner);
    QVERIFY(adapter && socket);
    QCOMPARE(socket->state(), QBluetoothSocket::SocketState::UnconnectedState);
    // The adapter and socket objects must exist even where there is no Bluetooth. Only discovery
    // needs a valid adapter, and without one the test counts as skipped, not failed.
    if (!adapter->isValid())
        QSKIP("no Bluetooth service on this system");
    BtDiscovery *discovery = backend->createDiscovery(&owner);
    QVERIFY(!discovery->isDeviceDiscoveryActive());
}

void TestBtBackend::simSocketErrors_data()
{
    // In this column 0 picks kA, which is not in the device list, and 1 picks kB, which is.
    // Channel 1 leads to the DB port and channel 2 to the UI port.
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("error");
    QTest::newRow("unknown address") << 0 << 2 << int(QBluetoothSocket::SocketError::HostNotFoundError);
    QTest::newRow("no DB port") << 1 << 1 << int(QBluetoothSocket::SocketError::ServiceNotFoundError);
    // A listed port that refuses the connection gives the same error as a service with no port at
    // all.
    QTest::newRow("refused") << 1 << 2 << int(QBluetoothSocket::SocketError::ServiceNotFoundError);
}

void TestBtBackend::simSocketErrors()
{
    QFETCH(int, which);
    QFETCH(int, channel);
    QFETCH(int, error);
    // A port nobody listens on: take one and close it again.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    // Has to be read before close(), since a server that no longer listens reports port 0.
    const quint16 closedPort = probe.serverPort();
    probe.close();
    // The UI port comes before the DB port. The device thus has a dead UI port and, with 0, no DB
    // port, which serves the last two rows.
    Env::instance().setDevices({{"Zenvara One SIM", kB, closedPort, 0}});
    SimBtStreamSocket socket;
    QSignalSpy errors(&socket, &BtStreamSocket::errorOccurred);
    QSignalSpy states(&socket, &BtStreamSocket::stateChanged);
    socket.connectToService(which == 0 ? kA : kB, quint16(channel));
    QCOMPARE(errors.count(), 0); // asynchronous, as on a platform
    QTRY_COMPARE(errors.count(), 1);
    QCOMPARE(int(errors.at(0).at(0).value<QBluetoothSocket::SocketError>()), error);
    // Waits once more, so the test does not depend on whether the error or the state change comes
    // first.
    QTRY_COMPARE(socket.state(), QBluetoothSocket::SocketState::UnconnectedState);
    QVERIFY(!states.isEmpty());
}

void TestBtBackend::simSocketConnectsAndCarriesBytes()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // Only the DB port is given, so the connection can succeed only if the service description is
    // resolved to that port and not to the UI port.
    Env::instance().setDevices({{"Zenvara One SIM", kA, 0, server.serverPort()}});
    QBluetoothServiceInfo info;
    info.setDevice(QBluetoothDeviceInfo(kA, "Zenvara One SIM", 0));
    info.setServiceUuid(QBluetoothUuid(QStringLiteral("e8e10f95-1a70-4b27-9ccf-02010264e9c9")));
    SimBtStreamSocket socket;
    QSignalSpy ready(&socket, &BtStreamSocket::readyRead);
    QSignalSpy errors(&socket, &BtStreamSocket::errorOccurred);
    socket.connectToService(info); // no channel in the description: the DB service's channel 1
    QTRY_COMPARE(socket.state(), QBluetoothSocket::SocketState::ConnectedState);
    QCOMPARE(socket.peerName(), QStringLiteral("Zenvara One SIM"));
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket *peer = server.nextPendingConnection();
    peer->write("hello");
    QTRY_COMPARE(socket.bytesAvailable(), 5);
    // peek() leaves the bytes in place, so the read after it still gets all five.
    QCOMPARE(socket.peek(2), QByteArray("he"));
    QCOMPARE(socket.read(5), QByteArray("hello"));
    // Even an orderly close by the peer is reported as an error, and the socket ends up
    // unconnected.
    peer->close();
    QTRY_COMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).value<QBluetoothSocket::SocketError>(),
             QBluetoothSocket::SocketError::RemoteHostClosedError);
    QTRY_COMPARE(socket.state(), QBluetoothSocket::SocketState::UnconnectedState);
}

void TestBtBackend::simSocketKeepsOrderPastAFullSendBuffer()
{
    // A message larger than the kernel takes at once is sent in part; the rest, and whatever
    // follows it, must still reach the peer whole and in order.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    Env::instance().setDevices({{"Zenvara One SIM", kA, 0, server.serverPort()}});
    SimBtStreamSocket socket;
    socket.connectToService(kA, 1);
    QTRY_COMPARE(socket.state(), QBluetoothSocket::SocketState::ConnectedState);
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket *peer = server.nextPendingConnection();

    // 16 MiB is meant to exceed what the socket buffers on both sides take while the peer is not
    // reading.
    QByteArray big(16 * 1024 * 1024, Qt::Uninitialized);
    // i * 7 alone repeats every 256 bytes, so a lost or doubled block of 4096 would go unnoticed.
    // The second term shifts the pattern every 4093 bytes: byte 0 is 0, while byte 4096 is 1.
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 4093);
    QCOMPARE(socket.write("head"), 4);
    // The whole size is reported as accepted although part of it is still held back in the socket.
    QCOMPARE(socket.write(big), big.size());
    // Without a backlog at this point the rest of the test would not reach the case it is about.
    QVERIFY(socket.bytesToWrite() > 0); // the peer has read nothing yet
    // Written while the backlog exists, so it has to queue behind it. Sent directly, it would land
    // in the middle of big.
    QCOMPARE(socket.write("tail"), 4);
    QByteArray received;
    // The expression runs again on each try, so received grows until everything is there. Reading
    // makes room for the sender, and the event loop between tries lets it go on. The 8 extra bytes
    // are "head" and "tail".
    QTRY_VERIFY_WITH_TIMEOUT((received += peer->readAll()).size() >= big.size() + 8, 20000);
    QCOMPARE(received.size(), big.size() + 8);
    QVERIFY(received == "head" + big + "tail");
    QCOMPARE(socket.bytesToWrite(), 0);
    // With the backlog gone, a new write must arrive alone, with nothing left over from before.
    QCOMPARE(socket.write("next"), 4);
    QTRY_COMPARE(peer->bytesAvailable(), 4);
    QCOMPARE(peer->readAll(), QByteArray("next"));
}

void TestBtBackend::simAdapterIsAsynchronous()
{
    Env::Adapter a;
    a.pairingDelayMs = 400;
    Env::instance().setAdapter(a);
    auto backend = BtBackend::create("sim");
    QObject owner;
    BtAdapter *adapter = backend->createAdapter(&owner);
    QVERIFY(adapter->isValid());
    QSignalSpy modes(adapter, &BtAdapter::hostModeStateChanged);
    QSignalSpy paired(adapter, &BtAdapter::pairingFinished);
    adapter->setHostMode(QBluetoothLocalDevice::HostPoweredOff);
    // The call returns before the change is reported; the signal comes later from the event loop,
    // and the mode is read only after it.
    QCOMPARE(modes.count(), 0);
    QTRY_COMPARE(modes.count(), 1);
    QCOMPARE(adapter->hostMode(), QBluetoothLocalDevice::HostPoweredOff);
    // Shows that the Paired status further down comes from the request and was not there from the
    // start.
    QCOMPARE(adapter->pairingStatus(kA), QBluetoothLocalDevice::Unpaired);
    adapter->requestPairing(kA, QBluetoothLocalDevice::Paired);
    QCOMPARE(paired.count(), 0);
    QTRY_COMPARE(paired.count(), 1);
    QCOMPARE(adapter->pairingStatus(kA), QBluetoothLocalDevice::Paired);

    a.present = false;
    Env::instance().setAdapter(a);
    // The adapter object made earlier sees the new setting at once, so it does not work on a copy
    // taken when it was created.
    QVERIFY(!adapter->isValid());
    QSignalSpy errors(adapter, &BtAdapter::errorOccurred);
    // Without an adapter the request ends in errorOccurred, also delivered later.
    adapter->requestPairing(kB, QBluetoothLocalDevice::Paired);
    QTRY_COMPARE(errors.count(), 1);
}

void TestBtBackend::simDiscovery()
{
    Env::Discovery d;
    d.passMs = 200;
    // One entry fails one pass: the first start ends in this error, and the second finds none left
    // and finishes.
    d.deviceErrors = {int(QBluetoothDeviceDiscoveryAgent::InputOutputError)};
    Env::instance().setDiscovery(d);
    Env::instance().setDevices({{"Zenvara One A", kA, 1000, 1001}, {"Zenvara One B", kB, 0, 0}});
    auto backend = BtBackend::create("sim");
    QObject owner;
    BtDiscovery *discovery = backend->createDiscovery(&owner);
    QSignalSpy found(discovery, &BtDiscovery::deviceDiscovered);
    QSignalSpy finished(discovery, &BtDiscovery::deviceDiscoveryFinished);
    QSignalSpy failed(discovery, &BtDiscovery::deviceDiscoveryError);
    discovery->startDeviceDiscovery();
    QVERIFY(discovery->isDeviceDiscoveryActive());
    QTRY_COMPARE(failed.count(), 1); // the configured error of the first pass
    discovery->startDeviceDiscovery();
    QTRY_COMPARE(finished.count(), 1);
    // The spy has counted since before the first pass, so two in all also means that the failed
    // pass reported no device.
    QCOMPARE(found.count(), 2); // devices without ports are found too
    QSignalSpy services(discovery, &BtDiscovery::serviceDiscovered);
    QSignalSpy servicesDone(discovery, &BtDiscovery::serviceDiscoveryFinished);
    discovery->startServiceDiscovery(kA, QBluetoothUuid(QStringLiteral("cb6c183d-d411-4962-bae6-fa8f819fb4b6")));
    QTRY_COMPARE(servicesDone.count(), 1);
    QCOMPARE(services.count(), 1);
    // This service is on channel 2, whereas the service in simSocketConnectsAndCarriesBytes is
    // reached on channel 1.
    QCOMPARE(services.at(0).at(0).value<QBluetoothServiceInfo>().serverChannel(), 2);
}

void TestBtBackend::environmentFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("env.json");
    QVERIFY(Env::announce(path, {"Zenvara One SIM", kA, 4000, 4001}));
    QVERIFY(Env::announce(path, {"Zenvara One SIM", kA, 5000, 5001})); // same address: replaced
    QVERIFY(Env::instance().loadFile(path));
    QCOMPARE(Env::instance().devices().size(), 1);
    Env::Device d;
    QVERIFY(Env::instance().findDevice(kA, &d));
    // The size of 1 alone would also fit a second entry dropped as a duplicate. The ports 5000 and
    // 5001 show that the later one won.
    QCOMPARE(d.uiPort, quint16(5000));
    QCOMPARE(d.dbPort, quint16(5001));
    // A missing file is reported as a failure, not taken as an empty environment.
    QVERIFY(!Env::instance().loadFile(dir.filePath("missing.json")));
}

QTEST_GUILESS_MAIN(TestBtBackend)
#include "tst_btbackend.moc"
