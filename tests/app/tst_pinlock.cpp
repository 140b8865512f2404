/*
 * Drives PinLock on two throwaway folders and checks what it returns, what it writes and when it
 * refuses. Generating a code for a PIN fills system.cache and the config store; PIN and code
 * checks depend on system.cache, and four refusals in a row start a 30-second lock that outlives
 * the object through login.lock. A second PinLock on the same folders plays a restart, and
 * Timing::advanceClock stands in for real waiting. The last test takes the same path through
 * MainController, with salt and passphrase from the environment.
 */
#include "FieldCipher.h"
#include "MainController.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "settings/PinLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString TestSalt = QStringLiteral("TEST-SALT-VALUES1");
const QString TestPassphrase = QStringLiteral("Test.Passphrase#0001");

// Refuses to commit one file, as a full disk or a locked file would.
class RefusingWriter : public FileWriter
{
public:
    explicit RefusingWriter(QString suffix)
        : m_suffix(std::move(suffix))
    {}
    bool write(const QString &path, const QByteArray &data) override
    {
        // Matching the end of the path refuses one file and lets the others through to the real
        // writer.
        if (refuse && path.endsWith(m_suffix))
            return false;
        return FileWriter::write(path, data);
    }
    bool refuse = false;

private:
    QString m_suffix;
};

// A file that cannot be opened reads as empty, so a missing file fails a comparison with known
// content.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TstPinLock : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString settingsDir() const { return dir.filePath(QStringLiteral("settings")); }
    QString patientsDir() const { return dir.filePath(QStringLiteral("patients")); }

    // Ownership of the writer moves into the lock. Each call builds a new PinLock on the same
    // folders, so a second call sees what the first one saved.
    std::unique_ptr<PinLock> makeLock(std::unique_ptr<FileWriter> writer = nullptr)
    {
        return std::make_unique<PinLock>(settingsDir(), patientsDir(), TestSalt, TestPassphrase, std::move(writer));
    }

