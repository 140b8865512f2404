/*
 * Checks the language source as shipped, the project's added rows, and the JavaScript and SQLite
 * files written from them. initTestCase parses both row lists and the allow list once, and the
 * later tests share them, working on copies wherever rows are damaged. The refusal tests are
 * table-driven: each data row pairs a mutation with a piece of the finding it must provoke, so a
 * check that stops noticing that damage fails here. The writer tests produce files in a temporary
 * folder and read them back.
 */
#include "LanguageAllowList.h"
#include "LanguageAssetWriter.h"
#include "LanguageSource.h"
#include "LanguageSourceCheck.h"
#include "LanguageVocabulary.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Mutation = std::function<void(QList<LanguageRow> &)>;
// QTest keeps test data as meta-type values, so the function type must be declared before it can
// be a column or be fetched with QFETCH.
Q_DECLARE_METATYPE(Mutation)

class TestLanguageSource : public QObject
{
    Q_OBJECT

private:
    QList<LanguageRow> m_rows;
    QList<LanguageRow> m_additions;
    LanguageAllowList m_allow;

    // Returns a reference into the given list, so a mutation edits the row in place. The first
    // match wins when a TextID occurs twice. A missing row aborts the whole run, so a case whose
    // row was renamed cannot go unnoticed.
    static LanguageRow &row(QList<LanguageRow> &rows, const QString &table, const QString &id)
    {
        for (LanguageRow &r : rows) {
            if (r.table == table && r.textId == id)
                return r;
        }
        qFatal("no row %s/%s", qPrintable(table), qPrintable(id));
    }

private slots:
    void initTestCase()
    {
        QFile source(QStringLiteral(ZV_LANGUAGE_SOURCE));
        QFile allow(QStringLiteral(ZV_LANGUAGE_ALLOWLIST));
        QFile additions(QStringLiteral(ZV_LANGUAGE_ADDITIONS));
        // A failed QVERIFY in initTestCase makes QTest skip the remaining tests, so none of them
        // runs on half-loaded rows.
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY(allow.open(QIODevice::ReadOnly));
        QVERIFY(additions.open(QIODevice::ReadOnly));
        QString error;
        QVERIFY2(LanguageSource::parse(source.readAll(), &m_rows, &error), qPrintable(error));
        QVERIFY2(LanguageSource::parse(additions.readAll(), &m_additions, &error), qPrintable(error));
        QVERIFY2(m_allow.parse(allow.readAll(), &error), qPrintable(error));
    }

    void shippedSourcePasses()
    {
        const QStringList findings = LanguageSourceCheck::check(m_rows, m_allow);
        // Only the first ten findings are printed, since one broken column could otherwise flood
        // the log.
        QVERIFY2(findings.isEmpty(), qPrintable(findings.mid(0, 10).join(QLatin1Char('\n'))));
        // Adding or removing a shipped row means changing this count, the vocabulary's count and
        // the total in writtenDatabase together.
        QCOMPARE(m_rows.size(), 549);
        QCOMPARE(LanguageVocabulary::totalRows(), 549);
        QCOMPARE(LanguageVocabulary::totalStructureIds(), 497);
    }

