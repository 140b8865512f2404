// Translation databases that are input like any other: a download, or a file someone put where the
// installed one lives. Each hostile file is refused (the shipped or installed one kept) or read as
// plain text, the refusal logged once, and the application still reaches its first frame.
#include "FileSizeLimit.h"
#include "LanguageDbFixture.h"
#include "settings/InterfaceTexts.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

// A hang check, not a timing figure: the shipped file is checked and read in milliseconds.
constexpr qint64 kCheckBoundMs = 20000;
// The time a child process gets from launch to exit in applicationStarts. A start that hangs is
// killed after this and fails the case instead of blocking the whole run.
constexpr int kStartBoundMs = 60000;

// A global because a Qt message handler is a plain function with no place for a context. It keeps
// growing until it is cleared, so the tests empty it before they install the handler.
QStringList g_warnings;

// While this is installed it stands in for the previous handler: warnings go to the list only, and
// messages of other types are dropped. That is why it is installed just around the call under
// test.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

// Builds the select list for the views that stand in for a table: TextID first, then one constant
// 'x' per language column. With the full set of column names, such a view differs from the real
// table in its kind and its rows, not in a missing column.
QString languageColumns()
{
    QStringList columns{QStringLiteral("'x' AS TextID")};
    for (const LanguageCode &l : LanguageCodes::all())
        columns << QStringLiteral("'x' AS ") + QLatin1String(l.column);
    return columns.join(QStringLiteral(", "));
}

} // namespace

