/*
 * Checks both outputs of the logger: standard error while no callback is set, and the callback
 * once there is one. The tests share the single logger instance, so they run one after another and
 * the callback is emptied after each. Two of them swap the stream buffer of std::cerr for a string
 * to see what was or was not printed.
 */
#include "DicomLogger.h"

#include <QtTest>

#include <atomic>
#include <iostream>
#include <sstream>
#include <thread>

class TstDicomLogger : public QObject
{
    Q_OBJECT

    // Captures what the logger writes to standard error while no callback is installed.
    struct StderrCapture
    {
        // Declared before previous, so the buffer exists when the constructor points std::cerr at
        // it.
        std::ostringstream text;
        std::streambuf *previous;
        StderrCapture()
            : previous(std::cerr.rdbuf(text.rdbuf()))
        {}
        // The body runs before text is destroyed, so std::cerr is never left pointing at a dead
        // buffer.
        ~StderrCapture() { std::cerr.rdbuf(previous); }
    };

private slots:
    // Runs after each test, also a failed one. The callbacks below hold references to locals of
    // their test, so none may stay installed.
    void cleanup() { DicomLogger::instance().setCallback({}); }

    void standardErrorWithPrefix()
    {
        StderrCapture capture;
        dicomLog(LogLevel::Debug, "not shown");
        dicomLog(LogLevel::Info, "started");
        DicomLogger::instance().log(LogLevel::Error, "[ERROR] Failed to insert PDF: x");
        QCOMPARE(QString::fromStdString(capture.text.str()),
                 QStringLiteral("[INFO]  started\n[ERROR] [ERROR] Failed to insert PDF: x\n"));
        QCOMPARE(QString::fromLatin1(DicomLogger::prefix(LogLevel::Warn)), QStringLiteral("[WARN]  "));
        QCOMPARE(QString::fromLatin1(DicomLogger::prefix(static_cast<LogLevel>(7))), QString());
    }

    void callbackGetsTheMessageAlone()
    {
        QList<QPair<int, QString>> got;
        DicomLogger::instance().setCallback([&got](LogLevel level, const std::string &m) {
            got.append({static_cast<int>(level), QString::fromStdString(m)});
        });
        StderrCapture capture;
        dicomLog(LogLevel::Debug, "dropped");
        dicomLog(LogLevel::Warn, "careful");
        dicomLog(LogLevel::Error, "[ERROR] broken");
        // Warn is 2 and Error is 3. The text arrives without the "[WARN]  " prefix that standard
        // error gets.
        QCOMPARE(got,
                 (QList<QPair<int, QString>>{{2, QStringLiteral("careful")}, {3, QStringLiteral("[ERROR] broken")}}));
        QVERIFY(capture.text.str().empty());
    }

    // Replacing the callback while other threads log: every line reaches exactly one callback.
    void replaceWhileLogging()
    {
        std::atomic<int> first{0}, second{0};
        DicomLogger::instance().setCallback([&first](LogLevel, const std::string &) { ++first; });
        constexpr int PerThread = 2000;
        std::thread a([] {
            for (int i = 0; i < PerThread; ++i)
                dicomLog(LogLevel::Info, "a");
        });
        std::thread b([] {
            for (int i = 0; i < PerThread; ++i)
                dicomLog(LogLevel::Info, "b");
        });
        // How the lines split between the two counters depends on scheduling, so only the sum, 2 *
        // 2000 = 4000, is checked, and only after both joins.
        DicomLogger::instance().setCallback([&second](LogLevel, const std::string &) { ++second; });
        a.join();
        b.join();
        QCOMPARE(first + second, 2 * PerThread);
    }
};

QTEST_APPLESS_MAIN(TstDicomLogger)
#include "tst_dicomlogger.moc"