private slots:
    void init()
    {
        // QtTest runs init before each test and each data row. A login.lock left behind would lock
        // the next one, and some tests write into the settings folder before a PinLock exists, so
        // it must be there.
        QDir(settingsDir()).removeRecursively();
        QDir(patientsDir()).removeRecursively();
        QDir().mkpath(settingsDir());
        QDir().mkpath(patientsDir());
    }

    void recoveryCodeAndFiles()
    {
        auto lock = makeLock();
        QVERIFY(!lock->loginFileExists());
        const QString code = lock->generatePUK(QStringLiteral("1234"));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{12}$")).match(code).hasMatch());
        QCOMPARE(code, PinLock::recoveryCode(TestSalt, QStringLiteral("1234")));
        // Worked out again by hand: SHA-256 over salt then PIN gives 64 hex digits, of which the
        // first 12 are kept in upper case.
        QCOMPARE(
            code,
            QString::fromLatin1(
                QCryptographicHash::hash((TestSalt + "1234").toUtf8(), QCryptographicHash::Sha256).toHex().left(12))
                .toUpper());
        QVERIFY(PinLock::recoveryCode(TestSalt, QStringLiteral("1234 ")) != code);

        QVERIFY(lock->loginFileExists());
        QCOMPARE(readAll(lock->systemCachePath()), QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256));
        const QByteArray store = readAll(lock->configStorePath());
        QCOMPARE(store.size(), 12);
        // XOR undoes itself, so the same call on the stored bytes gives the code back.
        QCOMPARE(FieldCipher::xorWithKeyDigest(store, TestPassphrase, 0), code.toUtf8());
    }

    void checks()
    {
        auto lock = makeLock();
        const QString code = lock->generatePUK(QStringLiteral("1234"));
        QVERIFY(lock->checkPIN(QStringLiteral("1234")));
        QVERIFY(lock->loggedIn());
        QVERIFY(!lock->checkPIN(QStringLiteral("1234 ")));
        // A code is trimmed before the check but its case counts; a PIN is not trimmed. Accepting
        // the code also clears the refusal count: without that, the fourth refusal below would
        // lock out the new PIN.
        QVERIFY(lock->checkPUK(QStringLiteral(" ") + code + QStringLiteral(" ")));
        QVERIFY(!lock->checkPUK(code.toLower()));

        const QString second = lock->generatePUK(QStringLiteral("9876"));
        QVERIFY(!lock->checkPIN(QStringLiteral("1234")));
        QVERIFY(!lock->checkPUK(code));
        QVERIFY(lock->checkPIN(QStringLiteral("9876")));
        QVERIFY(lock->checkPUK(second));
    }

    void damagedSystemCacheFailsWithAWarning()
    {
        auto lock = makeLock();
        QFile f(lock->systemCachePath());
        // Opening for writing creates the file with 0 bytes, enough for loginFileExists but not
        // for a check.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(lock->loginFileExists());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("system.cache has 0 bytes")));
        QVERIFY(!lock->checkPIN(QStringLiteral("1234")));
        // Each ignoreMessage covers one message and fails the test if it never comes, so both
        // checks need their own.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("system.cache has 0 bytes")));
        QVERIFY(!lock->checkPUK(QStringLiteral("ABCDEF012345")));
    }

    void refusedSystemCacheWriteKeepsTheOldPin()
    {
        auto writer = std::make_unique<RefusingWriter>(QStringLiteral("system.cache"));
        // The lock owns the writer after the move; this pointer is good only while the lock lives.
        RefusingWriter *w = writer.get();
        auto lock = makeLock(std::move(writer));
        const QString code = lock->generatePUK(QStringLiteral("1111"));
        QVERIFY(!code.isEmpty());
        const QByteArray storeBefore = readAll(lock->configStorePath());
        w->refuse = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Could not write system.cache")));
        QCOMPARE(lock->generatePUK(QStringLiteral("2222")), QString());
        // The store's own write is not refused, yet it must stay unchanged, or the two files would
        // belong to different PINs.
        QCOMPARE(readAll(lock->configStorePath()), storeBefore);
        QVERIFY(lock->checkPIN(QStringLiteral("1111")));
        QVERIFY(lock->checkPUK(code));
    }

    // The four refusals before the lock, "P" a wrong PIN and "C" a wrong recovery code: both
    // checks share one count.
    void lockOutAfterFourRefusals_data()
    {
        QTest::addColumn<QString>("refusals");
        QTest::newRow("PINs, then a code") << "PPPC";
        QTest::newRow("PINs only") << "PPPP";
        QTest::newRow("codes only") << "CCCC";
        QTest::newRow("alternating") << "CPCP";
    }

    void lockOutAfterFourRefusals()
    {
        QFETCH(QString, refusals);
        auto lock = makeLock();
        const QString code = lock->generatePUK(QStringLiteral("1234"));
        for (int i = 0; i < refusals.size(); ++i) {
            if (refusals.at(i) == QLatin1Char('P'))
                QVERIFY(!lock->checkPIN(QStringLiteral("0000")));
            else
                QVERIFY(!lock->checkPUK(QStringLiteral("000000000000")));
            // Refusals 1 to 3 (i = 0 to 2) leave no lock; the fourth (i = 3) starts the 30
            // seconds.
            QCOMPARE(lock->lockRemainingSeconds(), i < 3 ? 0 : 30);
        }
        QVERIFY(!lock->checkPIN(QStringLiteral("1234"))); // refused untested while locked
        QVERIFY(!lock->checkPUK(code));

        // A restart on the same settings folder is still locked.
        Timing::advanceClock(10500);
        auto restarted = makeLock();
        // 30 s less 10.5 s is 19.5 s, rounded up to 20.
        QCOMPARE(restarted->lockRemainingSeconds(), 20);
        QVERIFY(!restarted->checkPIN(QStringLiteral("1234")));

        // 30.5 s have now passed. The attempts refused during the lock must not have prolonged it.
        Timing::advanceClock(20000);
        QCOMPARE(restarted->lockRemainingSeconds(), 0);
        QVERIFY(restarted->checkPIN(QStringLiteral("1234")));
        // The count is back at 0: three more refusals do not lock.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!restarted->checkPIN(QStringLiteral("0000")));
        QCOMPARE(restarted->lockRemainingSeconds(), 0);
        QVERIFY(restarted->checkPIN(QStringLiteral("1234")));
    }

    void clockPutBackCountsThirtySecondsFromNow()
    {
        {
            QFile f(settingsDir() + QStringLiteral("/login.lock"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A deadline one hour ahead is further off than a 30-second lock can set, so the wait
            // is cut to 30. The block closes the file before the lock reads it.
            f.write(
                QStringLiteral("{\"failedCount\":4,\"deadlineMs\":%1}").arg(Timing::nowMs() + 3600 * 1000).toUtf8());
        }
        auto lock = makeLock();
        QCOMPARE(lock->lockRemainingSeconds(), 30);
    }

    void outOfRangeLockFileIsBounded()
    {
        {
            QFile f(settingsDir() + QStringLiteral("/login.lock"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{\"failedCount\":2147483647,\"deadlineMs\":1e300}");
        }
        auto lock = makeLock();
        lock->generatePUK(QStringLiteral("1234"));
        QCOMPARE(lock->lockRemainingSeconds(), 0); // no deadline to be had from 1e300
        // One refusal is enough: the count from the file survives generatePUK, and adding to the
        // largest 32-bit integer must not wrap round.
        QVERIFY(!lock->checkPIN(QStringLiteral("0000")));
        QCOMPARE(lock->lockRemainingSeconds(), 30);
    }

    void unreadableLockFileStartsUnlocked()
    {
        QFile f(settingsDir() + QStringLiteral("/login.lock"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not json");
        f.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("login.lock is unreadable")));
        auto lock = makeLock();
        QCOMPARE(lock->lockRemainingSeconds(), 0);
    }

    void controllerPublishesTheLock()
    {
        TestDataHome home;
        qputenv("ZV_RECOVERY_SALT", TestSalt.toUtf8());
        qputenv("ZV_FIELD_CIPHER_PASSPHRASE", TestPassphrase.toUtf8());
        QString code;
        {
            // The block destroys this controller before the next one starts, so the second knows
            // only what was saved.
            MainController c;
            QVERIFY(!c.checkifLoginFileExists());
            code = c.generatePUK(QStringLiteral("4321"));
            QCOMPARE(code, PinLock::recoveryCode(TestSalt, QStringLiteral("4321")));
            QVERIFY(c.checkPIN(QStringLiteral("4321")));
            QVERIFY(c.isLoggedIn());
            for (int i = 0; i < 4; ++i)
                QVERIFY(!c.checkPIN(QStringLiteral("x")));
            QCOMPARE(c.loginLockRemainingSeconds(), 30);
        }
        MainController restarted;
        QVERIFY(restarted.checkifLoginFileExists());
        QVERIFY(!restarted.isLoggedIn());
        QVERIFY(restarted.loginLockRemainingSeconds() > 0);
        // The code is right; the lock alone refuses it.
        QVERIFY(!restarted.checkPUK(code));
        qunsetenv("ZV_RECOVERY_SALT");
        qunsetenv("ZV_FIELD_CIPHER_PASSPHRASE");
    }
};

QTEST_MAIN(TstPinLock)
#include "tst_pinlock.moc"
