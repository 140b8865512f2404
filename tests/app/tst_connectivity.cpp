// The connectivity check on loopback: a final status of 200-299 is online, anything else,
// silence past the (scaled) time-out and a closed port offline; unusable addresses are
// refused without a request, and concurrent checks keep their own ids.
#include "ScriptedHttpServer.h"
#include "Timing.h"
#include "cloud/ConnectivityCheck.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

using Reply = ScriptedHttpServer::Reply;

// Every case builds its own ConnectivityCheck and spies on its checked signal, whose arguments are
// the id that check() returned and the online flag. A slot ending in _data supplies the rows for
// the slot of the same name.
class TstConnectivity : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first case, and the scale then holds for the whole run. The silent row
    // needs it: its scaled time-out has to end within the 5000 ms wait.
    void initTestCase() { Timing::setScale(0.05); }
    void answersByStatus_data();
    void answersByStatus();
    void closedPortIsOffline();
    void unusableAddressesAreRefused_data();
    void unusableAddressesAreRefused();
    void concurrentChecksKeepTheirIds();
};

void TstConnectivity::answersByStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("online");
    QTest::newRow("204") << 204 << false << true;
    QTest::newRow("200") << 200 << false << true;
    QTest::newRow("299") << 299 << false << true;
    QTest::newRow("404") << 404 << false << false;
    QTest::newRow("503") << 503 << false << false;
    // The status 0 is never sent, because the silent flag selects Reply::silent() instead.
    QTest::newRow("silence past the time-out") << 0 << true << false;
}

void TstConnectivity::answersByStatus()
{
    QFETCH(int, status);
    QFETCH(bool, silent);
    QFETCH(bool, online);
    ScriptedHttpServer server;
    QVERIFY(server.listen());
    server.script("HEAD", "/generate_204", silent ? Reply::silent() : Reply::bytes(QByteArray(), status));
    ConnectivityCheck check;
    // Connected before check() is called, so even an immediate answer would be recorded.
    QSignalSpy answers(&check, &ConnectivityCheck::checked);
    const int id = check.check(server.baseUrl() + QStringLiteral("/generate_204"));
    QVERIFY(id > 0);
    QVERIFY(answers.wait(5000));
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.at(0).at(0).toInt(), id);
    QCOMPARE(answers.at(0).at(1).toBool(), online);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().at(0).method, QByteArray("HEAD"));
    // One answer per check, never a second.
    QTest::qWait(Timing::scaled(ConnectivityCheck::TimeoutMs) + 50);
    // The wait outlasts the scaled time-out by 50 ms, so a time-out still firing after the reply
    // would show here as a second signal.
    QCOMPARE(answers.size(), 1);
}

void TstConnectivity::closedPortIsOffline()
{
    quint16 port = 0;
    {
        // Listening without a port number lets the system pick a free one. The port is read while
        // the probe still listens, and leaving the scope closes it, so the check meets a port with
        // no listener.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    ConnectivityCheck check;
    QSignalSpy answers(&check, &ConnectivityCheck::checked);
    QVERIFY(check.check(QStringLiteral("http://127.0.0.1:%1/").arg(port)) > 0);
    QVERIFY(answers.wait(5000));
    QCOMPARE(answers.at(0).at(1).toBool(), false);
}

void TstConnectivity::unusableAddressesAreRefused_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral("   ");
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/");
    QTest::newRow("file") << QStringLiteral("file:///etc/hosts");
    QTest::newRow("no host") << QStringLiteral("https:///path");
    QTest::newRow("not a URL") << QStringLiteral("connectivity check");
}

void TstConnectivity::unusableAddressesAreRefused()
{
    QFETCH(QString, address);
    ConnectivityCheck check;
    QSignalSpy answers(&check, &ConnectivityCheck::checked);
    QCOMPARE(check.check(address), 0);
    // Turns the event loop for a moment, so that a queued signal would also be counted.
    QTest::qWait(20);
    QCOMPARE(answers.size(), 0);
}

void TstConnectivity::concurrentChecksKeepTheirIds()
{
    ScriptedHttpServer server;
    QVERIFY(server.listen());
    Reply slow = Reply::bytes(QByteArray(), 204);
    // The delay lets the second check's answer overtake the first, so matching answers by order of
    // arrival would give the wrong result.
    slow.delayMs = 20;
    server.script("HEAD", "/slow", slow);
    server.script("HEAD", "/down", Reply::bytes(QByteArray(), 503));
    ConnectivityCheck check;
    QSignalSpy answers(&check, &ConnectivityCheck::checked);
    const int first = check.check(server.baseUrl() + QStringLiteral("/slow"));
    const int second = check.check(server.baseUrl() + QStringLiteral("/down"));
    QVERIFY(first > 0 && second > 0 && first != second);
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 5000);
    QHash<int, bool> byId;
    for (const QList<QVariant> &a : answers)
        byId.insert(a.at(0).toInt(), a.at(1).toBool());
    // Each default is the opposite of the expected value, so an id without an answer fails: a
    // missing first reads false, a missing second reads true.
    QCOMPARE(byId.value(first, false), true);
    QCOMPARE(byId.value(second, true), false);
}

QTEST_GUILESS_MAIN(TstConnectivity)
#include "tst_connectivity.moc"
