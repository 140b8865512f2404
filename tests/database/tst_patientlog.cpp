/*
 * Checks the queries behind the patient log: the patients tab, the results tab, unassigned
 * results, serial numbers and the results of one study patient. One fixture file is built before
 * the first test and shared by the rest, which call no edits, so the expected rows fit together
 * across tests. Result rows are grouped into series by serial number, patient number and reset
 * index, and filters and searches then act on those groups. The statement builder, the date bounds
 * and the grouping are also tested on their own, without the database.
 */
#include "PatientFixture.h"
#include "PatientLogQueries.h"
#include "PatientLogSql.h"
#include "ResultGroups.h"

#include <QJsonObject>
#include <QtTest>

namespace {
// Reduces each record to "serial|patient|reset|date|study ID", so order and identity can be
// compared in one go. A key the record lacks becomes an empty text or 0, which is why patients tab
// records start with "|0|0|".
QStringList keysOf(const QJsonArray &records)
{
    QStringList out;
    for (const QJsonValue &v : records) {
        const QJsonObject o = v.toObject();
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(o.value("serialNumber").toString())
                   .arg(o.value("patientId").toInt())
                   .arg(o.value("resetIndex").toInt())
                   .arg(o.value("date").toString(), o.value("studyID").toString());
    }
    return out;
}
} // namespace

