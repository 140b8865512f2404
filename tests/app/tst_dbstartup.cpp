// Patient database files of each kind of trouble in place before the start: the controller's
// loader reports the cause, the file, and the copy taken before a migration; the status is the
// database error; nothing writes to the file, neither the start nor a later edit.
#include "DatabaseInitializer.h"
#include "DbController.h"
#include "DbTestSupport.h"
#include "MainController.h"
#include "NoFileOverride.h"
#include "ProjectEnums.h"
#include "TestDataHome.h"
#include "Timing.h"
#include "sync/DatabaseSync.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Builds patient database files on disk, runs a MainController's load against them, and compares
// both the reported problem and the files with what was there before. The two data-driven tests
// first arrange the trouble, then record bytes and file names, attach signal spies, call
// loadDatabase, wait for a signal, try edits and compare. That order matters: a record taken
// earlier would include the arranging itself, and a spy attached later could miss the signal. The
// last test keeps a lock held across several tries and counts them through a message handler.
// Timing's scale and the refusal counter are shared by the whole process, so tests set them and
// put them back.
enum class Trouble {
    None,
    DamagedPage,
    DamagedWithBackup,
    NewerVersion,
    UnknownVersionText,
    NewerWithoutPatients,
    NewerUserVersion,
    NotADatabase,
    InUseRollbackJournal,
    InUseWriteAheadLog,
    ReadOnlyFile,
    ReadOnlyFolder,
    ReadOnlyFolderNoFile,
};

// A missing or unopenable file reads as empty, the same as a file of zero bytes. Callers that must
// tell the two apart check existence or the folder's listing as well.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The patient database's files in the folder (the file and its backups) other than SQLite's own
// log and index beside it; the translation database lies there too.
QStringList keptFiles(const QString &folder)
{
    QStringList out;
    // entryList sorts by name unless told otherwise, so two results can be compared directly as
    // lists.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        // The prefix takes in whatever is named after the database, so a backup or a "-journal"
        // file left behind by a start shows up as a difference. Only the two write-ahead log
        // suffixes are passed over.
        if (name.startsWith(DbConnection::patientDatabaseFileName()) && !name.endsWith(QLatin1String("-wal")) &&
            !name.endsWith(QLatin1String("-shm")))
            out << name;
    }
    return out;
}

// A database of this version with a patient and enough results for pages of their own.
bool makeCurrent(const QString &patientsDir)
{
    // The initializer has to run first, since the patient and the results need its tables. An
    // empty status means it succeeded.
    if (!DatabaseInitializer::run(patientsDir).status.isEmpty())
        return false;
    if (DbController::createPatient(patientsDir, QStringLiteral("P-1")).isEmpty())
        return false;
    const QString file = DbConnection::patientDatabaseFile(patientsDir);
    for (int i = 0; i < 200; ++i) {
        if (dbtest::insertResult(file, i, QStringLiteral("ZV000001"), 1, QStringLiteral("01/02/2026 10:00:00")) < 0)
            return false;
    }
    return true;
}

// Garbles the header of the results table's first page.
bool damageResultsPage(const QString &file)
{
    // SQLite numbers pages from 1, so page n starts at (n - 1) * page size: with 4096-byte pages,
    // root page 5 starts at 16384. A table that isn't found gives 0 here.
    const int root =
        dbtest::scalar(file, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='results'")).toInt();
    const int pageSize = dbtest::scalar(file, QStringLiteral("PRAGMA page_size")).toInt();
    // Page 1 holds the file header and the schema table. Garbling it would make the file fail as a
    // whole instead of in one table, so only page 2 and up is accepted; 512 is SQLite's smallest
    // page size.
    if (root < 2 || pageSize < 512)
        return false;
    QFile f(file);
    // ReadWrite keeps the rest of the file, where WriteOnly alone would truncate it. The cast
    // makes the multiplication 64 bits wide.
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(root - 1) * pageSize))
        return false;
    // A b-tree page header takes 8 or 12 bytes, so 24 bytes cover it and the start of what
    // follows. 0x7f is not a valid b-tree page type.
    return f.write(QByteArray(24, '\x7f')) == 24;
}

// The loader's tries that found the file in use.
QAtomicInt g_refusals = 0;
QtMessageHandler g_previousHandler = nullptr;

// Qt calls the handler on whichever thread logs the message, hence the atomic counter. Counted
// messages are swallowed; the others go on to the handler that was there before, if there was one.
void countRefusals(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("patient database not in use")))
        g_refusals.fetchAndAddRelaxed(1);
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

