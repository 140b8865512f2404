/*
 * Checks that report texts are loaded from an SQLite file by language column and table name, and
 * that a key is then looked up with a fallback. The database is written once in initTestCase and
 * read by the later tests, while the duplicate-row test edits a file of its own. Each load names
 * its connection or gets one through ReportDocument, and the tests expect none to be left
 * afterwards, also when loads fail or run side by side.
 */
#include "ReportDocument.h"
#include "ReportTextTable.h"
#include "TestDataHome.h"
#include "TranslationFixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

class TestReportTexts : public QObject
{
    Q_OBJECT

    TestDataHome home;
    QString db;

private slots:
    void initTestCase()
    {
        db = home.path() + "/texts.sqlite";
        QVERIFY(TranslationFixture::write(db));
    }

    void languageColumn_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("EN") << "EN"
                            << "THIS IS NOT A PRESCRIPTION";
        QTest::newRow("ZHT") << "ZHT"
                             << "[TraditionalChinese] NotPrescription";
        QTest::newRow("DK") << "DK"
                            << "[Danish] NotPrescription";
        // A code that matches no language falls back to English, and the match is case-sensitive,
        // so "zht" gets the English text.
        QTest::newRow("unknown XX") << "XX"
                                    << "THIS IS NOT A PRESCRIPTION";
        QTest::newRow("lower-case zht") << "zht"
                                        << "THIS IS NOT A PRESCRIPTION";
        QTest::newRow("empty") << ""
                               << "THIS IS NOT A PRESCRIPTION";
    }
    void languageColumn()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        const auto texts = ReportTextTable::load(db, code, "DetailedResults", "t1");
        QCOMPARE(texts.value("NotPrescription"), text);
        QVERIFY(!QSqlDatabase::contains("t1"));
    }

    void laterRowWinsAndNullIsEmpty()
    {
        const QString path = home.path() + "/dup.sqlite";
        QVERIFY(TranslationFixture::write(path));
        {
            // The handle and the query must be destroyed before removeDatabase, which otherwise
            // warns that the connection is still in use; the inner block ends their lifetime.
            QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "edit");
            c.setDatabaseName(path);
            QVERIFY(c.open());
            QSqlQuery q(c);
            QVERIFY(q.exec("INSERT INTO Screening (TextID, English) VALUES ('Pass', 'Second')"));
            QVERIFY(q.exec("INSERT INTO Screening (TextID, English) VALUES ('Empty', NULL)"));
        }
        QSqlDatabase::removeDatabase("edit");
        const auto texts = ReportTextTable::load(path, "EN", "Screening", "t2");
        QCOMPARE(texts.value("Pass"), QString("Second"));
        // A null QString compares equal to an empty one, and a missing key yields one too, so only
        // contains shows that the NULL row was kept.
        QVERIFY(texts.contains("Empty"));
        QCOMPARE(texts.value("Empty"), QString());
    }

    void failuresGiveEmptyTables()
    {
        QVERIFY(ReportTextTable::load(home.path() + "/missing.sqlite", "EN", "DetailedResults", "t3").isEmpty());
        // Only the report's own tables can be named.
        QVERIFY(ReportTextTable::load(db, "EN", "Screening; DROP TABLE Screening", "t4").isEmpty());
        QVERIFY(ReportTextTable::load(db, "EN", "Login", "t5").isEmpty());
        // The same file with an accepted name does load, so the two empty results above come from
        // the table names.
        QVERIFY(!ReportTextTable::load(db, "EN", "Screening", "t6").isEmpty());
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    }

    void lookup()
    {
        const ReportTextTable::Texts texts{{"Date", "Date"}};
        QCOMPARE(ReportDocument::reportText(texts, "Date"), QString("Date"));
        QCOMPARE(ReportDocument::reportText(texts, "date"), QString());
        QCOMPARE(ReportDocument::reportText(texts, "Missing", "fb"), QString("fb"));
        QCOMPARE(ReportDocument::reportText({}, "Date", "fb"), QString("fb"));
    }

    // Two documents loading at once must not share (and tear down) one connection.
    void documentsLoadConcurrently()
    {
        QList<QFuture<int>> runs;
        for (int i = 0; i < 8; ++i) {
            runs << QtConcurrent::run([this]() {
                int total = 0;
                for (int k = 0; k < 10; ++k) {
                    ReportDocument doc;
                    doc.textDatabasePath = db;
                    total += doc.loadTextTable("EN", "DetailedResults").size();
                }
                return total;
            });
        }
        const int perLoad = TranslationFixture::detailedResultsEnglish().size();
        // result() blocks until its run has ended, so all runs are done before the connection
        // names are checked. One failed load among the ten would make a total too small.
        for (auto &run : runs)
            QCOMPARE(run.result(), perLoad * 10);
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    }
};

QTEST_MAIN(TestReportTexts)
#include "tst_reporttexts.moc"
