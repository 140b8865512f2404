#include "ReportImageQueue.h"

#include <QAtomicInt>
#include <QTest>

#include <memory>

namespace {

// A picture of the given width, so that each one can be told apart.
QImage picture(int width)
{
    QImage image(width, 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

class TestReportImageQueue : public QObject
{
    Q_OBJECT

private slots:
    // Each take gets the picture queued under its key, repeated keys in queue order, and only a
    // few pictures are made ahead of the one taken.
    void takesInOrderAndMakesFewAhead()
    {
        auto made = std::make_shared<QAtomicInt>(0);
        ReportImageQueue queue(2);
        const QStringList keys{"a", "b", "a", "c", "d", "e"};
        for (int i = 0; i < keys.size(); ++i) {
            queue.add(keys.at(i), [made, i] {
                made->fetchAndAddOrdered(1);
                return picture(i + 1);
            });
        }
        const auto unexpected = [] {
            return QImage();
        };
        QCOMPARE(queue.take("a", unexpected).width(), 1);
        QTRY_COMPARE(made->loadAcquire(), 3); // the one taken and two ahead
        QCOMPARE(queue.take("b", unexpected).width(), 2);
        QCOMPARE(queue.take("a", unexpected).width(), 3);
        QCOMPARE(queue.take("d", unexpected).width(), 5); // "c" is skipped, still made
        QTRY_COMPARE(made->loadAcquire(), 6);
        QCOMPARE(queue.take("c", unexpected).width(), 4);
        QCOMPARE(queue.take("e", unexpected).width(), 6);
    }

    // A key not queued (or already taken) is made on the spot; a null picture passes through.
    void unqueuedKeysAreMadeHere()
    {
        ReportImageQueue queue;
        queue.add("missing", [] { return QImage(); });
        QVERIFY(queue.take("missing", [] { return picture(9); }).isNull());
        QCOMPARE(queue.take("missing", [] { return picture(9); }).width(), 9);
        QCOMPARE(queue.take("other", [] { return picture(7); }).width(), 7);
        queue.clear();
        QCOMPARE(queue.take("missing", [] { return picture(8); }).width(), 8);
    }
};

QTEST_GUILESS_MAIN(TestReportImageQueue)
#include "tst_reportimagequeue.moc"