// Lets a Trouble travel in a QVariant, which addColumn and QFETCH rely on. It has to stand at
// global scope, ahead of their first use.
Q_DECLARE_METATYPE(Trouble)

class TstDbStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Root passes over file modes; the read-only rows need them to bind.
        if (::geteuid() == 0)
            QVERIFY(dropFileOverrides());
    }
    // Runs after each data row, including one that a failed check left early, so a shortened time
    // scale can't leak into the next row.
    void cleanup() { Timing::setScale(1.0); }

    void troubledFilesAreReportedAndNeverWritten_data()
    {
        // Column names and types must match the QFETCH lines of the test, which look them up by
        // name at run time.
        QTest::addColumn<Trouble>("trouble");
        QTest::addColumn<QString>("cause");

        // The empty cause marks the row that is expected to load; the test branches on it.
        QTest::newRow("a current file is used") << Trouble::None << QString();
        QTest::newRow("a damaged page") << Trouble::DamagedPage << "damaged";
        QTest::newRow("damaged, with the copy of its migration") << Trouble::DamagedWithBackup << "damaged";
        QTest::newRow("__migrations holds 007") << Trouble::NewerVersion << "newer";
        QTest::newRow("__migrations holds no version number") << Trouble::UnknownVersionText << "newer";
        QTest::newRow("newer, without a patients table") << Trouble::NewerWithoutPatients << "newer";
        QTest::newRow("user_version above this build's") << Trouble::NewerUserVersion << "newer";
        QTest::newRow("not a database") << Trouble::NotADatabase << "notADatabase";
        QTest::newRow("locked elsewhere, rollback journal") << Trouble::InUseRollbackJournal << "inUse";
        QTest::newRow("locked elsewhere, write-ahead log") << Trouble::InUseWriteAheadLog << "inUse";
        QTest::newRow("read-only file") << Trouble::ReadOnlyFile << "readOnly";
        QTest::newRow("read-only folder") << Trouble::ReadOnlyFolder << "readOnly";
        QTest::newRow("read-only folder, no file yet") << Trouble::ReadOnlyFolderNoFile << "readOnly";
    }

    void troubledFilesAreReportedAndNeverWritten()
    {
        QFETCH(Trouble, trouble);
        QFETCH(QString, cause);
        // Declared ahead of the controller, the lock holder and the mode guard, so it is destroyed
        // after them.
        TestDataHome home;
        Timing::setScale(0.02);
        auto c = std::make_unique<MainController>();
        const QString patientsDir = c->getPatientsDir();
        const QString folder = patientsDir + QStringLiteral("/Databases");
        const QString file = DbConnection::patientDatabaseFile(patientsDir);
        // No migration runs in this test. The path is worked out as for a copy taken before
        // migration 002, and the row that needs the copy puts it there itself.
        const QString backup = MigrationRunner::backupPath(file, QStringLiteral("002"));
        // Some rows write the file directly or leave it out, without makeCurrent, so the folder
        // has to exist beforehand.
        QVERIFY(QDir().mkpath(folder));

        // Lives outside the switch so that its lock lasts through the start.
        std::unique_ptr<DbConnection> holder;
        switch (trouble) {
        case Trouble::None:
        case Trouble::ReadOnlyFile:
        case Trouble::ReadOnlyFolder:
            QVERIFY(makeCurrent(patientsDir));
            break;
        case Trouble::DamagedPage:
            QVERIFY(makeCurrent(patientsDir));
            QVERIFY(damageResultsPage(file));
            break;
        case Trouble::DamagedWithBackup:
            QVERIFY(makeCurrent(patientsDir));
            // Copied before the damage, so the backup holds the good content.
            QVERIFY(QFile::copy(file, backup));
            QVERIFY(damageResultsPage(file));
            break;
        case Trouble::NewerVersion:
            QVERIFY(makeCurrent(patientsDir));
            // Only the recorded version changes. The tables stay those of this build, so the
            // refusal has to come from the record alone.
            QVERIFY(dbtest::execSql(file, QStringLiteral("UPDATE __migrations SET last_migration = '007';")));
            break;
        case Trouble::UnknownVersionText:
            QVERIFY(makeCurrent(patientsDir));
            // Text that does not parse as a number is expected to count as newer, not as version 2
            // or as no version.
            QVERIFY(dbtest::execSql(file, QStringLiteral("UPDATE __migrations SET last_migration = '2b';")));
            break;
        case Trouble::NewerWithoutPatients:
            // SQLite creates the file on this first write. It lacks the tables a current file has,
            // so a loader that took it for a fresh one would add its own; the table list at the
            // end of the test would show that.
            QVERIFY(
                dbtest::execSql(file, QStringLiteral("CREATE TABLE __migrations (last_migration VARCHAR(10) NOT NULL, "
                                                     "last_update DATE);\n"
                                                     "INSERT INTO __migrations (last_migration) VALUES ('003');\n"
                                                     "CREATE TABLE people (id INTEGER PRIMARY KEY, study_ID TEXT);\n"
                                                     "INSERT INTO people (study_ID) VALUES ('kept');")));
            break;
        case Trouble::NewerUserVersion:
            QVERIFY(makeCurrent(patientsDir));
            // user_version sits in SQLite's file header, apart from the __migrations table, which
            // still names the current version here.
            QVERIFY(dbtest::execSql(file, QStringLiteral("PRAGMA user_version = 3;")));
            break;
        case Trouble::NotADatabase:
            // 26 bytes repeated 200 times make 5200, well beyond SQLite's 100-byte header. An
            // empty file would not do, as SQLite takes that for a new database.
            QVERIFY(writeFile(file, QByteArray("Study ID;Name\nP-1;someone\n").repeated(200)));
            break;
        case Trouble::InUseRollbackJournal:
        case Trouble::InUseWriteAheadLog:
            QVERIFY(makeCurrent(patientsDir));
            // The journal mode is stored in the file, so connections opened later use the
            // write-ahead log too.
            if (trouble == Trouble::InUseWriteAheadLog)
                QVERIFY(dbtest::execSql(file, QStringLiteral("PRAGMA journal_mode = WAL;")));
            holder = std::make_unique<DbConnection>(file, QStringLiteral("otherProgram"));
            QVERIFY(holder->open());
            // With a rollback journal this shuts out readers as well. With a write-ahead log
            // others can still read and only writers are blocked, yet the same cause is expected.
            // The lock lasts until the holder is destroyed.
            QVERIFY(holder->exec(QStringLiteral("BEGIN EXCLUSIVE")));
            break;
        case Trouble::ReadOnlyFolderNoFile:
            break;
        }
        // Modes are changed only after the content is built, since building it needs write access.
        if (trouble == Trouble::ReadOnlyFile)
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        // The execute bit stays, so the folder can be entered and its file read; without the write
        // bit nothing can be created in it, SQLite's journal included.
        if (trouble == Trouble::ReadOnlyFolder || trouble == Trouble::ReadOnlyFolderNoFile)
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // A failed check returns from the test at once, so the modes are put back by a guard;
        // otherwise the test's folder could not be cleared. Where there is no file the second call
        // just fails, and its result is ignored.
        const auto restoreModes = qScopeGuard([&] {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });
        // Kept apart from the bytes because readFile gives the same empty result for a missing
        // file.
        const bool existed = QFile::exists(file);
        const QByteArray before = readFile(file);
        const QStringList filesBefore = keptFiles(folder);

        QSignalSpy updated(c.get(), &MainController::databaseUpdated);
        QSignalSpy status(c.get(), &MainController::dbStatusChanged);
        c->loadDatabase();

        if (cause.isEmpty()) {
            // wait counts only signals that arrive after it is called, so this relies on the load
            // finishing later, from the event loop.
            QVERIFY(updated.wait(10000));
            QCOMPARE(c->databaseProblem(), QVariantMap());
            QVERIFY(c->property("databaseStatus").toInt() != int(ProjectEnums::DB_ERROR));
            // The control: this file takes edits.
            QVERIFY(!c->createPatient(QStringLiteral("P-2")).isEmpty());
            // Looks the patient up in the database instead of relying on the returned id alone.
            QVERIFY(DbController::studyIdExistsInPatients(patientsDir, QStringLiteral("P-2")));
            return;
        }

        // Waits for either signal, so an unexpected success ends the wait at once and fails on the
        // next line instead of running into the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(status.size() + updated.size() > 0, 15000);
        QCOMPARE(updated.size(), 0);
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.first().at(0).toInt(), int(ProjectEnums::DB_ERROR));
        QCOMPARE(c->property("databaseStatus").toInt(), int(ProjectEnums::DB_ERROR));

        if (holder) {
            // Held by another program: said while it waits, and used once the program lets go.
            QCOMPARE(c->databaseProblem().value("cause").toString(), cause);
            QCOMPARE(c->databaseProblem().value("file").toString(), QDir::toNativeSeparators(file));
            // Created after the problem was reported, so the single change counted below is its
            // clearing.
            QSignalSpy problemChanged(c.get(), &MainController::databaseProblemChanged);
            holder.reset();
            QVERIFY(updated.wait(15000));
            QCOMPARE(c->databaseProblem(), QVariantMap());
            QCOMPARE(problemChanged.size(), 1);
            QVERIFY(c->property("databaseStatus").toInt() != int(ProjectEnums::DB_ERROR));
            QVERIFY(!c->createPatient(QStringLiteral("P-2")).isEmpty());
            QVERIFY(DbController::studyIdExistsInPatients(patientsDir, QStringLiteral("P-2")));
            return;
        }

        holder.reset();
        // An edit after the start, the other program gone: refused as well.
        c->createPatient(QStringLiteral("P-2"));
        // The results of both edits are ignored; what counts is that bytes, existence and file
        // names below are unchanged.
        c->updatePatientField(QStringLiteral("patient_name"), QStringLiteral("changed"), QStringLiteral("P-1"));
        QCOMPARE(readFile(file), before);
        QCOMPARE(QFile::exists(file), existed);
        QCOMPARE(keptFiles(folder), filesBefore);

        // What the window's message tells.
        const QVariantMap problem = c->databaseProblem();
        QCOMPARE(problem.value("cause").toString(), cause);
        // With no file yet there is no file to name, so the entry is empty while the folder is
        // still given.
        QCOMPARE(problem.value("file").toString(), existed ? QDir::toNativeSeparators(file) : QString());
        QCOMPARE(problem.value("folder").toString(), QDir::toNativeSeparators(folder));
        QCOMPARE(problem.value("backup").toString(),
                 trouble == Trouble::DamagedWithBackup ? QDir::toNativeSeparators(backup) : QString());
        if (trouble == Trouble::NewerWithoutPatients)
            QCOMPARE(dbtest::objects(file, QStringLiteral("table")),
                     (QStringList{QStringLiteral("__migrations"), QStringLiteral("people")}));
    }

    // A patient database behind a link is said and left as it is: neither written through the
    // link nor made there when the link points at nothing; what it points to keeps its modes.
    void aLinkedDatabaseIsRefused_data()
    {
        QTest::addColumn<QString>("linked");
        QTest::newRow("the file, to a database elsewhere") << "file";
        QTest::newRow("the file, to nothing") << "dangling";
        QTest::newRow("its write-ahead log") << "wal";
        QTest::newRow("its folder") << "folder";
    }

    void aLinkedDatabaseIsRefused()
    {
        QFETCH(QString, linked);
        TestDataHome home;
        Timing::setScale(0.02);
        auto c = std::make_unique<MainController>();
        const QString patientsDir = c->getPatientsDir();
        const QString folder = patientsDir + QStringLiteral("/Databases");
        const QString file = DbConnection::patientDatabaseFile(patientsDir);
        const QString elsewhere = home.path() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(elsewhere));
        // A sound database is built first and only then moved or linked, so the link is the one
        // thing left to refuse.
        QVERIFY(makeCurrent(patientsDir));
        const QString target = elsewhere + QLatin1Char('/') + DbConnection::patientDatabaseFileName();
        const QFileDevice::Permissions everyoneReads =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (linked == QLatin1String("file")) {
            // Renaming frees the name, which link needs, as it does not replace an existing file.
            QVERIFY(QFile::rename(file, target));
            QVERIFY(QFile::setPermissions(target, everyoneReads));
            QVERIFY(QFile::link(target, file));
        } else if (linked == QLatin1String("dangling")) {
            QVERIFY(QFile::remove(file));
            QVERIFY(QFile::link(target, file));
        } else if (linked == QLatin1String("wal")) {
            // The database stays an ordinary file in its place; only the log's name is a link, to
            // a file that does not exist. SQLite writing its log there would create it elsewhere.
            QVERIFY(QFile::link(target + QStringLiteral("-wal"), file + QStringLiteral("-wal")));
        } else {
            QVERIFY(QDir().rename(folder, elsewhere + QStringLiteral("/Databases")));
            QVERIFY(QFile::link(elsewhere + QStringLiteral("/Databases"), folder));
        }
        // The real database lies one level deeper when the whole folder was moved. In the
        // "dangling" and "wal" rows this path names no file.
        const QString watched = linked == QLatin1String("folder") ? elsewhere + QStringLiteral("/Databases/") +
                                                                        DbConnection::patientDatabaseFileName()
                                                                  : target;
        const QByteArray before = readFile(watched);
        // In the rows where the watched file is missing its bytes read as empty, so this listing
        // is what reveals a file made through the link.
        const QStringList elsewhereBefore = QDir(elsewhere).entryList(QDir::Files | QDir::Hidden);

        QSignalSpy updated(c.get(), &MainController::databaseUpdated);
        QSignalSpy status(c.get(), &MainController::dbStatusChanged);
        c->loadDatabase();
        QTRY_VERIFY_WITH_TIMEOUT(status.size() + updated.size() > 0, 15000);
        QCOMPARE(updated.size(), 0);
        QCOMPARE(c->property("databaseStatus").toInt(), int(ProjectEnums::DB_ERROR));
        QCOMPARE(c->databaseProblem().value("cause").toString(), QStringLiteral("linked"));

        c->createPatient(QStringLiteral("P-2"));
        c->updatePatientField(QStringLiteral("patient_name"), QStringLiteral("changed"), QStringLiteral("P-1"));
        QCOMPARE(readFile(watched), before);
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), elsewhereBefore);
        // permissions() also reports the current user's rights as separate flags, so the value is
        // masked before comparing. Modes tightened through the link would drop the group or other
        // read bit.
        if (linked == QLatin1String("file"))
            QCOMPARE(QFileInfo(target).permissions() & everyoneReads, everyoneReads);
    }

    // A file held by another program for longer than one look: tried again while the session
    // runs, said as in use all the while (one message, not one a try), then used without a restart.
    void aFileInUseIsUsedOnceFree()
    {
        TestDataHome home;
        Timing::setScale(0.02);
        MainController c;
        const QString patientsDir = c.getPatientsDir();
        QVERIFY(QDir().mkpath(patientsDir + QStringLiteral("/Databases")));
        QVERIFY(makeCurrent(patientsDir));
        // Locks work between connections, so a second one under its own name stands in for another
        // program within this process.
        auto holder = std::make_unique<DbConnection>(DbConnection::patientDatabaseFile(patientsDir),
                                                     QStringLiteral("otherProgram"));
        QVERIFY(holder->open());
        QVERIFY(holder->exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QSignalSpy problemChanged(&c, &MainController::databaseProblemChanged);
        QSignalSpy updated(&c, &MainController::databaseUpdated);
        QSignalSpy status(&c, &MainController::dbStatusChanged);
        c.loadDatabase();
        QTRY_VERIFY_WITH_TIMEOUT(!c.databaseProblem().isEmpty(), 15000);
        QCOMPARE(c.databaseProblem().value("cause").toString(), QStringLiteral("inUse"));
        // Held over several tries (each look waits out the lock a few times).
        DatabaseSync *sync = c.databaseSync();
        QVERIFY(sync->databaseFailed());
        // Counting starts only after the problem has been reported, so the three refusals awaited
        // below are all further tries.
        g_refusals = 0;
        const auto previous = qInstallMessageHandler(countRefusals);
        // A message logged before this assignment finds a null handler, which countRefusals allows
        // for.
        g_previousHandler = previous;
        // Also puts the handler back when a check below fails and returns early.
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        QTRY_VERIFY_WITH_TIMEOUT(g_refusals.loadRelaxed() >= 3, 15000);
        // Still one change and one status after at least three more tries: a repeated refusal for
        // the same cause is not announced again.
        QCOMPARE(problemChanged.size(), 1);
        QCOMPARE(status.size(), 1);
        QCOMPARE(updated.size(), 0);
        // An empty id means the edit was refused while the lock is held. The same call succeeds at
        // the end, once the file is free.
        QVERIFY(c.createPatient(QStringLiteral("P-2")).isEmpty());

        holder.reset();
        QVERIFY(updated.wait(15000));
        QCOMPARE(c.databaseProblem(), QVariantMap());
        // One change when the problem appeared, one when it cleared.
        QCOMPARE(problemChanged.size(), 2);
        QVERIFY(!sync->databaseFailed());
        QCOMPARE(c.property("databaseStatus").toInt(), int(ProjectEnums::SYNCED));
        QCOMPARE(status.last().at(0).toInt(), int(ProjectEnums::SYNCED));
        QVERIFY(!c.createPatient(QStringLiteral("P-2")).isEmpty());
        QVERIFY(DbController::studyIdExistsInPatients(patientsDir, QStringLiteral("P-2")));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TstDbStartup)
#include "tst_dbstartup.moc"