    void brokenSourceRefused_data()
    {
        // The finding is a substring of the expected message, not the whole of it, so it should
        // name the row and column closely enough to tell the case apart.
        QTest::addColumn<Mutation>("mutation");
        QTest::addColumn<QString>("finding");

        QTest::newRow("missing row") << Mutation([](QList<LanguageRow> &rows) {
            // Takes out every row with this ID. Device holds 8 rows and one matches, hence the 7
            // in the finding.
            rows.removeIf([](const LanguageRow &r) { return r.table == QLatin1String("Device") && r.textId == "Add"; });
        }) << "table Device: 7 rows, expected 8";
        QTest::newRow("lost trailing blank") << Mutation([](QList<LanguageRow> &rows) {
            // The reference matters: with a plain auto the copy would be trimmed and the source
            // would stay whole.
            auto &cell = row(rows, "Settings", "ConnectedTo").texts["Spanish"];
            cell = cell->trimmed();
        }) << "(Settings/ConnectedTo), column Spanish: trailing blanks";
        QTest::newRow("lost line break") << Mutation([](QList<LanguageRow> &rows) {
            auto &cell = row(rows, "Login", "QuickStartLoginInformativeText1").texts["German"];
            // trimmed also removes line breaks at the ends of a text. The German cell has its
            // single break there, so the count falls from 1 to 0 while English keeps 1.
            cell = cell->trimmed();
        }) << "(Login/QuickStartLoginInformativeText1), column German: 0 line breaks, English has 1";
        QTest::newRow("empty Greek cell")
            << Mutation([](QList<LanguageRow> &rows) { row(rows, "Device", "Add").texts["Greek"] = QString(); })
            << "(Device/Add), column Greek: empty";
        // A cell without a value is a different state from an empty string, as in the Greek case
        // above, yet both must be reported as empty.
        QTest::newRow("no value in a text cell")
            << Mutation([](QList<LanguageRow> &rows) { row(rows, "Device", "Add").texts["Polish"] = std::nullopt; })
            << "(Device/Add), column Polish: empty";
        QTest::newRow("repeated TextID") << Mutation([](QList<LanguageRow> &rows) {
            // Copied by value before the append, as growing the list may move the rows and leave a
            // reference dangling. Marking the copy as outside the structure must not hide the
            // repeat.
            LanguageRow copy = row(rows, "Screening", "Pass");
            copy.structure = false;
            rows.append(copy);
        }) << "(Screening/Pass): repeats a TextID of its table";
        QTest::newRow("translated name") << Mutation([](QList<LanguageRow> &rows) {
            auto &cell = row(rows, "Messages", "BTError4_2").texts["French"];
            // replace changes nothing when the text is not found, so this case depends on the
            // French cell holding the name in exactly this spelling. The same goes for the other
            // cases built on replace.
            cell = cell->replace(QLatin1String("Zenvara One"), QLatin1String("Zenvara Un"));
        }) << "(Messages/BTError4_2), column French: names";
        QTest::newRow("translated label") << Mutation([](QList<LanguageRow> &rows) {
            auto &cell = row(rows, "DetailedResults", "RetinalImageTooltip").texts["Italian"];
            cell = cell->replace(QLatin1String("[Uncorrected]"), QLatin1String("[Non corretto]"));
        }) << "(DetailedResults/RetinalImageTooltip), column Italian: labels";
        QTest::newRow("changed number") << Mutation([](QList<LanguageRow> &rows) {
            auto &cell = row(rows, "Messages", "CannotUpdate2").texts["Dutch"];
            cell = cell->replace(QLatin1String("40"), QLatin1String("50"));
        }) << "(Messages/CannotUpdate2), column Dutch: numbers";
        QTest::newRow("lost unit") << Mutation([](QList<LanguageRow> &rows) {
            auto &cell = row(rows, "DetailedResults", "PupilSizeTooltip").texts["German"];
            // The blanks on both sides restrict the change to the unit standing as a word of its
            // own, not the letters inside another word.
            cell = cell->replace(QLatin1String(" mm "), QLatin1String(" Millimetern "));
        }) << "(DetailedResults/PupilSizeTooltip), column German: units";
        QTest::newRow("lost narrow no-break space") << Mutation([](QList<LanguageRow> &rows) {
            auto &cell = row(rows, "Messages", "CannotUpdate2").texts["Swedish"];
            // U+202F is swapped for an ordinary blank. The two look nearly alike on screen, so
            // only a comparison by character finds the loss.
            cell = cell->replace(QChar(0x202F), QLatin1Char(' '));
        }) << "(Messages/CannotUpdate2), column Swedish: symbols";
        QTest::newRow("Chinese without Han") << Mutation([](QList<LanguageRow> &rows) {
            // Deliberately not the exact English text, which is "Add device" as the Turkish case
            // shows. The finding therefore comes from the script rule and not from equality with
            // English.
            row(rows, "Device", "Add").texts["Chinese"] = QStringLiteral("Add a device");
        }) << "(Device/Add), column Chinese: no Han script";
        QTest::newRow("same as English") << Mutation([](QList<LanguageRow> &rows) {
            row(rows, "Device", "Add").texts["Turkish"] = QStringLiteral("Add device");
        }) << "(Device/Add), column Turkish: same as English";
        // A column head the records and patient pages read: no language may leave it empty.
        QTest::newRow("Danish OU without a value") << Mutation([](QList<LanguageRow> &rows) {
            row(rows, "PatientRecord", "OU").texts["Danish"] = std::nullopt;
        }) << "(PatientRecord/OU), column Danish: empty";
        QTest::newRow("discovery message empty") << Mutation([](QList<LanguageRow> &rows) {
            row(rows, "Messages", "ScanError2_2").texts["TraditionalChinese"] = QString();
        }) << "(Messages/ScanError2_2), column TraditionalChinese: empty";
        QTest::newRow("data protection translated") << Mutation([](QList<LanguageRow> &rows) {
            // The rule is turned round for this cell: any text is the error. writtenDatabase
            // checks that the same cell arrives as an empty text and not as NULL.
            row(rows, "Login", "DataProtectionContent").texts["Spanish"] = QStringLiteral("(Por definir)");
        }) << "(Login/DataProtectionContent), column Spanish: must hold an empty text";
        QTest::newRow("English named in Danish") << Mutation([](QList<LanguageRow> &rows) {
            // Here even an empty text would be wrong, as the cell must hold no value at all. In
            // the database that becomes NULL.
            row(rows, "Languages", "EN").texts["Danish"] = QStringLiteral("Engelsk");
        }) << "(Languages/EN), column Danish: must hold no value";
    }