class TstHostileLanguageDb : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The fixture database with every table, changed by the statements.
    QString hostileFile(const QString &name, const QStringList &statements)
    {
        // The folder is shared by all cases, so the name has to be unique across the tests. The
        // callers make it from the data tag, and applicationStarts adds a prefix because it runs
        // the same rows a second time.
        const QString path = m_dir.filePath(name + QStringLiteral(".sqlite"));
        if (!langfixture::write(path, QStringLiteral("Marker")))
            return {};
        bool ok = true;
        {
            // The inner block ends the life of the connection handle and its queries before
            // removeDatabase is called. Qt warns that a connection is still in use when a handle
            // outlives that call.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hostile"));
            db.setDatabaseName(path);
            ok = db.open();
            for (const QString &statement : statements) {
                QSqlQuery q(db);
                // The && stops at the first failure: later statements are not executed, and ok
                // stays false to the end.
                ok = ok && q.exec(statement);
                if (!ok)
                    qWarning() << statement << q.lastError().text();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("hostile"));
        // An empty path reports a failed build. The check is left to the calling test, since a
        // QVERIFY in a helper would return from the helper alone and let the test go on.
        return ok ? path : QString();
    }

    // Fills the rows for two tests, the check inside this process and the start of the real
    // application, so both meet the same files. addColumn and newRow act on the data table of the
    // test whose _data function is running.
    void hostileTable()
    {
        QTest::addColumn<QStringList>("statements");
        // True means the file is accepted and must stay byte for byte as it was. False means it is
        // refused with one warning and the other database is kept or put back.
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QString>("loginText"); // the English Login text the interface gets
        // The recursion has no end condition, so anything that walks all the rows of a view built
        // on this never returns. The %1 takes the column list.
        const QString endless =
            QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT %1 FROM r")
                .arg(languageColumns());
        // hex() writes two characters per byte, so 4100 zero bytes become a text of 8200
        // characters. Without a WHERE it lands in all rows of Login.
        QTest::newRow("text over the bound")
            << QStringList{"UPDATE Login SET English = hex(zeroblob(4100))"} << false << "";
        // 20 MB of text, the file over its bound as well.
        QTest::newRow("a text of 20 MB") << QStringList{"UPDATE Login SET German = hex(zeroblob(10000000))"} << false
                                         << "";
        // The recursive step still runs for n = 1000 and yields 1001, so 1001 rows are added to
        // those the fixture already wrote.
        QTest::newRow("rows over the bound")
            << QStringList{"WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 1001) "
                           "INSERT INTO Messages (TextID, English) SELECT 'Row' || n, 'x' FROM r"}
            << false << "";
        // The table goes first because a view cannot take a name in use. Creating a view stores
        // its SELECT without running it, so building this file ends at once although reading the
        // view would not.
        QTest::newRow("table as an endless view")
            << QStringList{"DROP TABLE Messages", QStringLiteral("CREATE VIEW Messages AS ") + endless} << false << "";
        // The tables themselves are all intact here; the file must be refused for the additional
        // object alone.
        QTest::newRow("an extra view") << QStringList{QStringLiteral("CREATE VIEW Extra AS ") + endless} << false << "";
        QTest::newRow("a trigger") << QStringList{"CREATE TRIGGER t AFTER INSERT ON Login BEGIN SELECT 1; END"} << false
                                   << "";
        // VIRTUAL is needed: SQLite cannot add a STORED generated column with ALTER TABLE.
        QTest::newRow("a generated column")
            << QStringList{"ALTER TABLE Login ADD COLUMN Doubled TEXT GENERATED ALWAYS AS (English || English) VIRTUAL"}
            << false << "";
        QTest::newRow("a column missing") << QStringList{"ALTER TABLE Login DROP COLUMN German"} << false << "";
        // The file is sound, as markup is dealt with on reading and not by refusal. Removing the
        // img and a tags leaves "Access now<", and the opener at the very end goes too, which
        // gives "Access now".
        QTest::newRow("markup in a text")
            << QStringList{"UPDATE Login SET English = '<img src=\"file:///etc/passwd\">Access <a "
                           "href=\"https://x\">now</a>"
                           "<' WHERE TextID = 'marker'"}
            << true << "Access now";
        QTest::newRow("a plain angle")
            << QStringList{"UPDATE Login SET English = 'Pupil < 3 mm' WHERE TextID = 'marker'"} << true
            << "Pupil < 3 mm";
    }

    // Reads the first Login text the way the interface gets it. A row is a list of TextID and
    // text, hence value(1). A failed read has no tables entry, so the chain of conversions ends in
    // an empty list and an empty string comes back.
    static QString englishLogin(const QString &file)
    {
        const QStringList tables{QStringLiteral("Login")};
        const QVariantMap read =
            InterfaceTexts::forColumn(InterfaceTexts::read(file, tables), tables, QStringLiteral("English"));
        const QVariantList rows = read.value(QStringLiteral("tables")).toMap().value(QStringLiteral("Login")).toList();
        return rows.isEmpty() ? QString() : rows.first().toList().value(1).toString();
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void downloadAndInstalledFile_data() { hostileTable(); }
    void downloadAndInstalledFile()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, sound);
        QFETCH(QString, loginText);
        const QString file = hostileFile(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'), statements);
        QVERIFY(!file.isEmpty());
        // These bytes serve three times: as the download, as the file put in the installed place,
        // and as the expected content when the file is sound.
        const QByteArray hostile = langfixture::readFile(file);

        QTemporaryDir root;
        const QString dbDir = root.filePath("Databases");
        QVERIFY(QDir().mkpath(dbDir));
        const LanguageDatabase::Resources shipped{root.filePath("shipped.sqlite"), root.filePath("shipped.ini")};
        // The markers "shipped" and "installed" make the two databases differ, so a comparison of
        // bytes tells which one is in place afterwards.
        QVERIFY(langfixture::write(shipped.database, "shipped"));
        QVERIFY(langfixture::writeFile(shipped.ini, "[General]\n"));
        const QString target = LanguageDatabase::databaseFile(dbDir);
        QVERIFY(langfixture::write(target, "installed"));
        const QByteArray installed = langfixture::readFile(target);

        // The download: refused and the installed file kept, or installed.
        QElapsedTimer timer;
        timer.start();
        g_warnings.clear();
        const auto previous = qInstallMessageHandler(collectWarnings);
        const LanguageDatabase::Install result = LanguageDatabase::install(dbDir, hostile);
        // The handler is put back before any check, because a failing QCOMPARE returns from the
        // function at once and would leave the collector installed for the tests that follow.
        qInstallMessageHandler(previous);
        QCOMPARE(result == LanguageDatabase::Install::Installed, sound);
        QCOMPARE(langfixture::readFile(target), sound ? hostile : installed);
        QCOMPARE(g_warnings.filter("refused").size(), sound ? 0 : 1);
        QVERIFY2(timer.elapsed() < kCheckBoundMs, qPrintable(QString::number(timer.elapsed())));

        // The same file where the installed one lives: the start's check puts the shipped one back.
        QVERIFY(langfixture::writeFile(target, hostile));
        timer.restart();
        g_warnings.clear();
        qInstallMessageHandler(collectWarnings);
        LanguageDatabase::startupCheck(dbDir, shipped);
        qInstallMessageHandler(previous);
        // The earlier "installed" database is overwritten by now, so a refusal here can only fall
        // back to the shipped one.
        QCOMPARE(langfixture::readFile(target), sound ? hostile : langfixture::readFile(shipped.database));
        QCOMPARE(g_warnings.filter("refused").size(), sound ? 0 : 1);
        QVERIFY2(timer.elapsed() < kCheckBoundMs, qPrintable(QString::number(timer.elapsed())));
        // Equal bytes are not the whole proof: the file left in place must also be readable by the
        // interface, with markup removed where the row holds some.
        QCOMPARE(englishLogin(target), sound ? loginText : QStringLiteral("shipped"));
        // A second start finds nothing more to refuse.
        g_warnings.clear();
        qInstallMessageHandler(collectWarnings);
        LanguageDatabase::startupCheck(dbDir, shipped);
        qInstallMessageHandler(previous);
        QCOMPARE(g_warnings.filter("refused").size(), 0);
    }

    // A refused file is never put back, also when the shipped one cannot be copied (a full disk):
    // the start is told that no translation database is in place.
    void refusedFileOnAFullDisk()
    {
        // This view ends after a single row and has all the columns, so its refusal depends on its
        // being a view and not on a time limit.
        const QString file = hostileFile("full-disk", {"DROP TABLE Messages", QStringLiteral("CREATE VIEW Messages AS "
                                                                                             "SELECT %1")
                                                                                  .arg(languageColumns())});
        QVERIFY(!file.isEmpty());
        QTemporaryDir root;
        const QString dbDir = root.filePath("Databases");
        QVERIFY(QDir().mkpath(dbDir));
        const LanguageDatabase::Resources shipped{root.filePath("shipped.sqlite"), root.filePath("shipped.ini")};
        QVERIFY(langfixture::write(shipped.database, "shipped"));
        QVERIFY(langfixture::writeFile(shipped.ini, "[General]\n"));
        const QString target = LanguageDatabase::databaseFile(dbDir);
        QVERIFY(langfixture::writeFile(target, langfixture::readFile(file)));
        // Shows that the limit set below really stops the copy. A shipped file of 4096 bytes or
        // less would fit under it, and the test would no longer cover a failed copy.
        QVERIFY(QFileInfo(shipped.database).size() > 4096);
        // Starts as true so that the later check for false can only pass on the result of
        // startupCheck.
        bool placed = true;
        {
            // The limit covers this block only. The second startupCheck has to write the whole
            // shipped file, so it must run after the object is gone.
            FileSizeLimit limit(4096);
            QVERIFY(limit.isValid());
            placed = LanguageDatabase::startupCheck(dbDir, shipped);
        }
        QVERIFY(!placed);
        QVERIFY(!QFile::exists(target));
        // With room again, the next start installs the shipped file.
        QVERIFY(LanguageDatabase::startupCheck(dbDir, shipped));
        QCOMPARE(langfixture::readFile(target), langfixture::readFile(shipped.database));
    }

    // Reads end at their deadline, whatever the file holds.
    void endlessReadEnds()
    {
        // No row ever satisfies n < 0, so SQLite searches on without handing back a first row. A
        // deadline looked at only between rows would never be reached in this case.
        const QString file = hostileFile(
            "endless-read", {"DROP TABLE Device",
                             QStringLiteral("CREATE VIEW Device AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n "
                                            "+ 1 FROM r) SELECT %1 FROM r WHERE n < 0")
                                 .arg(languageColumns())});
        QVERIFY(!file.isEmpty());
        QElapsedTimer timer;
        timer.start();
        const InterfaceTexts::Read read = InterfaceTexts::read(file, {QStringLiteral("Device")});
        QVERIFY(!read.error.isEmpty());
        QVERIFY2(timer.elapsed() < InterfaceTexts::ReadMs + kCheckBoundMs,
                 qPrintable(QString::number(timer.elapsed())));
    }

    void markupRemoved_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("image") << "<img src=\"file:///etc/passwd\">Login"
                               << "Login";
        QTest::newRow("link") << "Read <a href=\"https://example.com\">this</a>."
                              << "Read this.";
        // Taking out <b> joins the rest to "<img src=x>Go", a new tag. One pass over the text is
        // therefore not enough; the removal has to hold for its own result.
        QTest::newRow("tag split by a removed one") << "<<b>img src=x>Go"
                                                    << "Go";
        QTest::newRow("open tag to the end") << "Go <img src=x"
                                             << "Go ";
        QTest::newRow("lone opener at the end") << "Go <"
                                                << "Go ";
        // A space after the opener does not save a tag. Compare "Pupil < 3 mm" below, where a
        // digit follows the space and the text stays whole.
        QTest::newRow("spaced tag") << "< img src=x>Go"
                                    << "Go";
        QTest::newRow("doctype") << "<!DOCTYPE html>Go"
                                 << "Go";
        QTest::newRow("plain comparison") << "Pupil < 3 mm"
                                          << "Pupil < 3 mm";
        QTest::newRow("ampersand") << "Sync date & time"
                                   << "Sync date & time";
        QTest::newRow("carriage return and tag") << "One\r\n<b>Two</b>"
                                                 << "One\nTwo";
    }
    void markupRemoved()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(InterfaceTexts::shownText(text).toString(), shown);
        // Qt text items that detect their format use this test to choose rich text. It is made on
        // the expected string, which the line above has shown to equal the result.
        QVERIFY(!Qt::mightBeRichText(shown));
    }

    // The application itself, started on a data folder holding the hostile file.
    void applicationStarts_data() { hostileTable(); }
    void applicationStarts()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, sound);
        const QString file = hostileFile(
            QStringLiteral("app-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'), statements);
        QVERIFY(!file.isEmpty());
        QTemporaryDir home;
        // Has to match the folder the application derives from XDG_DATA_HOME, which is set to home
        // below. Elsewhere the hostile file would not be met and the case would prove nothing.
        const QString dbDir = home.filePath("zenvara-companion/patients/Databases");
        QVERIFY(QDir().mkpath(dbDir));
        const QString target = LanguageDatabase::databaseFile(dbDir);
        const QByteArray hostile = langfixture::readFile(file);
        QVERIFY(langfixture::writeFile(target, hostile));

        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The test relies on the application ending by itself after its first frame;
        // waitForFinished would otherwise run into its bound.
        env.insert(QStringLiteral("ZV_DEV_FIRST_FRAME_EXIT"), QStringLiteral("1"));
        env.insert(QStringLiteral("ZV_BT_BACKEND"), QStringLiteral("sim"));
        app.setProcessEnvironment(env);
        // Log lines and the first frame message may come on either output stream; merged, one
        // readAll finds them all.
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(ZV_APP_PATH), {});
        const bool finished = app.waitForFinished(kStartBoundMs);
        if (!finished)
            app.kill();
        const QString out = QString::fromUtf8(app.readAll());
        // finished is tested first because an exit code has no meaning for a process that did not
        // end by itself. The collected output becomes the failure message.
        QVERIFY2(finished && app.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("first frame")), qPrintable(out));
        QCOMPARE(out.count(QStringLiteral("Installed translation database refused")), sound ? 0 : 1);
        // The application brings its own shipped database, so the file expected after a refusal is
        // ZV_LANGUAGE_DB and not one written by the fixture.
        QVERIFY(langfixture::readFile(target) == (sound ? hostile : langfixture::readFile(ZV_LANGUAGE_DB)));
    }
};

// No GUI application is needed in this process; the interface runs only in the child process.
QTEST_GUILESS_MAIN(TstHostileLanguageDb)
#include "tst_hostilelanguagedb.moc"
