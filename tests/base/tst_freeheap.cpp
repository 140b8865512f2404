#include "FreeHeap.h"

#include <QFile>
#include <QtTest>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

class TstFreeHeap : public QObject
{
    Q_OBJECT

private slots:
    // Blocks freed between live ones stay with the process until the heap is handed back; the
    // release must reach the allocator, whatever the includes before it.
    void freedBlocksGoBackToTheSystem()
    {
#ifdef ZV_SANITIZED_BUILD
        QSKIP("the sanitizers' allocator keeps its own heap");
#endif
        constexpr int blocks = 8000;
        constexpr size_t size = 8 * 1024; // below the allocator's own mapping threshold
        std::vector<char *> held(blocks);
        for (char *&p : held) {
            p = static_cast<char *>(std::malloc(size));
            QVERIFY(p);
            memset(p, 1, size);
        }
        for (int i = 0; i < blocks; i += 2) { // every other block freed: none at the heap's top
            std::free(held[i]);
            held[i] = nullptr;
        }
        const qint64 before = residentKb();
        QVERIFY(before > 0);
        FreeHeap::release();
        const qint64 after = residentKb();
        for (char *p : held)
            std::free(p);
        QVERIFY2(before - after > 8 * 1024, qPrintable(QStringLiteral("%1 kB then %2 kB").arg(before).arg(after)));
    }

    // A worker's own arena: what its work freed last lies at the arena's top, which glibc keeps
    // below a trim threshold it has raised to twice the largest mapped block freed before. The
    // release on that thread must give it back as well.
    void freedTopOfAWorkersArenaGoesBack()
    {
#ifdef ZV_SANITIZED_BUILD
        QSKIP("the sanitizers' allocator keeps its own heap");
#endif
        qint64 start = 0;
        qint64 after = 0;
        std::thread worker([&] {
            constexpr size_t mapped = 24 * 1024 * 1024;
            char *large = static_cast<char *>(std::malloc(mapped));
            if (!large)
                return;
            memset(large, 1, mapped);
            std::free(large);
            start = residentKb();
            constexpr size_t size = 8 * 1024;
            std::vector<char *> held(4000); // 32 MB, below the raised threshold
            for (char *&p : held) {
                p = static_cast<char *>(std::malloc(size));
                if (p)
                    memset(p, 1, size);
            }
            for (auto p = held.rbegin(); p != held.rend(); ++p) // each merged into the top
                std::free(*p);
            FreeHeap::release();
            after = residentKb();
        });
        worker.join();
        QVERIFY(start > 0);
        QVERIFY2(after - start < 8 * 1024, qPrintable(QStringLiteral("%1 kB then %2 kB").arg(start).arg(after)));
    }
};

QTEST_GUILESS_MAIN(TstFreeHeap)
#include "tst_freeheap.moc"
