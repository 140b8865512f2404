#include "StateReportGate.h"

#include <QtTest>

namespace {

QJsonObject report(int n)
{
    return QJsonObject{{"response", "shadowAvailable"}, {"payload", QJsonObject{{"n", n}}}};
}

int numberOf(const QJsonObject &r)
{
    return r.value("payload").toObject().value("n").toInt();
}

} // namespace

class TstStateReportGate : public QObject
{
    Q_OBJECT
private slots:
    // One report with the receiver, the newest one waiting, each at least the spacing after the
    // one before; the replaced ones counted and said once per link.
    void newestOnlyOneAtATime()
    {
        StateReportGate gate(100);
        QCOMPARE(gate.dueInMs(0), -1);
        gate.arrive(report(1));
        QCOMPARE(gate.dueInMs(0), 0); // the first goes at once
        QCOMPARE(numberOf(gate.take(0)), 1);
        for (int n = 2; n <= 60; ++n)
            gate.arrive(report(n));
        QCOMPARE(gate.dueInMs(500), -1); // the receiver still has one
        QCOMPARE(gate.replaced(), 58);
        QVERIFY(gate.takeWarning());
        QVERIFY(!gate.takeWarning());
        gate.done();
        QCOMPARE(gate.dueInMs(30), 70); // not before the spacing
        QCOMPARE(gate.dueInMs(100), 0);
        QCOMPARE(numberOf(gate.take(100)), 60);
        gate.done();
        QCOMPARE(gate.dueInMs(1000), -1); // nothing waits

        gate.reset(); // a new link
        QCOMPARE(gate.replaced(), 0);
        gate.arrive(report(61));
        QCOMPARE(gate.dueInMs(101), 0);
        QVERIFY(!gate.takeWarning());
    }

    // A few replaced reports are no flood: nothing is said.
    void fewReplacedAreNotSaid()
    {
        StateReportGate gate(0);
        gate.arrive(report(1));
        gate.take(0);
        for (int n = 0; n < StateReportGate::WarnAfterReplaced; ++n)
            gate.arrive(report(n));
        QCOMPARE(gate.replaced(), StateReportGate::WarnAfterReplaced - 1);
        QVERIFY(!gate.takeWarning());
        gate.arrive(report(99));
        QVERIFY(gate.takeWarning());
    }
};

QTEST_GUILESS_MAIN(TstStateReportGate)
#include "tst_statereportgate.moc"