    void brokenSourceRefused()
    {
        QFETCH(Mutation, mutation);
        QFETCH(QString, finding);
        // The list detaches when the mutation writes to it, so m_rows stays intact for the next
        // data row.
        QList<LanguageRow> rows = m_rows;
        mutation(rows);
        const QStringList findings = LanguageSourceCheck::check(rows, m_allow);
        // One matching finding is enough. A mutation may break several rules at once, and the
        // extra findings do not fail the case.
        QVERIFY2(!findings.filter(finding).isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
    }

    // The project's own rows: checked by the same cell rules, counted apart from the shipped ones.
    void additionsPass()
    {
        // The shipped rows are passed as well, because an added row must not repeat one of their
        // TextIDs.
        const QStringList findings = LanguageSourceCheck::checkAdditions(m_rows, m_additions, m_allow);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
        // An empty list would pass the check above without testing anything, and the tests below
        // call first() on it.
        QVERIFY(!m_additions.isEmpty());
        // The shipped source alone still holds its own counts.
        QVERIFY(LanguageSourceCheck::check(m_rows, m_allow).isEmpty());
        // check holds each table to its shipped row count, so the joined list has to be refused.
        // This shows that added rows cannot slip in under the shipped counts.
        QVERIFY(!LanguageSourceCheck::check(m_rows + m_additions, m_allow).isEmpty());
    }

    void brokenAdditionRefused_data()
    {
        QTest::addColumn<Mutation>("mutation");
        QTest::addColumn<QString>("finding");

        // Only the TextID changes, so the case relies on the first added row being in the same
        // table as the shipped DisconnectMsg.
        QTest::newRow("repeats a shipped row")
            << Mutation([](QList<LanguageRow> &rows) { rows.first().textId = QStringLiteral("DisconnectMsg"); })
            << "repeats a TextID of its table";
        QTest::newRow("repeats an added row")
            << Mutation([](QList<LanguageRow> &rows) { rows.append(rows.first()); }) << "repeats a TextID of its table";
        QTest::newRow("unknown table") << Mutation([](QList<LanguageRow> &rows) {
            rows.first().table = QStringLiteral("Nowhere");
        }) << "unknown table";
        QTest::newRow("outside the structure")
            << Mutation([](QList<LanguageRow> &rows) { rows.first().structure = false; }) << "part of the structure";
        QTest::newRow("untranslated") << Mutation([](QList<LanguageRow> &rows) {
            // The cell is filled but equal to English, which must count as untranslated for an
            // added row too.
            rows.first().texts["German"] = rows.first().texts.value("English");
        }) << "column German: same as English";
        QTest::newRow("Japanese without its script") << Mutation([](QList<LanguageRow> &rows) {
            rows.first().texts["Japanese"] = QStringLiteral("Patient error");
        }) << "column Japanese: no Japanese script";
        QTest::newRow("empty cell") << Mutation([](QList<LanguageRow> &rows) {
            rows.first().texts["Arabic"] = std::nullopt;
        }) << "column Arabic: empty";
    }

    void brokenAdditionRefused()
    {
        QFETCH(Mutation, mutation);
        QFETCH(QString, finding);
        // Starts from the additions alone. The shipped rows go to checkAdditions unchanged, so a
        // finding can only stem from the mutation.
        QList<LanguageRow> rows = m_additions;
        mutation(rows);
        const QStringList findings = LanguageSourceCheck::checkAdditions(m_rows, rows, m_allow);
        QVERIFY2(!findings.filter(finding).isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
    }

    // The added rows reach the database and carry their English text in the structure, which
    // also lists them apart as the fallback of a database without them.
    void additionsWritten()
    {
        QTemporaryDir dir;
        QString error;
        const QString js = dir.filePath(QStringLiteral("HvLanguageStructure.js"));
        QVERIFY2(LanguageAssetWriter::writeStructure(m_rows, js, &error, m_additions), qPrintable(error));
        QFile file(js);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const LanguageRow &added = m_additions.first();
        const QString english = *added.texts.value(QStringLiteral("English"));
        // The text is searched for as it stands, so the first added row needs an English text that
        // requires no escaping in a JavaScript string. One hit is its entry in the structure, the
        // other its entry in the fallback list.
        QCOMPARE(text.count(QStringLiteral("\"%1\": \"%2\"").arg(added.textId, english)), 2);
        // A shipped row keeps an empty string in the structure, unlike the added row above.
        QVERIFY(text.contains(QStringLiteral("\"DisconnectMsg\": \"\"")));
        QVERIFY(text.contains(QStringLiteral("function fallbackTexts()")));

        const QString path = dir.filePath(QStringLiteral("Language.sqlite"));
        QVERIFY2(LanguageAssetWriter::writeDatabase(m_rows + m_additions, path, &error), qPrintable(error));
        {
            // The braces end the lives of the query and the connection before removeDatabase is
            // called. Qt warns that the connection is still in use if either outlives that call.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("added"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // SQL cannot bind a table name as a parameter, so both values are put into the
            // statement text.
            QVERIFY(q.exec(QStringLiteral("SELECT German FROM %1 WHERE TextID='%2'").arg(added.table, added.textId)));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), *added.texts.value(QStringLiteral("German")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("added"));
    }

    void malformedLineRefused()
    {
        QList<LanguageRow> rows;
        QString error;
        // The object has a table and an ID but no texts. The message must give the line, counted
        // from 1.
        QVERIFY(!LanguageSource::parse("{\"table\":\"Device\",\"id\":\"Add\"}\n", &rows, &error));
        QVERIFY(error.startsWith(QLatin1String("line 1")));
    }

    // The English texts the screens are described with, against the shipped rows: a title
    // changed or a typo come back shows here.
    void describedEnglishTexts()
    {
        // Each line holds a table, a TextID and the English text, parted by tabs. Empty lines and
        // lines starting with # are skipped.
        QFile file(QStringLiteral(ZV_QUOTED_ENGLISH));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList differ;
        int compared = 0;
        const QList<LanguageRow> all = m_rows + m_additions;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList fields = line.split(QLatin1Char('\t'));
            // A line with a missing or extra tab ends the test at once, as its fields could not be
            // matched to a row.
            QCOMPARE(fields.size(), 3);
            // Takes the first match, so for a TextID that occurs twice in a table only the first
            // row's text is compared.
            const auto found = std::find_if(all.cbegin(), all.cend(), [&](const LanguageRow &r) {
                return r.table == fields.at(0) && r.textId == fields.at(1);
            });
            if (found == all.cend()) {
                // Differences are gathered and not asserted one by one, so a single run lists them
                // all.
                differ << fields.at(0) + QLatin1Char('/') + fields.at(1) + QStringLiteral(": no row");
                continue;
            }
            const QString english = found->texts.value(QStringLiteral("English")).value_or(QString());
            if (english != fields.at(2))
                differ << QStringLiteral("%1/%2: \"%3\", described \"%4\"")
                              .arg(fields.at(0), fields.at(1), english, fields.at(2));
            ++compared;
        }
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QLatin1Char('\n'))));
        // Guards against a quotation file that is empty or mostly commented out: at least 101
        // lines must have found their row.
        QVERIFY(compared > 100);
    }

    void writtenDatabase()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Language.sqlite"));
        QString error;
        QVERIFY2(LanguageAssetWriter::writeDatabase(m_rows, path, &error), qPrintable(error));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            int total = 0;
            // Counting table by table finds a row written to the wrong table, which the total of
            // 549 alone would miss.
            for (const LanguageTable &t : LanguageVocabulary::tables()) {
                QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t.name))));
                QVERIFY(q.next());
                QCOMPARE(q.value(0).toInt(), t.rows);
                total += q.value(0).toInt();
            }
            QCOMPARE(total, 549);

            QVERIFY(q.exec(QStringLiteral("PRAGMA table_info(Screening)")));
            QStringList columns;
            while (q.next())
                columns << q.value(1).toString();
            QCOMPARE(columns, QStringList{QStringLiteral("TextID")} + LanguageVocabulary::columns());

            // This TextID has two rows in its table, so the writer must keep both and cannot treat
            // TextID as unique. The order is compared as well.
            QVERIFY(q.exec(QStringLiteral("SELECT English FROM DetailedResults WHERE TextID='PatientName'")));
            QStringList names;
            while (q.next())
                names << q.value(0).toString();
            QCOMPARE(names, (QStringList{QStringLiteral("PATIENT NAME"), QStringLiteral("Name:")}));

            // No value stays distinct from an empty text.
            QVERIFY(q.exec(QStringLiteral("SELECT Danish IS NULL, Spanish FROM Languages WHERE TextID='EN'")));
            QVERIFY(q.next());
            QVERIFY(q.value(0).toBool());
            QVERIFY(q.exec(
                QStringLiteral("SELECT Spanish IS NULL, Spanish FROM Login WHERE TextID='DataProtectionContent'")));
            QVERIFY(q.next());
            // The IS NULL column carries the proof here: the comparison below would also accept
            // NULL, since a null QString equals an empty one.
            QVERIFY(!q.value(0).toBool());
            QCOMPARE(q.value(1).toString(), QString());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }
};

QTEST_GUILESS_MAIN(TestLanguageSource)
#include "tst_languagesource.moc"
