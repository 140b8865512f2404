// The records page's list model over a generated log: the same rows in the same order as the
// log query for every filter, pages taken as the view scrolls, ticks and screening outcomes kept
// by key across reloads, a newer search superseding an older one.
#include "DbConnection.h"
#include "PatientLogQueries.h"
#include "ResultGenerator.h"
#include "patients/PatientLogModel.h"

#include <QSqlError>
#include <QSqlQuery>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

// Bare sender for watchScreeningRun: it has no logic, so a test emits the reports itself and picks
// their row, order and run id.
class Runner : public QObject
{
    Q_OBJECT
signals:
    // The index counts rows of the list as it stood when screeningRows was taken, not rows of the
    // list now. The run id is held against the one given to watchScreeningRun, and a report with
    // another id changes nothing.
    void resultReady(int index, bool passed, int runId);
    // Third result of a row beside passed and failed: it was looked at, and there was nothing to
    // judge.
    void noOutcome(int index, int runId);
};

// Each test builds its own model over the log in m_dir, which is generated once in initTestCase.
// The tests must therefore leave that log as it is: the counts from kSeries and the comparisons
// between lists rest on it. A test that writes to a log generates one of its own.
class TstPatientLogModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // 260 results: 130 series, 65 patients.
    static constexpr int kSeries = 130;

    // A list in memory is scanned at once, one to read runs on the worker.
    static bool waitFinished(PatientLogModel &m)
    {
        // Must come before the spy: a query that has already ended sends no further queryFinished,
        // and the wait would run its full ten seconds and report a failure.
        if (!m.loading())
            return true;
        // The wait spins the event loop, which lets the worker's result reach the model. It
        // returns false on timeout, so callers wrap the call in QVERIFY.
        QSignalSpy done(&m, &PatientLogModel::queryFinished);
        return done.wait(10000);
    }

    static void fetchAll(PatientLogModel &m)
    {
        // Ends only because canFetchMore turns false once the rows are all in; a model that kept
        // answering true without adding rows would hang the test here.
        while (m.canFetchMore(QModelIndex()))
            m.fetchMore(QModelIndex());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The argument counts results, not series. Two results make one series, so 260 results
        // give the kSeries = 130 rows that the results tab lists.
        QVERIFY(ResultGenerator::generate(m_dir.path(), 2 * kSeries));
    }

    void sameRowsAsTheLogQuery_data()
    {
        // The columns are the arguments of one query. An empty string leaves that filter unset, so
        // the first row of each tab lists everything.
        QTest::addColumn<bool>("patientsTab");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("results, all") << false << ""
                                      << ""
                                      << ""
                                      << "";
        QTest::newRow("results, search study ID") << false << "0001"
                                                  << ""
                                                  << ""
                                                  << "";
        QTest::newRow("results, search any case") << false << "zv1"
                                                  << ""
                                                  << ""
                                                  << "";
        QTest::newRow("results, serial") << false << ""
                                         << "N0000002"
                                         << ""
                                         << "";
        QTest::newRow("results, date bounds") << false << ""
                                              << ""
                                              << "2021-03-01"
                                              << "2023-06-30";
        QTest::newRow("results, all bounds") << false << "2"
                                             << "ZV100001"
                                             << "2022-01-01"
                                             << "";
        QTest::newRow("results, search date-time") << false << "/2021 0"
                                                   << ""
                                                   << ""
                                                   << "";
        QTest::newRow("results, search mixed case") << false << "Zv1000"
                                                    << ""
                                                    << ""
                                                    << "";
        QTest::newRow("results, nothing") << false << "no such text"
                                          << ""
                                          << ""
                                          << "";
        QTest::newRow("patients, all") << true << ""
                                       << ""
                                       << ""
                                       << "";
        QTest::newRow("patients, search name") << true << "NAME 1"
                                               << ""
                                               << ""
                                               << "";
        // The serial number belongs to the results tab alone: the expected rows are queried
        // without it, while the model is still given it and has to drop it by itself.
        QTest::newRow("patients, serial ignored") << true << ""
                                                  << "N0000002"
                                                  << ""
                                                  << "";
    }

    void sameRowsAsTheLogQuery()
    {
        QFETCH(bool, patientsTab);
        QFETCH(QString, search);
        QFETCH(QString, serial);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The log query is the reference. Mind the order of arguments: here the connected device's
        // serial comes fourth and the serial filter after the 0, while the model's query takes the
        // filter third and the connected device last. Both get the same device, so isConnected can
        // be compared too.
        const QVariantList expected =
            PatientLogQueries::getFilteredRecordRows(m_dir.path(), patientsTab, search, QStringLiteral("ZV100001"), 0,
                                                     patientsTab ? QString() : serial, from, to);
        PatientLogModel m;
        m.setBasePath(m_dir.path());
        m.query(patientsTab, search, serial, from, to, QStringLiteral("ZV100001"));
        QVERIFY(waitFinished(m));
        QCOMPARE(m.total(), expected.size());
        // Every match is a row once the query ended: the view fetches nothing more.
        QCOMPARE(m.count(), expected.size());
        QVERIFY(!m.canFetchMore(QModelIndex()));
        // Rows are compared by position, so the same matches in another order fail as well.
        for (int i = 0; i < expected.size(); ++i) {
            const QVariantMap want = expected.at(i).toMap();
            const QVariantMap got = m.get(i);
            for (const char *field :
                 {"patientId", "patientName", "date", "resetIndex", "serialNumber", "studyID", "isConnected"})
                QCOMPARE(got.value(QLatin1String(field)), want.value(QLatin1String(field)));
        }
    }

    void pagesAndTicksByKey()
    {
        PatientLogModel m;
        m.setBasePath(m_dir.path());
        // Set up before the query, so that a first page delivered inside the call itself would be
        // counted too.
        QSignalSpy first(&m, &PatientLogModel::firstRowsReady);
        m.query(false, QString(), QString(), QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        // One query announces its first rows once, however many rows join afterwards.
        QCOMPARE(first.size(), 1);
        QCOMPARE(m.rowCount(), kSeries);
        QVERIFY(!m.canFetchMore(QModelIndex()));

        // A tick follows its series into another list and back.
        const QString key = m.keyAt(3);
        // Filtering by this row's own device keeps the series in the next list but moves it to
        // another row.
        const QString serial = m.get(3).value(QStringLiteral("serialNumber")).toString();
        m.setChecked(3, true);
        // Ticking a ticked row again must not count twice; checkedCount stays at 1.
        m.setChecked(3, true);
        QCOMPARE(m.checkedCount(), 1);
        m.query(false, QString(), serial, QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        // Looks the series up by key in the new list; -1 means it isn't there.
        int row = -1;
        for (int i = 0; i < m.count(); ++i)
            row = m.keyAt(i) == key ? i : row;
        // The row has to differ from 3, otherwise a tick kept by row number instead of by key
        // would pass the checks below.
        QVERIFY(row >= 0 && row != 3);
        QCOMPARE(m.data(m.index(row), PatientLogModel::CheckedRole).toBool(), true);
        QCOMPARE(m.checkedRows().size(), 1);
        QCOMPARE(m.checkedRows().first().toMap().value(QStringLiteral("key")).toString(), key);
        // Drops the ticks themselves, so the row reads unticked at once without a new query.
        m.clearChecks();
        QCOMPARE(m.checkedCount(), 0);
        QCOMPARE(m.data(m.index(row), PatientLogModel::CheckedRole).toBool(), false);
    }

    // The page's selection: a Shift range ticks the rows between the anchor and the click that
    // are neither ticked nor hidden, in either direction, and the click becomes the anchor; a
    // range past the list changes nothing; check-all ticks every row not hidden; rows the pass
    // filter hides lose their ticks.
    void selectionCalls()
    {
        PatientLogModel m;
        m.setBasePath(m_dir.path());
        m.query(false, QString(), QString(), QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        // The other rows have no outcome yet and count as not passed, so they stay visible under
        // "fail". Only row 4 has passed, which leaves 129 of 130 rows visible.
        m.setScreeningOutcome(m.keyAt(4), true);
        m.setPassFilter(QStringLiteral("fail")); // hides row 4 alone
        QCOMPARE(m.visibleCount(), m.count() - 1);

        struct Case
        {
            // The range given to checkRange, its expected return value (rows newly ticked, or -1
            // for a refused range), then the ticked rows and the anchor expected afterwards.
            int from, to, marked;
            QVariantList ticked;
            int anchor;
        };
        // One beyond the last valid row: 130 for rows 0 to 129.
        const int past = m.count();
        // Each case starts with rows 2 and 5 ticked. From 1 to 6 the call adds 1, 3 and 6, skips 2
        // and 5 as ticked and 4 as hidden, and so returns 3. Reversed, it ticks the same rows but
        // leaves the anchor at 1. A range with an end at 130 or -1 is refused whole: the valid
        // part isn't ticked, and the anchor stays at 5 from the last toggle.
        for (const Case &c : {Case{1, 6, 3, {1, 2, 3, 5, 6}, 6}, Case{6, 1, 3, {1, 2, 3, 5, 6}, 1},
                              Case{2, past, -1, {2, 5}, 5}, Case{-1, 3, -1, {2, 5}, 5}}) {
            m.clearChecks();
            // Clearing the ticks forgets the anchor too, so no case starts from the one before it.
            QCOMPARE(m.anchorRow(), -1);
            // toggleChecked returns the row's new state: true here, false when it unticks row 5
            // after the loop.
            QVERIFY(m.toggleChecked(2));
            QVERIFY(m.toggleChecked(5));
            QCOMPARE(m.checkRange(c.from, c.to), c.marked);
            QCOMPARE(m.checkedIndexes(), c.ticked);
            QCOMPARE(m.checkedCount(), int(c.ticked.size()));
            QCOMPARE(m.anchorRow(), c.anchor);
        }
        // Unticking a row makes it the anchor too.
        QVERIFY(!m.toggleChecked(5));
        QCOMPARE(m.anchorRow(), 5);
        // The last case was refused and left 2 and 5 ticked, so unticking 5 leaves only 2.
        QCOMPARE(m.checkedIndexes(), QVariantList{2});

        m.clearChecks();
        // Returns the number of rows it ticked, which is every row but the hidden row 4.
        QCOMPARE(m.checkAllVisible(), kSeries - 1);
        // Filtered rows stay in the model and are only flagged by HiddenRole, so count() and the
        // row numbers don't change with the pass filter.
        QCOMPARE(m.count(), kSeries);
        QCOMPARE(m.checkedCount(), kSeries - 1);
        QCOMPARE(m.data(m.index(4), PatientLogModel::CheckedRole).toBool(), false);
        // setChecked takes a hidden row as well, unlike the range and check-all calls. That makes
        // 130 ticks, and uncheckHidden then removes exactly this one.
        m.setChecked(4, true);
        QCOMPARE(m.uncheckHidden(), 1);
        QCOMPARE(m.checkedCount(), kSeries - 1);
        m.setPassFilter(QStringLiteral("all"));
        QCOMPARE(m.visibleCount(), kSeries);
        // Nothing is hidden under "all", so there is no tick to drop.
        QCOMPARE(m.uncheckHidden(), 0);
    }

    void newerSearchSupersedes()
    {
        PatientLogModel m;
        m.setBasePath(m_dir.path());
        m.setSearchDelay(20);
        m.query(false, QString(), QString(), QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        // Created after the first list is complete, so it counts only what the searches below
        // bring.
        QSignalSpy first(&m, &PatientLogModel::firstRowsReady);
        // The three calls follow each other without a return to the event loop, so the first two
        // are replaced before they can deliver rows: one firstRowsReady arrives, for "00012".
        m.setSearch(QStringLiteral("0"));
        m.setSearch(QStringLiteral("00"));
        m.setSearch(QStringLiteral("00012"));
        // The model has to count as loading from the moment the search is set. Otherwise
        // waitFinished would return at once and the checks would see the old list.
        QVERIFY(m.loading());
        QVERIFY(waitFinished(m));
        QCOMPARE(first.size(), 1);
        QCOMPARE(m.total(), PatientLogQueries::getFilteredRecordRows(m_dir.path(), false, QStringLiteral("00012"),
                                                                     QString(), 0, QString(), QString(), QString())
                                .size());
        // Keeps the comparison above from passing on two empty lists.
        QVERIFY(m.total() > 0);
        QVERIFY(!m.loading());
    }

    void screeningOutcomesByKey()
    {
        PatientLogModel m;
        m.setBasePath(m_dir.path());
        m.query(false, QString(), QString(), QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        // The run's input, one entry per listed series in list order. It is a snapshot: the checks
        // further down compare it again after the model has moved on to another list.
        const ScreeningRecords rows = m.screeningRows();
        QCOMPARE(rows.size(), kSeries);
        // The run's thread reads the rows as this one does, the list's in its order.
        QVariantList readThere;
        // The lambda writes to readThere by reference, so the result may be read only after wait()
        // has returned.
        std::unique_ptr<QThread> run(QThread::create([&] { readThere = rows.toList(); }));
        run->start();
        QVERIFY(run->wait(10000));
        const QVariantList input = rows.toList();
        QCOMPARE(readThere, input);
        for (int row : {0, 1, m.count() - 1}) {
            const QVariantMap shown = m.get(row);
            // Whole maps are compared, so an entry with any field beyond these four fails as well.
            QCOMPARE(input.at(row).toMap(), (QVariantMap{{"patientId", shown.value("patientId")},
                                                         {"resetIndex", shown.value("resetIndex")},
                                                         {"serialNumber", shown.value("serialNumber")},
                                                         {"studyID", shown.value("studyID")}}));
        }
        // One past the last entry gives an empty map instead of failing.
        QVERIFY(rows.at(kSeries).isEmpty());
        Runner runner;
        // From here on only reports with run id 7 count; the one with id 6 below must leave row 1
        // without a pass.
        m.watchScreeningRun(&runner, 7);
        emit runner.resultReady(0, true, 7);
        emit runner.resultReady(1, true, 6);           // an older run's report
        emit runner.resultReady(kSeries - 1, true, 7); // a row not fetched yet
        // Lets the model deliver the change signals it holds back.
        QCoreApplication::processEvents();
        QCOMPARE(m.data(m.index(0), PatientLogModel::ScreeningPassedRole).toBool(), true);
        QCOMPARE(m.data(m.index(1), PatientLogModel::ScreeningPassedRole).toBool(), false);
        m.setPassFilter(QStringLiteral("pass"));
        QCOMPARE(m.data(m.index(0), PatientLogModel::HiddenRole).toBool(), false);
        // Row 1 has no accepted report and counts as not passed, so "pass" hides it.
        QCOMPARE(m.data(m.index(1), PatientLogModel::HiddenRole).toBool(), true);
        m.setPassFilter(QStringLiteral("fail"));
        QCOMPARE(m.data(m.index(0), PatientLogModel::HiddenRole).toBool(), true);

        // The outcome stays with its series when the list changes around it.
        const QString lastKey = input.last().toMap().value(QStringLiteral("serialNumber")).toString();
        // Despite its name, lastKey holds a serial number; it is passed as the device filter,
        // which moves the last series to another row.
        m.query(false, QString(), lastKey, QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        fetchAll(m);
        QCOMPARE(rows.toList(), input); // the run's rows stay those it was given
        // Builds the key from patient, serial number and reset index. The other entry fields stay
        // empty, as the key of a listed row doesn't depend on them.
        const QString key =
            PatientLogIndex::key(PatientLogEntry{QString(), QString(), lastKey, QString(), QString(),
                                                 input.last().toMap().value(QStringLiteral("patientId")).toInt(),
                                                 input.last().toMap().value(QStringLiteral("resetIndex")).toInt()},
                                 false);
        int row = -1;
        for (int i = 0; i < m.count(); ++i)
            row = m.keyAt(i) == key ? i : row;
        QVERIFY(row >= 0);
        // The pass was reported for run index 129 of the full list and is now found by key in the
        // shorter one.
        QCOMPARE(m.data(m.index(row), PatientLogModel::ScreeningPassedRole).toBool(), true);
    }

    // A run's reports stay with their rows when arrivals push them down, an outcome set by key
    // after a report wins over it and a later report over that; a burst names only its rows.
    void runOutcomesFollowTheirRows()
    {
        PatientLogModel m;
        m.setBasePath(m_dir.path());
        m.query(false, QString(), QString(), QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        // Called for its effect: it fixes which series each index of the following run stands for.
        // The returned rows aren't needed here.
        m.screeningRows();
        Runner runner;
        m.watchScreeningRun(&runner, 3);
        // Connected after the list is in, so only changes caused by outcomes are counted.
        QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
        emit runner.resultReady(2, true, 3);
        emit runner.resultReady(4, true, 3);
        QCoreApplication::processEvents();
        // The two reports are gathered into one signal that spans rows 2 to 4. Row 3 lies in the
        // span though nothing was reported for it.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 4);
        const QString second = m.keyAt(2), fourth = m.keyAt(4);

        // The new series takes row 0 and pushes each listed row down by one, so the series at row
        // 2 is now at row 3.
        QCOMPARE(m.prependArrivals({QVariantMap{{"patientId", 903}, {"serialNumber", "ZV8"}, {"resetIndex", 1}}}), 1);
        QCOMPARE(m.keyAt(3), second);
        QCOMPARE(m.data(m.index(3), PatientLogModel::ScreeningPassedRole).toBool(), true);
        // This series stood at row 1 before and has no report. An outcome kept by row number would
        // show up here.
        QCOMPARE(m.data(m.index(2), PatientLogModel::ScreeningPassedRole).toBool(), false);
        QCOMPARE(m.data(m.index(0), PatientLogModel::ScreeningPassedRole).toBool(), false);
        changed.clear();
        emit runner.resultReady(6, true, 3); // the run's index 6 is row 7 now
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1);
        // The span starts at the row where the series stands now, and the earlier rows aren't
        // announced again.
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 7);
        QCOMPARE(m.data(m.index(7), PatientLogModel::ScreeningPassedRole).toBool(), true);

        m.setScreeningOutcome(second, false);
        QCOMPARE(m.data(m.index(3), PatientLogModel::ScreeningPassedRole).toBool(), false);
        emit runner.resultReady(2, true, 3);
        // Read without processing events: the outcome is stored as soon as the report comes in,
        // and only the change signal waits.
        QCOMPARE(m.data(m.index(3), PatientLogModel::ScreeningPassedRole).toBool(), true);

        // A new list: the outcomes are found by key.
        m.query(false, QString(), QString(), QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        int passed = 0;
        for (int row = 0; row < m.count(); ++row) {
            const bool p = m.data(m.index(row), PatientLogModel::ScreeningPassedRole).toBool();
            passed += p;
            if (m.keyAt(row) == second || m.keyAt(row) == fourth)
                QVERIFY2(p, qPrintable(m.keyAt(row)));
        }
        // The series reported at run indexes 2, 4 and 6. The one at 2 was set to failed in
        // between, but the later report made it a pass again.
        QCOMPARE(passed, 3);
        m.clearScreeningOutcomes();
        emit runner.resultReady(2, false, 3); // the run's rows are gone: by key, every row told
        QCoreApplication::processEvents();
        QCOMPARE(m.data(m.index(2), PatientLogModel::ScreeningPassedRole).toBool(), false);
    }

    // The first page comes before the scan ends; the other matches join it as rows at once, and
    // series that arrived in between keep their place before them. The log is being read until
    // the first page is in, and not again while the rows stand.
    void wholeListOnceScanned()
    {
        PatientLogModel m;
        m.setBasePath(m_dir.path());
        QStringList keys;
        {
            // A separate model gives the reference order. It lives in its own block and is gone
            // before the list under test is loaded.
            PatientLogModel plain;
            plain.setBasePath(m_dir.path());
            plain.query(false, QString(), QString(), QString(), QString(), QString());
            QVERIFY(waitFinished(plain));
            for (int row = 0; row < plain.count(); ++row)
                keys << plain.keyAt(row);
            // The index read stays: another filter reads nothing.
            QSignalSpy reading(&plain, &PatientLogModel::readingChanged);
            plain.query(false, QStringLiteral("0001"), QString(), QString(), QString(), QString());
            QVERIFY(waitFinished(plain));
            QCOMPARE(reading.size(), 0);
        }
        QCOMPARE(keys.size(), kSeries);

        // Two insertions are expected at the end, the arrival and the rest of the scan, so the
        // first page itself comes without rowsInserted.
        QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
        // Both flags start as true, so the checks below also fail if firstRowsReady never comes.
        bool readingAtFirstRows = true;
        bool completeAtFirstRows = true;
        // Runs inside the signal, while the scan is still going, so the arrival is put on top
        // before the remaining matches have joined.
        connect(&m, &PatientLogModel::firstRowsReady, this, [&] {
            readingAtFirstRows = m.reading();
            completeAtFirstRows = !m.loading();
            QCOMPARE(m.count(), PatientLogModel::kPage);
            m.prependArrivals({QVariantMap{{"patientId", 901}, {"serialNumber", "ZV7"}, {"resetIndex", 1}}});
        });
        m.query(false, QString(), QString(), QString(), QString(), QString());
        // The index is kept per model: this one has to read the log itself, although the other
        // model has just read it.
        QVERIFY(m.reading());
        QVERIFY(waitFinished(m));
        QVERIFY(!readingAtFirstRows);
        QVERIFY(!completeAtFirstRows);
        QCOMPARE(m.count(), kSeries + 1);
        QCOMPARE(m.total(), kSeries + 1);
        QVERIFY(!m.canFetchMore(QModelIndex()));
        QCOMPARE(m.keyAt(0), QStringLiteral("901|ZV7|1"));
        // The arrival holds row 0, so each scanned series stands one row below its place in the
        // reference.
        for (int row = 0; row < kSeries; ++row)
            QCOMPARE(m.keyAt(row + 1), keys.at(row));
        // The arrival, then the rest of the scan in one insertion.
        QCOMPARE(inserted.size(), 2);
        // Row 0 is the arrival and rows 1 to kPage are the first page, so the rest begins at kPage
        // + 1 and ends at 130. Inserting at the old row count without the arrival would be off by
        // one.
        QCOMPARE(inserted.at(1).at(1).toInt(), PatientLogModel::kPage + 1);
        QCOMPARE(inserted.at(1).at(2).toInt(), kSeries);
    }

    // The ticked rows are found wherever they stand, a serial number with a bar in it too.
    void tickedRowsAnywhere()
    {
        PatientLogModel m;
        m.setBasePath(m_dir.path());
        m.query(false, QString(), QString(), QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        // The key becomes "7|A|B|2": cut at its bars it has four parts instead of three, so ticked
        // rows can't be found by splitting the key that way.
        QCOMPARE(m.prependArrivals({QVariantMap{{"patientId", 7}, {"serialNumber", "A|B"}, {"resetIndex", 2}}}), 1);
        const int last = m.count() - 1;
        // Ticked last row first, yet the indexes and rows come back in list order.
        m.setChecked(last, true);
        m.setChecked(0, true);
        QCOMPARE(m.checkedIndexes(), (QVariantList{0, last}));
        const QVariantList rows = m.checkedRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toMap().value(QStringLiteral("key")).toString(), QStringLiteral("7|A|B|2"));
        QCOMPARE(rows.at(1).toMap().value(QStringLiteral("key")).toString(), m.keyAt(last));
    }

    // A patient without any result has no outcome: neither passed nor failed, and shown only
    // under "all"; it keeps that when the run's rows go by key.
    void rowsWithoutAnOutcome()
    {
        PatientLogModel m;
        m.setBasePath(m_dir.path());
        m.query(true, QString(), QString(), QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        QVERIFY(m.count() >= 3);
        // Fixes the rows that the run's indexes refer to, as the reports below need.
        m.screeningRows();
        Runner runner;
        m.watchScreeningRun(&runner, 5);
        emit runner.resultReady(0, true, 5);
        emit runner.resultReady(1, false, 5);
        // Row 2 gets the explicit "no outcome", while row 3 gets no accepted report at all. The
        // two must stay distinct: only row 2 loses ScreeningOutcomeRole.
        emit runner.noOutcome(2, 5);
        emit runner.noOutcome(3, 4); // an older run's report
        const auto role = [&m](int row, int r) {
            return m.data(m.index(row), r).toBool();
        };
        QCOMPARE(role(2, PatientLogModel::ScreeningPassedRole), false);
        QCOMPARE(role(2, PatientLogModel::ScreeningOutcomeRole), false);
        QCOMPARE(role(0, PatientLogModel::ScreeningOutcomeRole), true);
        QCOMPARE(role(1, PatientLogModel::ScreeningOutcomeRole), true);
        QCOMPARE(role(3, PatientLogModel::ScreeningOutcomeRole), true); // not screened yet: counts as not passed
        QCOMPARE(m.get(2).value(QStringLiteral("screeningHasOutcome")).toBool(), false);
        const QString none = m.keyAt(2);
        struct Case
        {
            const char *filter;
            // Expected HiddenRole for rows 0 to 3, which are passed, failed, without an outcome
            // and not screened yet.
            bool hidden[4];
        };
        // Under "fail" the unscreened row 3 is shown beside the failed row 1, while row 2 is
        // hidden by both "pass" and "fail".
        for (const Case &c : {Case{"all", {false, false, false, false}}, Case{"pass", {false, true, true, true}},
                              Case{"fail", {true, false, true, false}}}) {
            m.setPassFilter(QString::fromLatin1(c.filter));
            for (int row = 0; row < 4; ++row)
                QVERIFY2(role(row, PatientLogModel::HiddenRole) == c.hidden[row],
                         qPrintable(QStringLiteral("%1, row %2").arg(QLatin1String(c.filter)).arg(row)));
        }
        // Relies on the loop having left the filter at its last case.
        QCOMPARE(m.visibleCount(), m.count() - 2); // under "fail": the passed row and the one without
        // A new list: the outcome is found by key.
        m.setPassFilter(QStringLiteral("all"));
        m.query(true, QString(), QString(), QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        for (int row = 0; row < m.count(); ++row) {
            if (m.keyAt(row) == none)
                QCOMPARE(role(row, PatientLogModel::ScreeningOutcomeRole), false);
        }
    }

    void arrivalsAtTheTopAndPendingOutcomes()
    {
        PatientLogModel m;
        m.setBasePath(m_dir.path());
        m.query(false, QString(), QString(), QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        const QVariantMap known = m.get(5);
        // The arrivals are given oldest first: each goes on top of the one before, so 902 ends at
        // row 0 and 901 at row 1. The series in the middle is listed already and is skipped, which
        // leaves two added.
        const QVariantList batch{QVariantMap{{"patientId", 901}, {"serialNumber", "ZV7"}, {"resetIndex", 1}}, known,
                                 QVariantMap{{"patientId", 902}, {"serialNumber", "ZV7"}, {"resetIndex", 1}}};
        QCOMPARE(m.prependArrivals(batch, true), 2);
        QCOMPARE(m.count(), kSeries + 2);
        QCOMPARE(m.keyAt(0), QStringLiteral("902|ZV7|1"));
        QCOMPARE(m.keyAt(1), QStringLiteral("901|ZV7|1"));
        // The flag given to prependArrivals marks the new rows as connected; the row that was
        // listed before stays as it was.
        QCOMPARE(m.get(0).value(QStringLiteral("isConnected")).toBool(), true);
        // The arrival carries no name, and the row shows a dash in its place.
        QCOMPARE(m.get(0).value(QStringLiteral("patientName")).toString(), QStringLiteral("-"));
        QCOMPARE(m.get(2).value(QStringLiteral("isConnected")).toBool(), false);
        // The same batch again adds nothing, since its new series are now listed too.
        QCOMPARE(m.prependArrivals(batch, true), 0);

        m.setPassFilter(QStringLiteral("fail"));
        m.setOutcomesPending(true);
        // No outcome is known for this row. While outcomes are pending "fail" hides it, as it
        // can't be called failed yet; once they no longer are, it counts as not passed and is
        // shown.
        QCOMPARE(m.data(m.index(3), PatientLogModel::HiddenRole).toBool(), true);
        m.setOutcomesPending(false);
        QCOMPARE(m.data(m.index(3), PatientLogModel::HiddenRole).toBool(), false);
    }

    // An arrival is listed already only when its device, patient and reset index all match a
    // listed series, also one that arrived before.
    void arrivalsKnownBySeries_data()
    {
        // Empty keeps the listed serial number, "lower" is a marker for the same one in lower
        // case, and other text replaces it. The shifts are added to the listed patient id and
        // reset index.
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("patientShift");
        QTest::addColumn<int>("resetShift");
        QTest::addColumn<int>("added");
        QTest::newRow("listed") << QString() << 0 << 0 << 0;
        QTest::newRow("other reset index") << QString() << 0 << 1 << 1;
        QTest::newRow("other patient") << QString() << 1 << 0 << 1;
        QTest::newRow("other device") << QStringLiteral("ZV7") << 0 << 0 << 1;
        // Serial numbers are compared with their case, so the lower-case form is another device
        // and its series is added.
        QTest::newRow("device of another case") << QStringLiteral("lower") << 0 << 0 << 1;
    }

    void arrivalsKnownBySeries()
    {
        QFETCH(QString, serial);
        QFETCH(int, patientShift);
        QFETCH(int, resetShift);
        QFETCH(int, added);
        PatientLogModel m;
        m.setBasePath(m_dir.path());
        m.query(false, QString(), QString(), QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        fetchAll(m);
        const QVariantMap known = m.get(m.count() - 1); // beyond the first page
        QVariantMap arrival = known;
        const int patientId = known.value(QStringLiteral("patientId")).toInt();
        const int resetIndex = known.value(QStringLiteral("resetIndex")).toInt();
        arrival.insert(QStringLiteral("patientId"), patientId + patientShift);
        arrival.insert(QStringLiteral("resetIndex"), resetIndex + resetShift);
        if (serial == QLatin1String("lower")) {
            arrival.insert(QStringLiteral("serialNumber"),
                           known.value(QStringLiteral("serialNumber")).toString().toLower());
        } else if (!serial.isEmpty()) {
            arrival.insert(QStringLiteral("serialNumber"), serial);
        }
        // The arrival comes twice in one batch and may still be added only once, so a batch is
        // also checked against its own earlier entries.
        QCOMPARE(m.prependArrivals({arrival, arrival}), added);
        // Now the series is listed in every case, either from the log or from the call above.
        QCOMPARE(m.prependArrivals({arrival}), 0);
        QCOMPARE(m.total(), kSeries + added);
        if (added) {
            const QVariantMap top = m.get(0);
            // Compared as text, so the check doesn't depend on the types in which the two maps
            // hold the numbers.
            for (const char *field : {"patientId", "serialNumber", "resetIndex"})
                QCOMPARE(top.value(QLatin1String(field)).toString(), arrival.value(QLatin1String(field)).toString());
        }
    }

    void readsAgainAfterInvalidate()
    {
        // A log of its own, because this test inserts a row and the shared one has to keep its 130
        // series.
        QTemporaryDir dir;
        QVERIFY(ResultGenerator::generate(dir.path(), 20));
        PatientLogModel m;
        m.setBasePath(dir.path());
        m.query(false, QString(), QString(), QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        QCOMPARE(m.total(), 10);
        {
            // A named connection, apart from the default one. The block ends the life of both db
            // and q before removeDatabase, which Qt requires to come after the last use of the
            // connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("append"));
            db.setDatabaseName(DbConnection::patientDatabaseFile(dir.path()));
            QVERIFY(db.open());
            QSqlQuery q(db);
            // One result of a device and patient of its own, so it forms exactly one new series.
            QVERIFY2(q.exec(QStringLiteral("INSERT INTO results (device_serial_number, patient_id, reset_index, "
                                           "datetime, eye, measurement_number) VALUES "
                                           "('ZV9', 900, 1, '01/02/2026 10:00', 'OD', 1)")),
                     qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("append"));
        m.query(false, QString(), QString(), QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        QCOMPARE(m.total(), 10); // the kept index
        // Only drops the kept index; the list changes with the next query, which reads the log
        // again and finds the eleventh series.
        m.invalidate();
        m.query(false, QString(), QString(), QString(), QString(), QString());
        QVERIFY(waitFinished(m));
        QCOMPARE(m.total(), 11);
        // The inserted series comes first, so the second read has also put it in its place in the
        // order.
        QCOMPARE(m.get(0).value(QStringLiteral("serialNumber")).toString(), QStringLiteral("ZV9"));
        QCOMPARE(m.total(), PatientLogQueries::getFilteredRecordRows(dir.path(), false, QString(), QString(), 0,
                                                                     QString(), QString(), QString())
                                .size());
    }
};

// Provides main() with an application object and its event loop, which the waits above need. The
// moc file is included below because the Q_OBJECT classes are declared in this source file and not
// in a header.
QTEST_MAIN(TstPatientLogModel)
#include "tst_patientlogmodel.moc"