// Unlike a fixture made anew for each test, this one is shared, so a test that changed the data
// would affect those after it.
class TstPatientLog : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. If the build fails, Qt Test skips the tests instead of running
    // them on a half-built file.
    void initTestCase() { QVERIFY(m_fx.build()); }

    void statementsBindEveryValue()
    {
        // The quote and comment marks would alter the statement if the bound were pasted into its
        // text. The statement must hold placeholders only.
        const BoundStatement s = PatientLogSql::patientsTab("2024-01-01'--", "");
        QVERIFY(!s.statement.contains("2024"));
        QCOMPARE(s.statement.count('?'), 4);
        // Placeholders are filled by position, and each bound is used twice: from, from, to, to.
        // Changing the statement's order means changing the list too.
        QCOMPARE(s.values, (QVariantList{"2024-01-01'--", "2024-01-01'--", "", ""}));
        const BoundStatement r = PatientLogSql::resultRows("x' OR 1=1");
        QCOMPARE(r.statement.count('?'), r.values.size());
        QVERIFY(!r.statement.contains("OR 1=1"));
    }

    void dateForms_data()
    {
        // Stored dates are day/month/year with a time, bounds are year-month-day, and an empty
        // bound sets no limit. The two forms cannot be compared as plain text.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("inside");
        // The lower bound includes its own day.
        QTest::newRow("from on the day") << "01/02/2024 09:00"
                                         << "2024-02-01"
                                         << "" << true;
        QTest::newRow("before from") << "31/01/2024 23:59"
                                     << "2024-02-01"
                                     << "" << false;
        // The upper bound covers its whole day, down to 23:59:59, and the optional seconds must
        // not upset the parsing.
        QTest::newRow("to on the day with seconds") << "31/12/2024 23:59:59"
                                                    << ""
                                                    << "2024-12-31" << true;
        // As text "01/01/2025" sorts before "31/12/2024", so a comparison without reordering the
        // date would wrongly keep this row.
        QTest::newRow("after to, year end") << "01/01/2025 00:01"
                                            << ""
                                            << "2024-12-31" << false;
        // "-" stands for no date. It cannot satisfy a lower bound, but an upper bound alone does
        // not exclude it.
        QTest::newRow("dash and from") << "-"
                                       << "2000-01-01"
                                       << "" << false;
        QTest::newRow("dash and to only") << "-"
                                          << ""
                                          << "2030-01-01" << true;
        // With no bounds even text that is no date passes.
        QTest::newRow("no bounds") << "garbage"
                                   << ""
                                   << "" << true;
    }
    void dateForms()
    {
        QFETCH(QString, stored);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, inside);
        QCOMPARE(ResultGroups::withinBounds(stored, from, to), inside);
    }

    void groupingTakesChronologicalLatest()
    {
        // Rows 1 and 2 agree in patient 5, "S" and 1 and so form one group; row 3 belongs to
        // patient 6 and forms the second.
        QList<ResultGroups::Row> rows{{1, 5, "S", 1, "01/02/2024 09:00", "a", "c1"},
                                      {2, 5, "S", 1, "31/01/2024 10:00", "b", "c2"},
                                      {3, 6, "S", 1, "01/01/2023 10:00", "", ""}};
        QList<ResultGroup> g = ResultGroups::group(rows);
        QCOMPARE(g.size(), 2);
        // 1 February is later than 31 January, although row 2 has the higher ID and its text sorts
        // later. The date and study ID thus come from row 1, while maxId comes from row 2.
        QCOMPARE(g.at(0).latestDateTime, QString("01/02/2024 09:00"));
        QCOMPARE(g.at(0).studyId, QString("a"));
        QCOMPARE(g.at(0).maxId, 2);
        ResultGroups::sortNewestFirst(g);
        // Newest does not mean the latest date: patient 6 has a result from 2023, but its row ID 3
        // is above the other group's maxId of 2, so it comes first.
        QCOMPARE(g.at(0).patientId, 6);

        // A result not tied yet (just copied) leaves the series' patient; the latest tie holds.
        const QList<ResultGroup> tied = ResultGroups::group({{1, 5, "S", 1, "01/02/2024 09:00", "a", ""},
                                                             {2, 5, "S", 1, "03/02/2024 09:00", "", ""},
                                                             {3, 7, "S", 1, "01/02/2024 09:00", "", ""},
                                                             {4, 7, "S", 1, "31/01/2024 09:00", "b", ""},
                                                             {5, 7, "S", 1, "30/01/2024 09:00", "c", ""}});
        QCOMPARE(tied.size(), 2);
        // Date and study ID may come from different rows: the date is from row 2, which has no
        // study ID, and "a" is from row 1.
        QCOMPARE(tied.at(0).latestDateTime, QString("03/02/2024 09:00"));
        QCOMPARE(tied.at(0).studyId, QString("a"));
        // Row 3 is the latest but has no study ID, so the tie is taken from row 4 of 31 January.
        // Row 5 has a higher ID but an earlier date and does not count.
        QCOMPARE(tied.at(1).studyId, QString("b"));
        QCOMPARE(ResultGroups::datePart("01/02/2024 09:00"), QString("01/02/2024"));
        // A value without a time part is returned as it is.
        QCOMPARE(ResultGroups::datePart("-"), QString("-"));
    }

    void patientsTab()
    {
        const QJsonArray all = PatientLogQueries::getFilteredRecords(m_fx.base(), true, "", "", 0, "", "", "");
        // The patient without any result shows "-" as date and still has a row.
        QCOMPARE(keysOf(all), (QStringList{"|0|0|-|00003", "|0|0|15/03/2025|00002", "|0|0|10/06/2025|00001"}));
        QCOMPARE(all.at(2).toObject().value("patientName").toString(), QString("John Smith"));
        // Pins the number of keys in a record; adding or dropping one has to be matched here.
        QCOMPARE(all.at(2).toObject().keys().size(), 7);
        // The name search ignores case and works on the readable name.
        QCOMPARE(PatientLogQueries::getFilteredRecords(m_fx.base(), true, "JOHN", "", 0, "", "", "").size(), 1);
        // "-" is dropped by a lower bound, kept by an upper bound alone
        QCOMPARE(PatientLogQueries::getFilteredRecords(m_fx.base(), true, "", "", 0, "", "2025-04-01", "").size(), 1);
        // Up to 1 April keeps 15/03/2025 and the "-" row, which makes two; from 1 April leaves
        // just 10/06/2025.
        QCOMPARE(PatientLogQueries::getFilteredRecords(m_fx.base(), true, "", "", 0, "", "", "2025-04-01").size(), 2);
    }

    void resultsTabOrderFiltersAndConnection()
    {
        // Reset index 5 belongs to none of the groups, yet the groups of ZV100001 must still be
        // marked as connected.
        const QJsonArray all = PatientLogQueries::getFilteredRecords(m_fx.base(), false, "", "ZV100001", 5, "", "", "");
        // The order does not follow the dates: 10/06/2025 stands before 01/12/2025. Patient number
        // 1 appears under both serials and stays two groups, as the serial is part of the group's
        // identity.
        QCOMPARE(keysOf(all), (QStringList{"N0000002|3|1|10/06/2025|00001", "N0000002|1|1|01/12/2025|",
                                           "ZV100001|7|2|15/03/2025|00002", "ZV100001|2|1|01/01/2025|",
                                           "ZV100001|1|1|01/02/2024|00001"}));
        // every group of the connected serial, whatever its reset index
        for (const QJsonValue &v : all)
            QCOMPARE(v.toObject().value("isConnected").toBool(),
                     v.toObject().value("serialNumber").toString() == "ZV100001");
        // This group is tied to 00001, whose name is known, but the results tab gives "-" in place
        // of the name.
        QCOMPARE(all.first().toObject().value("patientName").toString(), QString("-"));
        // An empty connected serial means that no device is connected, so no group may be marked.
        for (const QJsonValue &v : PatientLogQueries::getFilteredRecords(m_fx.base(), false, "", "", 0, "", "", ""))
            QVERIFY(!v.toObject().value("isConnected").toBool());

        QCOMPARE(PatientLogQueries::getFilteredRecords(m_fx.base(), false, "", "", 0, "N0000002", "", "").size(), 2);
        // Both bounds apply together, and the group dated 01/02/2024 lies exactly on the lower
        // one.
        QCOMPARE(keysOf(PatientLogQueries::getFilteredRecords(m_fx.base(), false, "", "", 0, "", "2024-02-01",
                                                              "2024-12-31")),
                 (QStringList{"ZV100001|1|1|01/02/2024|00001"}));
    }

    // The app's variant rows are the JSON rows, key for key, on both tabs and under every filter.
    void variantRowsMatchJson_data()
    {
        // The columns follow the order of the query's parameters; the reset index is fixed at 0 in
        // the test itself.
        QTest::addColumn<bool>("patientsTab");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("connected");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("patients") << true << ""
                                  << ""
                                  << ""
                                  << ""
                                  << "";
        QTest::newRow("patients, search and dates") << true << "john"
                                                    << ""
                                                    << ""
                                                    << "2025-01-01"
                                                    << "2025-12-31";
        QTest::newRow("results, connected") << false << ""
                                            << "ZV100001"
                                            << ""
                                            << ""
                                            << "";
        QTest::newRow("results, serial and dates") << false << ""
                                                   << ""
                                                   << "N0000002"
                                                   << "2024-02-01"
                                                   << "2025-12-31";
        QTest::newRow("results, search") << false << "00001"
                                         << ""
                                         << ""
                                         << ""
                                         << "";
    }
    void variantRowsMatchJson()
    {
        QFETCH(bool, patientsTab);
        QFETCH(QString, search);
        QFETCH(QString, connected);
        QFETCH(QString, serial);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const QJsonArray json =
            PatientLogQueries::getFilteredRecords(m_fx.base(), patientsTab, search, connected, 0, serial, from, to);
        const QVariantList rows =
            PatientLogQueries::getFilteredRecordRows(m_fx.base(), patientsTab, search, connected, 0, serial, from, to);
        // Two empty results would be equal and prove nothing, and first() below needs a record.
        // Each data row must therefore match something in the fixture.
        QVERIFY(!json.isEmpty());
        QCOMPARE(QJsonArray::fromVariantList(rows), json);
        // Both kinds of map return their keys sorted, so this compares the set of keys and demands
        // the same set in every row.
        for (const QVariant &row : rows)
            QCOMPARE(row.toMap().keys(), json.first().toObject().keys());
    }

    void resultsTabSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("count");
        QTest::newRow("custom id") << "cust-77" << 1;
        QTest::newRow("date-time text of the latest row") << "08:31" << 1;
        // A group is searched by the time of its latest row only, so 08:30 of an earlier row finds
        // nothing while 08:31 does.
        QTest::newRow("date-time text of an earlier row") << "08:30" << 0;
        // Case is ignored, and a part of the serial is enough to find both groups of N0000002.
        QTest::newRow("serial") << "n00000" << 2;
        // Names are not searched on this tab, in line with the "-" it gives for them.
        QTest::newRow("patient name never") << "john" << 0;
        // The text is looked for as it stands. If it took effect as a condition, every group would
        // match instead of none.
        QTest::newRow("quote is data") << "' OR '1'='1" << 0;
        // The Device ID column as shown (four digits) and in part.
        QTest::newRow("device id as shown") << "0007" << 1;
        // The number is padded to four digits before the search: 3 becomes "0003", which contains
        // "003".
        QTest::newRow("device id in part") << "003" << 1;
    }
    void resultsTabSearch()
    {
        QFETCH(QString, search);
        QFETCH(int, count);
        QCOMPARE(PatientLogQueries::getFilteredRecords(m_fx.base(), false, search, "", 0, "", "", "").size(), count);
    }

    void resultsTabSearchesStudyId()
    {
        // The study ID is searched and the serial filter applies on top. ZV100001 also has a group
        // of 00001, which the filter removes, and the other group of N0000002 has no study ID.
        QCOMPARE(keysOf(PatientLogQueries::getFilteredRecords(m_fx.base(), false, "00001", "", 0, "N0000002", "", "")),
                 (QStringList{"N0000002|3|1|10/06/2025|00001"}));
    }

    void unassigned_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        // These two groups have no study ID, which the empty last part shows.
        const QStringList both{"N0000002|1|1|01/12/2025|", "ZV100001|2|1|01/01/2025|"};
        QTest::newRow("all") << "" << both;
        // The two match for different reasons: "0002" is part of the serial N0000002, and it is
        // also the padded form of patient number 2 of ZV100001.
        QTest::newRow("padded number") << "0002" << QStringList{"N0000002|1|1|01/12/2025|", "ZV100001|2|1|01/01/2025|"};
        QTest::newRow("bare number") << "2" << both;
        QTest::newRow("date") << "01/01/2025" << QStringList{"ZV100001|2|1|01/01/2025|"};
        // Number 7 exists, but its group is tied to 00002, so the search must not bring it back.
        QTest::newRow("assigned never") << "0007" << QStringList{};
    }
    void unassigned()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        QCOMPARE(keysOf(PatientLogQueries::getUnassignedFilteredRecords(m_fx.base(), search)), expected);
    }

    void serialNumbers()
    {
        QCOMPARE(PatientLogQueries::getDistinctSerialNumbers(m_fx.base(), "", ""),
                 (QStringList{"N0000002", "ZV100001"}));
        // Both serials have a result in the first half of 2025: 10/06/2025 for N0000002 and
        // 15/03/2025 for ZV100001.
        QCOMPARE(PatientLogQueries::getDistinctSerialNumbers(m_fx.base(), "2025-01-01", "2025-06-30"),
                 (QStringList{"N0000002", "ZV100001"}));
        // Only ZV100001 has a result dated 2024, so a serial without results inside the bounds is
        // left out.
        QCOMPARE(PatientLogQueries::getDistinctSerialNumbers(m_fx.base(), "", "2024-12-31"), (QStringList{"ZV100001"}));
    }

    void infoRowsOfStudyPatient()
    {
        // One study patient can have results under several serials and patient numbers. They come
        // oldest first, so the 2024 group of ZV100001 precedes the 2025 group of N0000002.
        const QVariantList groups = PatientLogQueries::getInfoRowsByStudyId(m_fx.base(), "00001");
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).toMap().value("serialNumber").toString(), QString("ZV100001")); // 2024 first
        QCOMPARE(groups.at(1).toMap().value("patientId").toInt(), 3);
        QVERIFY(PatientLogQueries::getInfoRowsByStudyId(m_fx.base(), "-").isEmpty());
        // Unassigned results have an empty study ID too. An empty request must not match them.
        QVERIFY(PatientLogQueries::getInfoRowsByStudyId(m_fx.base(), "").isEmpty());
        // 00003 is a known patient without results, which also gives an empty list.
        QVERIFY(PatientLogQueries::getInfoRowsByStudyId(m_fx.base(), "00003").isEmpty());
    }

    void unopenableDatabase()
    {
        // SQLite creates a missing file but not a missing folder, so a path below a folder that
        // does not exist cannot be opened. The queries must then return empty lists.
        const QString missing = m_fx.root() + "/nowhere/patients";
        QVERIFY(PatientLogQueries::getFilteredRecords(missing, true, "", "", 0, "", "", "").isEmpty());
        QVERIFY(PatientLogQueries::getUnassignedFilteredRecords(missing, "").isEmpty());
        QVERIFY(PatientLogQueries::getDistinctSerialNumbers(missing, "", "").isEmpty());
    }

private:
    // Held by value, so it lasts as long as the test object and stays available to every test
    // after initTestCase has built it.
    PatientFixture m_fx;
};

// These tests need no window system either.
QTEST_GUILESS_MAIN(TstPatientLog)
#include "tst_patientlog.moc"
