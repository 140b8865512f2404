// The interface texts read from the translation database: row order, values of every storage
// class, and the errors a reader must see instead of a partial read.
#include "LanguageDbFixture.h"
#include "settings/InterfaceTexts.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Each test writes a small database of its own, edits it with SQL and reads it back in two steps:
// read() fetches the tables, forColumn() picks one language from the result. Errors from either
// step must come out of forColumn().
class TstInterfaceTexts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes a fixture database, leaving out the tables named in without, then runs the statements
    // on it. An empty path means that the writing or a statement failed, so callers check it
    // before reading.
    QString fixture(const QStringList &statements, const QStringList &without = {})
    {
        // Counts on through the whole run, so no test gets a file that another has already edited.
        static int serial = 0;
        const QString path = m_dir.filePath(QStringLiteral("texts%1.sqlite").arg(++serial));
        if (!langfixture::write(path, QStringLiteral("Marker"), without))
            return {};
        bool ok = true;
        {
            // The handle and the queries have to be gone before removeDatabase below, hence the
            // block around them. The fixed connection name can then be used again by the next
            // call.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
            db.setDatabaseName(path);
            ok = db.open();
            for (const QString &statement : statements) {
                QSqlQuery q(db);
                // After a first failure the && skips the remaining statements, and the path is
                // withheld.
                ok = ok && q.exec(statement);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("edit"));
        return ok ? path : QString();
    }

private slots:
    void rowsInTheirOrderWithTheirValues()
    {
        // Five rows follow the marker row of the fixture, which makes the six expected below. They
        // cover a text, an integer, a real number, a NULL and a TextID used twice.
        const QString path =
            fixture({QStringLiteral("INSERT INTO Device (TextID, English, German) VALUES ('Add', 'Add device', 'Neu')"),
                     QStringLiteral("INSERT INTO Device (TextID, English) VALUES ('Count', 3)"),
                     QStringLiteral("INSERT INTO Device (TextID, English) VALUES ('Ratio', 1.5)"),
                     QStringLiteral("INSERT INTO Device (TextID, English) VALUES ('Empty', NULL)"),
                     QStringLiteral("INSERT INTO Device (TextID, English) VALUES ('Add', 'Later row')")});
        QVERIFY(!path.isEmpty());
        // Kept in alphabetical order: QVariantMap sorts its keys, and the comparison with
        // byTable.keys() below depends on the two orders being the same.
        const QStringList tables{QStringLiteral("Device"), QStringLiteral("Login")};
        const InterfaceTexts::Read read = InterfaceTexts::read(path, tables);
        QCOMPARE(read.error, QString());

        const QVariantMap english = InterfaceTexts::forColumn(read, tables, QStringLiteral("English"));
        QVERIFY(!english.contains(QStringLiteral("error")));
        const QVariantMap byTable = english.value(QStringLiteral("tables")).toMap();
        QCOMPARE(byTable.keys(), tables);
        const QVariantList device = byTable.value(QStringLiteral("Device")).toList();
        QCOMPARE(device.size(), 6);
        const auto row = [&device](int i) {
            return device.at(i).toList();
        };
        // The row written by the fixture comes first, with TextID "marker" and the text "Marker",
        // so the inserted rows start at index 1.
        QCOMPARE(row(0), (QVariantList{QStringLiteral("marker"), QStringLiteral("Marker")}));
        QCOMPARE(row(1), (QVariantList{QStringLiteral("Add"), QStringLiteral("Add device")}));
        // Numbers as the text columns store them, NULL empty.
        QCOMPARE(row(2).at(1).toString(), QStringLiteral("3"));
        QCOMPARE(row(3).at(1).toString(), QStringLiteral("1.5"));
        QVERIFY(row(4).at(1).toString().isEmpty());
        // A TextID that comes twice: both rows, in order, so the later one wins where they are set.
        QCOMPARE(row(5), (QVariantList{QStringLiteral("Add"), QStringLiteral("Later row")}));

        // Another column of the same read.
        const QVariantList german =
            InterfaceTexts::forColumn(read, {QStringLiteral("Device")}, QStringLiteral("German"))
                .value(QStringLiteral("tables"))
                .toMap()
                .value(QStringLiteral("Device"))
                .toList();
        QCOMPARE(german.at(1).toList().at(1).toString(), QStringLiteral("Neu"));
        // The marker row has no German text. It still takes its place in the list with an empty
        // value, so row positions agree between languages.
        QVERIFY(german.at(0).toList().at(1).toString().isEmpty());
    }

    // Windows line endings in a text (one of the shipped texts ends with one) show as their line
    // feed alone: the carriage return, drawn beside Arabic text, put a word over the one before it.
    void carriageReturnsLeftOut()
    {
        // In SQLite char(13) is the carriage return and char(10) the line feed. The Arabic value
        // is A, CR, B, CR, LF, C: both carriage returns go, the one inside a line as well, and the
        // line feed stays, which gives "AB\nC".
        const QString path = fixture({QStringLiteral("INSERT INTO Device (TextID, English, Arabic) VALUES ('Note', "
                                                     "'Uses a PIN.' || char(13) || char(10), "
                                                     "'A' || char(13) || 'B' || char(13) || char(10) || 'C')")});
        QVERIFY(!path.isEmpty());
        const InterfaceTexts::Read read = InterfaceTexts::read(path, {QStringLiteral("Device")});
        // The first at(1) is the inserted row, after the marker row of the fixture; the second is
        // the text beside its TextID.
        const auto note = [&read](const QString &column) {
            return InterfaceTexts::forColumn(read, {QStringLiteral("Device")}, column)
                .value(QStringLiteral("tables"))
                .toMap()
                .value(QStringLiteral("Device"))
                .toList()
                .at(1)
                .toList()
                .at(1);
        };
        QCOMPARE(note(QStringLiteral("English")).toString(), QStringLiteral("Uses a PIN.\n"));
        QCOMPARE(note(QStringLiteral("Arabic")).toString(), QStringLiteral("AB\nC"));
        // Other values pass as they are.
        QCOMPARE(InterfaceTexts::shownText(QVariant(3)), QVariant(3));
        // A null value must stay null and not turn into an empty string.
        QVERIFY(InterfaceTexts::shownText(QVariant()).isNull());
    }

    // The start's read of one language: that column's rows as a read of every column has them,
    // and a read that fails where the column is missing.
    void oneColumnRead()
    {
        // German is dropped from Login but stays in Device, so one file serves for the read that
        // works and the one that fails.
        const QString path =
            fixture({QStringLiteral("INSERT INTO Device (TextID, English, German) VALUES ('Add', 'Add device', 'Neu')"),
                     QStringLiteral("ALTER TABLE Login DROP COLUMN German")});
        QVERIFY(!path.isEmpty());
        const QStringList device{QStringLiteral("Device")};
        const InterfaceTexts::Read german = InterfaceTexts::read(path, device, QStringLiteral("German"));
        QCOMPARE(german.error, QString());
        // Only the key and the wanted language are fetched; the other language columns are not
        // part of the result.
        QCOMPARE(german.tables.value(0).columns, (QStringList{QStringLiteral("TextID"), QStringLiteral("German")}));
        const QVariantMap fromAll =
            InterfaceTexts::forColumn(InterfaceTexts::read(path, device), device, QStringLiteral("German"));
        QCOMPARE(InterfaceTexts::forColumn(german, device, QStringLiteral("German")), fromAll);
        // English is in the file but was not read. Asking for it must give an error, as empty
        // texts would look like a missing translation.
        QVERIFY(InterfaceTexts::forColumn(german, device, QStringLiteral("English")).contains(QStringLiteral("error")));

        const QStringList both{QStringLiteral("Device"), QStringLiteral("Login")};
        const InterfaceTexts::Read lacking = InterfaceTexts::read(path, both, QStringLiteral("German"));
        QVERIFY(!lacking.error.isEmpty());
        // Device alone could have been read, yet nothing of it is handed out: one table without
        // the column voids the whole read.
        QVERIFY(lacking.tables.isEmpty());
    }

    void errorsInsteadOfPartialTexts_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("without");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        // The intact table stands first, so the failure comes when Device has already been found
        // good. That is the moment at which a partial result could slip through.
        const QStringList both{QStringLiteral("Device"), QStringLiteral("Screening")};
        QTest::newRow("missing table") << QStringList() << QStringList{QStringLiteral("Screening")} << both
                                       << QStringLiteral("English") << QStringLiteral("no such table: Screening");
        QTest::newRow("missing column") << QStringList{QStringLiteral("ALTER TABLE Screening DROP COLUMN German")}
                                        << QStringList() << both << QStringLiteral("German")
                                        << QStringLiteral("no such column: German in Screening");
        // The name must be compared as a whole and never run as SQL. Neither table has such a
        // column, and the message names the first one, Device.
        QTest::newRow("unknown column") << QStringList() << QStringList() << both
                                        << QStringLiteral("English; DROP TABLE Device")
                                        << QStringLiteral("no such column: English; DROP TABLE Device in Device");
        // The double quote would close a quoted identifier in SQL and let the rest run as a
        // statement. The message must return the name unchanged, as that of a table that does not
        // exist.
        QTest::newRow("quoted table name")
            << QStringList() << QStringList() << QStringList{QStringLiteral("Device\"; DROP TABLE Login; --")}
            << QStringLiteral("English") << QStringLiteral("no such table: Device\"; DROP TABLE Login; --");
    }

    void errorsInsteadOfPartialTexts()
    {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, without);
        QFETCH(QStringList, tables);
        QFETCH(QString, column);
        QFETCH(QString, message);
        const QString path = fixture(statements, without);
        QVERIFY(!path.isEmpty());
        const InterfaceTexts::Read read = InterfaceTexts::read(path, tables);
        // The error of read() is not looked at by itself. A missing column may show only here,
        // because a read without a named column accepts a table that lacks one, as the last check
        // of this test requires.
        const QVariantMap texts = InterfaceTexts::forColumn(read, tables, column);
        QCOMPARE(texts.value(QStringLiteral("error")).toString(), message);
        QVERIFY(!texts.contains(QStringLiteral("tables")));
        // Nothing was changed by a name: every table is still there.
        QCOMPARE(InterfaceTexts::read(path, LanguageDatabase::requiredTables()).error.isEmpty(), without.isEmpty());
    }

    void unreadableFile()
    {
        // The folder "none" does not exist and SQLite creates no folders, so the opening itself
        // fails rather than a later query.
        const InterfaceTexts::Read read =
            InterfaceTexts::read(m_dir.filePath(QStringLiteral("none/texts.sqlite")), {QStringLiteral("Device")});
        // Only the start of the message is compared, so the test does not depend on any detail
        // that may follow it.
        QVERIFY(read.error.startsWith(QStringLiteral("the translation database cannot be opened")));
        QVERIFY(InterfaceTexts::forColumn(read, {QStringLiteral("Device")}, QStringLiteral("English"))
                    .contains(QStringLiteral("error")));
    }
};

// Reading texts needs no window system, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(TstInterfaceTexts)
#include "tst_interfacetexts.moc"
