/*
 * Checks that Timing multiplies nominal delays by one scale for the whole process, in scaled() as
 * well as in the timers that singleShot() starts. A delay observer is told the nominal figure, not
 * the scaled one. The scale outlives a test function, so cleanup() sets it back to 1.0 after each
 * one, even after a failed check.
 */
#include "Timing.h"

#include <QElapsedTimer>
#include <QtTest>

class TstTiming : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Timing::setScale(1.0); }

    void scaling_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("expected");
        QTest::newRow("unit") << 1.0 << 1800000 << 1800000;
        QTest::newRow("shrunk") << 0.001 << 1800000 << 1800;
        // 50 * 0.001 is 0.05, which would be cut to 0; a positive delay keeps at least 1 ms.
        QTest::newRow("never zero") << 0.001 << 50 << 1;
        QTest::newRow("zero stays zero") << 0.001 << 0 << 0;
        QTest::newRow("bad scale is unit") << -2.0 << 500 << 500;
    }

    void scaling()
    {
        QFETCH(double, scale);
        QFETCH(int, ms);
        QFETCH(int, expected);
        Timing::setScale(scale);
        QCOMPARE(Timing::scaled(ms), expected);
    }

    void singleShotUsesTheScale()
    {
        Timing::setScale(0.01);
        bool fired = false;
        QObject ctx;
        QElapsedTimer t;
        t.start();
        // 5000 ms at 0.01 is 50 ms, so an unscaled timer would miss the 2000 ms limit.
        Timing::singleShot(5000, &ctx, [&]() { fired = true; });
        QTRY_VERIFY_WITH_TIMEOUT(fired, 2000);
        QVERIFY(t.elapsed() < 2000);
    }

    void delayObserverSeesNominalDelays()
    {
        Timing::setScale(0.01);
        QObject context, other;
        QList<int> seen;
        Timing::setDelayObserver([&](int ms, QObject *c) {
            if (c == &context)
                seen << ms;
        });
        bool fired = false;
        Timing::singleShot(1000, &context, [&] { fired = true; });
        Timing::singleShot(2000, &other, [] {});
        // Removed before the third call, so 4000 is not seen, and 2000 is left out because its
        // context is another object. The observer refers to locals of this function and must not
        // outlive them.
        Timing::setDelayObserver({});
        Timing::singleShot(4000, &context, [] {});
        QCOMPARE(seen, QList<int>{1000});
        QTRY_VERIFY(fired);
        Timing::setScale(1.0);
    }
};

QTEST_GUILESS_MAIN(TstTiming)
#include "tst_timing.moc"
