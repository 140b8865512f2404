/*
 * Feeds hand-built measurement rows to the static functions of ResultSeriesRules and compares the
 * rows, series and metrics that come back. The helpers at the top build the input: row() gives one
 * complete result, input() the patient, options and prisms, and field() turns one column of the
 * output into texts for a single comparison. Most grouping tests go through Rules::group, which
 * filters, sorts, steps and pairs in one call, while the first tests call the single steps
 * directly. The tests share no state; the store of processed rows lives inside the one test that
 * uses it.
 */
#include "ResultSeriesRules.h"

#include <QtTest>

#include <cmath>
#include <limits>

// The result series of the patient panel: which rows are shown, counted and failed, their
// order, the series of a record and their order, the pair metrics and the reuse of rows
// processed before.
class TstResultSeriesRules : public QObject
{
    Q_OBJECT

    using Rules = ResultSeriesRules;

    // A good row as the device record loader writes it (numbers for keratometry, text for the rest).
    static QVariantMap row(const QVariantMap &fields, const QStringList &drop = {})
    {
        // The defaults describe a shown, counted result with number 1, no refraction and valid
        // keratometry, so a test names just the fields it is about. Changing a default here shifts
        // expected values in many tests, for example the corneal difference of 0 between two
        // default rows.
        QVariantMap r{{"display", true},
                      {"goodResultNumber", 1},
                      {"s", "0"},
                      {"c", "0"},
                      {"a", "0"},
                      {"se", "0"},
                      {"dateTime", "2025-03-14 10:20:30"},
                      {"kErrorType", 0},
                      {"k1Mm", 7.8},
                      {"k2Mm", 7.6},
                      {"kAvgMm", 7.7},
                      {"k1Diopter", 43.27},
                      {"k2Diopter", 44.41},
                      {"kAvgDiopter", 43.83},
                      {"kCylDiopter", -1.14},
                      {"kCylAxis", 90},
                      {"k1Axis", 180},
                      {"k2Axis", 90},
                      {"spotSize", "4"},
                      {"measureMode", 0},
                      {"serialNumber", "K100"}};
        // The coefficients zk3 to zk20 are filled in as the text "0", like the refraction fields
        // above.
        for (int j = 3; j <= 20; ++j)
            r.insert(QStringLiteral("zk%1").arg(j), "0");
        // Given fields replace the defaults, so row({{"s", "-1"}}) differs from row({}) in "s"
        // alone.
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            r.insert(it.key(), it.value());
        // Removal comes last and therefore wins over both defaults and given fields. A removed key
        // is a missing value, which the rules treat differently from null or false: a row without
        // "display" is still shown.
        for (const QString &key : drop)
            r.remove(key);
        return r;
    }

    static QVariantList rows(std::initializer_list<QVariantMap> list)
    {
        // Appending a map to a QVariantList wraps it as one element, so the list ends up with one
        // entry per row, in the order written.
        QVariantList out;
        for (const QVariantMap &r : list)
            out << r;
        return out;
    }

    static QStringList field(const QVariantList &list, const QString &name)
    {
        // Values are compared as Rules::text writes them: a missing key reads "undefined", a flag
        // "true" or "false", the number 2.0 "2". This lets one QStringList hold expectations for
        // numbers, flags and texts alike.
        QStringList out;
        for (const QVariant &r : list)
            out << Rules::text(r.toMap().value(name));
        return out;
    }

    static Rules::Input input(double prismOD = 0, double prismOS = 0)
    {
        // Patient 7 and reset index 2 give the keys expected below, such as "7_K100_2". With
        // diopterPrecision 0 the shown values step by 0.25; the reuse test sets 1 and gets steps
        // of 0.125.
        Rules::Input in;
        in.patientId = 7;
        in.resetIndex = 2;
        in.options.cylinderNotation = 0;
        in.options.diopterPrecision = 0;
        in.options.axisPrecision = 0;
        in.options.keratometryIndex = 3;
        in.options.deviceModel = 1;
        in.prismOD = prismOD;
        in.prismOS = prismOS;
        return in;
    }

    static const ResultSeries &only(const QVector<ResultSeries> &series)
    {
        // QCOMPARE cannot be used here because it returns without a value on failure, so a wrong
        // count ends the whole run. The result is a reference into the given list: callers that
        // pass a temporary have to copy the series or its rows within the same statement, as the
        // tests below do.
        if (series.size() != 1)
            qFatal("expected one series, got %d", int(series.size()));
        return series.first();
    }

    // An invalid QVariant stands for a missing key; the test functions check isValid() and leave
    // the key out of the row.
    static QVariant none() { return QVariant(); }
    // A null that is present: the key stays in the row with a nullptr value, so "null" and
    // "missing" can be tested apart.
    static QVariant null() { return QVariant::fromValue(nullptr); }

private slots:
    // Shown, ordered and counted: hidden rows (display exactly false) and failed ones go; a
    // missing display stays shown but is not counted; the newest good result first, ties and
    // rows without a number left where they stand; numbers against texts as the screens compare.
    void filterSortCount_data()
    {
        QTest::addColumn<QVariantList>("given");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("tests");
        // An invalid number or display leaves its key out of the row. The tag plays no part in the
        // rules and just identifies the row in the expected order.
        const auto r = [](const char *tag, const QVariant &number, const QVariant &display = true) {
            QVariantMap m{{"tag", tag}};
            if (number.isValid())
                m.insert("goodResultNumber", number);
            if (display.isValid())
                m.insert("display", display);
            return m;
        };
        // The hidden row has the highest number, 9, so it would come first if it were let through.
        // Of the four rows shown, "no display" ties with b at 5 and stays behind it, and the count
        // is 3 because its display is not true.
        QTest::newRow("hidden out, missing display shown, uncounted")
            << rows({r("a", 3), r("b", 5), r("hidden", 9, false), r("no display", 5, none()), r("d", 1)})
            << QStringList{"b", "no display", "a", "d"} << 3;
        // NaN and a missing number behave alike. Row b with 4 still moves to the front past both
        // of them, and they stay behind a in their given order.
        QTest::newRow("rows without a number stay put")
            << rows({r("a", 2), r("none", std::numeric_limits<double>::quiet_NaN()), r("absent", none()), r("b", 4)})
            << QStringList{"b", "a", "none", "absent"} << 4;
        // Both pairs of equal numbers keep the order given: b before d at 3, then a before c at 2.
        QTest::newRow("ties keep the device's order")
            << rows({r("a", 2), r("b", 3), r("c", 2), r("d", 3)}) << QStringList{"b", "d", "a", "c"} << 4;
        // Two texts compare as texts ("9" after "10"), a text and a number as numbers.
        QTest::newRow("texts by text order") << rows({r("10", "10"), r("9", "9")}) << QStringList{"9", "10"} << 2;
        // The text "10" is read as the number 10 and goes before 9; compared as texts, "9" would
        // win.
        QTest::newRow("text against number") << rows({r("9", 9), r("10", "10")}) << QStringList{"10", "9"} << 2;
        QTest::newRow("null counts as 0") << rows({r("null", null()), r("1", 1)}) << QStringList{"1", "null"} << 2;
        // Hiding takes the boolean false and counting the boolean true. The text "false" and the
        // number 1 are neither, so both rows are shown and the count is 0.
        QTest::newRow("display a text is shown, uncounted")
            << rows({r("text", 1, "false"), r("one", 1, 1)}) << QStringList{"text", "one"} << 0;
        // This row has display true, so its error code alone removes it.
        QTest::newRow("failed out") << rows({QVariantMap{{"tag", "error"}, {"errorType", 2}, {"display", true}},
                                             r("a", 1)})
                                    << QStringList{"a"} << 1;
        QTest::newRow("empty") << QVariantList() << QStringList() << 0;
    }

    void filterSortCount()
    {
        QFETCH(QVariantList, given);
        QFETCH(QStringList, shown);
        QFETCH(int, tests);
        // Filtering comes before sorting, and the count is taken from the shown rows, so hidden
        // and failed rows cannot add to it.
        const QVariantList out = Rules::sortResults(Rules::filterResults(given));
        QCOMPARE(field(out, "tag"), shown);
        QCOMPARE(Rules::countTests(out), tests);
    }

    void isFailed_data()
    {
        // A row has failed when its error type reads as a finite number other than 0. Texts are
        // converted first, so " 2 " counts as 2 and "0x10" as 16, while "", "x", NaN and Infinity
        // do not mark a failure.
        QTest::addColumn<QVariant>("errorType");
        QTest::addColumn<bool>("failed");
        QTest::newRow("missing") << none() << false;
        QTest::newRow("null") << null() << false;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("2") << QVariant(2) << true;
        QTest::newRow("text 0") << QVariant("0") << false;
        QTest::newRow("empty text") << QVariant("") << false;
        QTest::newRow("text with blanks") << QVariant(" 2 ") << true;
        QTest::newRow("words") << QVariant("x") << false;
        QTest::newRow("hexadecimal text") << QVariant("0x10") << true;
        QTest::newRow("Infinity is no code") << QVariant("Infinity") << false;
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN()) << false;
        QTest::newRow("true is 1") << QVariant(true) << true;
        QTest::newRow("false is 0") << QVariant(false) << false;
    }

    void isFailed()
    {
        QFETCH(QVariant, errorType);
        QFETCH(bool, failed);
        QVariantMap r{{"display", true}};
        // For the "missing" case the key is left out altogether, not inserted with an invalid
        // value.
        if (errorType.isValid())
            r.insert("errorType", errorType);
        QCOMPARE(Rules::isFailed(r), failed);
    }

    // The shown failed measurements, highest number first; equal numbers (and no number, read
    // as 0) in the order the screens' sort leaves them.
    void failedRows()
    {
        QVariantList given;
        // The numbers mix types on purpose: "2" ties with 2, "x" is not a number, and 5.7 loses
        // its fraction. The tags are carried in dateTime, because that field comes through to the
        // output.
        const QList<QPair<QVariant, QString>> numbers{{2, "a"}, {"x", "b"}, {"2", "c"}, {0, "d"}, {5.7, "e"}, {2, "f"}};
        for (const auto &[number, tag] : numbers)
            given << QVariantMap{{"resultNumber", number}, {"errorType", "3"}, {"dateTime", tag}};
        // Number 9 would lead the list if hidden rows were kept, and number 8 on the next line
        // would come second if error type 0 counted as a failure.
        given << QVariantMap{{"resultNumber", 9}, {"errorType", 3}, {"display", false}, {"dateTime", "hidden"}};
        given << QVariantMap{{"resultNumber", 8}, {"errorType", 0}, {"dateTime", "good"}};
        // Without a dateTime the output holds an empty text, not "undefined"; it is the "" between
        // f and b.
        given << QVariantMap{{"resultNumber", 1}, {"errorType", 4}};
        const QVariantList failed = Rules::failedRows(given);
        // e has 5, then a, c and f share 2 in their given order, then the undated row with 1. Last
        // come b, whose "x" sorts as 0, and d with a real 0.
        QCOMPARE(field(failed, "dateTime"), (QStringList{"e", "a", "c", "f", "", "b", "d"}));
        // The number of "x" is sorted as 0 but still written as NaN, and 5.7 appears as 5.
        QCOMPARE(field(failed, "resultNumber"), (QStringList{"5", "2", "2", "2", "1", "NaN", "0"}));
        // Comparing the whole map fixes the set of keys too: a further field in the output would
        // fail here. The error type given as the text "3" comes back as a number.
        QCOMPARE(failed.first().toMap(),
                 (QVariantMap{{"failed", true}, {"resultNumber", 5.0}, {"errorType", 3.0}, {"dateTime", "e"}}));
        QVERIFY(Rules::failedRows({}).isEmpty());
    }

    void keysAndDates_data()
    {
        // Each case gives the text used in keys and the sort key. They differ for a day/month/year
        // date, which is turned to year-month-day so that text order is time order, and for
        // missing and null, whose sort key is empty.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sortKey");
        QTest::newRow("ISO") << QVariant("2025-03-14 10:20:30") << "2025-03-14 10:20:30"
                             << "2025-03-14 10:20:30";
        QTest::newRow("database date") << QVariant("14/03/2025 10:20") << "14/03/2025 10:20"
                                       << "2025-03-14 10:20";
        QTest::newRow("database day") << QVariant("14/03/2025") << "14/03/2025"
                                      << "2025-03-14";
        // A two-digit year is not recognised as a database date, so the text is its own sort key.
        QTest::newRow("short year stays") << QVariant("14/03/25 10:20") << "14/03/25 10:20"
                                          << "14/03/25 10:20";
        // A line break between day and time also keeps the date from being turned; the pattern has
        // to match on one line.
        QTest::newRow("two lines stay") << QVariant("14/03/2025\n10:20") << "14/03/2025\n10:20"
                                        << "14/03/2025\n10:20";
        QTest::newRow("missing") << none() << "undefined"
                                 << "";
        QTest::newRow("null") << null() << "null"
                              << "";
        QTest::newRow("number") << QVariant(7) << "7"
                                << "7";
        QTest::newRow("decimal") << QVariant(7.5) << "7.5"
                                 << "7.5";
        // The sign of a negative zero is dropped, so -0.0 and 0 give the same key.
        QTest::newRow("negative zero") << QVariant(-0.0) << "0"
                                       << "0";
        QTest::newRow("boolean") << QVariant(false) << "false"
                                 << "false";
    }

    void keysAndDates()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(QString, sortKey);
        QCOMPARE(Rules::text(value), text);
        QCOMPARE(Rules::sortKeyOf(value), sortKey);
        // The key joins patient, serial number and reset index with underscores. A missing serial
        // number goes in as the word "undefined", giving "7_undefined_2".
        QCOMPARE(Rules::seriesKey(7, value, "2"), "7_" + text + "_2");
    }

    void subjectivePrism_data()
    {
        // The prism is read from the row at index 5 of the prescription. With five rows the last
        // index is 4, so the result is 0 even though a prism was given.
        QTest::addColumn<QVariant>("od");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("prism");
        QTest::newRow("text") << QVariant("1.5") << 8 << 1.5;
        QTest::newRow("number") << QVariant(-2) << 8 << -2.0;
        QTest::newRow("dash") << QVariant("-") << 8 << 0.0;
        QTest::newRow("missing") << none() << 8 << 0.0;
        QTest::newRow("too few rows") << QVariant("1.5") << 5 << 0.0;
    }

    void subjectivePrism()
    {
        QFETCH(QVariant, od);
        QFETCH(int, rows);
        QFETCH(double, prism);
        QVariantList prescription;
        for (int i = 0; i < rows; ++i) {
            // Rows other than the one at index 5 hold "-", which reads as 0, so taking the value
            // from a wrong row fails the number cases.
            QVariantMap r{{"OS", i == 5 ? QVariant("3") : QVariant("-")}};
            // In the "missing" case no row has an OD key at all, and the prism is 0.
            if (od.isValid())
                r.insert("OD", i == 5 ? od : QVariant("-"));
            prescription << r;
        }
        QCOMPARE(Rules::subjectivePrism(prescription, "OD"), prism);
        // The OS column gives 3 whatever OD holds, which shows that the eyes are read separately;
        // with five rows it falls back to 0 too.
        QCOMPARE(Rules::subjectivePrism(prescription, "OS"), rows > 5 ? 3.0 : 0.0);
    }

    void seriesOfARecord()
    {
        QVERIFY(Rules::group({}, {}, input()).isEmpty());
        // The one left row is hidden and is the oldest. It must drop out of the shown rows and the
        // count, yet still give the series its date.
        const QVariantList left = rows({row({{"dateTime", "2025-03-14 09:00:00"}, {"display", false}})});
        const QVariantList right = rows({row({{"dateTime", "2025-03-14 10:00:00"}}),
                                         row({{"goodResultNumber", 2}, {"dateTime", "2025-03-14 11:00:00"}})});
        const ResultSeries series = only(Rules::group(left, right, input()));
        QCOMPARE(series.key, "7_K100_2");
        // The series takes its date from the first left-eye row as given, shown or not.
        QCOMPARE(series.date, "2025-03-14 09:00:00");
        // An ISO date is its own sort key, so the two are equal here; a database date would make
        // them differ.
        QCOMPARE(series.sortKey, series.date);
        QCOMPARE(series.patientId, "7");
        QCOMPARE(series.resetIndex, "2");
        QCOMPARE(series.serialNumber, "K100");
        // The hidden row is gone from the count and from leftRows, but rawLeftRows keeps it as
        // given.
        QCOMPARE(series.nLeftTests, 0);
        QCOMPARE(series.nRightTests, 2);
        QVERIFY(series.leftRows.isEmpty());
        QCOMPARE(series.rawLeftRows, left);
        // Shown rows are sorted by good result number, so the 11:00 result with number 2 leads,
        // while the raw rows keep the order of the input.
        QCOMPARE(field(series.rightRows, "dateTime"), (QStringList{"2025-03-14 11:00:00", "2025-03-14 10:00:00"}));
        QCOMPARE(series.rawRightRows, right);
        // The shown date is the newest shown right-eye result's.
        QCOMPARE(Rules::newestShownDate(series), "2025-03-14 11:00:00");
        // Shown rows are stepped: a text "-1.30" shows as -1.25.
        const QVariantList stepped = only(Rules::group({}, rows({row({{"s", "-1.30"}})}), input())).rightRows;
        // The nearest multiple of 0.25 to -1.30 is -1.25. The stepped value stays a text, as the
        // input was.
        QCOMPARE(stepped.first().toMap().value("s"), QVariant("-1.25"));
    }

    // Series of several devices newest first by their first row's date, a database date turned
    // to sort with ISO ones; series of the same date in the order the screens leave them.
    void seriesOrder_data()
    {
        QTest::addColumn<QStringList>("serials");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("two devices, newest first")
            << QStringList{"A", "B"} << QStringList{"2025-03-14 09:00:00", "2025-03-15 08:00:00"}
            << QStringList{"B", "A"};
        // B's date, 2 January 2025, becomes "2025-01-02 08:00:00" and sorts above C's "2025-01-01
        // 12:00". Left as "02/01/2025" it would compare lowest and put B last.
        QTest::newRow("database date among ISO")
            << QStringList{"A", "B", "C"}
            << QStringList{"2024-12-31 23:59:59", "02/01/2025 08:00:00", "2025-01-01 12:00"}
            << QStringList{"B", "C", "A"};
        // C is the newest and goes first; the other four tie. The expected order puts D before A
        // and B, so a stable sort, which gives C, A, B, D, E, would fail this case.
        QTest::newRow("same dates as the screens sort them")
            << QStringList{"A", "B", "C", "D", "E"}
            << QStringList{"2025-01-01 10:00", "2025-01-01 10:00", "2025-01-02 08:00", "2025-01-01 10:00",
                           "2025-01-01 10:00"}
            << QStringList{"C", "D", "A", "B", "E"};
    }

    void seriesOrder()
    {
        QFETCH(QStringList, serials);
        QFETCH(QStringList, dates);
        QFETCH(QStringList, order);
        QVariantList right;
        // Each row has its own serial number and therefore makes its own series, so the order of
        // serials is the order of series.
        for (qsizetype i = 0; i < serials.size(); ++i)
            right << row({{"serialNumber", serials.at(i)}, {"dateTime", dates.at(i)}});
        QStringList got;
        for (const ResultSeries &series : Rules::group({}, right, input()))
            got << series.serialNumber;
        QCOMPARE(got, order);
    }

    // Series are made in the order the left eye's rows name them, then the right eye's: the
    // first row of a series gives its date even when the other eye has newer ones.
    void seriesFromBothEyes()
    {
        // B takes its date from this left row, 1 January, although its right eye has a result of 5
        // January. That places B last, after A (3 January) and the series without a serial number
        // (2 January).
        const QVariantList left = rows({row({{"serialNumber", "B"}, {"dateTime", "2025-01-01 08:00"}})});
        const QVariantList right = rows({row({{"serialNumber", "A"}, {"dateTime", "2025-01-03 08:00"}}),
                                         row({{"serialNumber", "B"}, {"dateTime", "2025-01-05 08:00"}}),
                                         row({{"dateTime", "2025-01-02 08:00"}}, {"serialNumber"})});
        const QVector<ResultSeries> series = Rules::group(left, right, input());
        QCOMPARE(series.size(), 3);
        QCOMPARE(series.at(0).key, "7_A_2");
        QCOMPARE(series.at(1).key, "7_undefined_2");
        // The key spells a missing serial number "undefined", but the field itself is empty.
        QCOMPARE(series.at(1).serialNumber, "");
        QCOMPARE(series.at(2).key, "7_B_2");
        QCOMPARE(series.at(2).date, "2025-01-01 08:00");
        // The date to show is looked up separately from the series' own date, so B shows 5 January
        // while sorting as 1 January.
        QCOMPARE(Rules::newestShownDate(series.at(2)), "2025-01-05 08:00");
    }

    void newestShownDate_data()
    {
        QTest::addColumn<QVariantList>("right");
        QTest::addColumn<QVariantList>("left");
        QTest::addColumn<QString>("date");
        QTest::newRow("right eye first") << rows({row({{"dateTime", "R"}})}) << rows({row({{"dateTime", "L"}})}) << "R";
        // Without a display key the right row is shown but not counted as a result, so the search
        // goes on to the left eye.
        QTest::newRow("right eye without shown results")
            << rows({row({{"dateTime", "R"}}, {"display"})}) << rows({row({{"dateTime", "L"}})}) << "L";
        // The right row is hidden and the left one is not counted, so neither eye has a result to
        // offer. The date falls back to the series' own, L, taken from the first left row.
        QTest::newRow("no shown results: the series' date") << rows({row({{"dateTime", "R"}, {"display", false}})})
                                                            << rows({row({{"dateTime", "L"}}, {"display"})}) << "L";
        // The row with number 2 is the newest but its date is null, so the next right row supplies
        // R1.
        QTest::newRow("a shown result without a date is passed over")
            << rows({row({{"dateTime", null()}, {"goodResultNumber", 2}}), row({{"dateTime", "R1"}})}) << QVariantList()
            << "R1";
        QTest::newRow("no date anywhere") << rows({row({}, {"dateTime", "display"})}) << QVariantList() << "";
        QTest::newRow("a number date") << rows({row({{"dateTime", 20250314}})}) << QVariantList() << "20250314";
    }

    void newestShownDate()
    {
        QFETCH(QVariantList, right);
        QFETCH(QVariantList, left);
        QFETCH(QString, date);
        QCOMPARE(Rules::newestShownDate(only(Rules::group(left, right, input()))), date);
    }

    // Rows pair by position, newest with newest: rows beyond the shorter list get 0 and false,
    // a pair without the data -1 and false.
    void pairMetrics_data()
    {
        QTest::addColumn<QVariantList>("right");
        QTest::addColumn<QVariantList>("left");
        QTest::addColumn<QStringList>("anisometropia");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QStringList>("kAnisometropia");
        QTest::addColumn<QStringList>("kAvailable");
        // Sorted by number, the rows stand as 3 (sphere -1), 2 and 1 (both sphere 0), so the row
        // written second is the one that pairs first.
        const QVariantList threeRight =
            rows({row({}), row({{"goodResultNumber", 3}, {"s", "-1"}}), row({{"goodResultNumber", 2}})});
        // The newest right row has sphere -1 and the left one 1, a difference of 2. The other two
        // right rows have no partner and get 0 and false.
        QTest::newRow("three right, one left: the newest pair only")
            << threeRight << rows({row({{"s", "1"}})}) << QStringList{"2", "0", "0"}
            << QStringList{"true", "false", "false"} << QStringList{"0", "0", "0"}
            << QStringList{"true", "false", "false"};
        QTest::newRow("no left eye") << threeRight << QVariantList() << QStringList{"0", "0", "0"}
                                     << QStringList{"false", "false", "false"} << QStringList{"0", "0", "0"}
                                     << QStringList{"false", "false", "false"};
        // The difference is taken on sphere plus cylinder: -1.00 - 0.50 = -1.5 against -2.00 -
        // 1.00 = -3, which makes 1.5. The spheres alone would give 1.
        QTest::newRow("minus cylinder meridian")
            << rows({row({{"s", "-1.00"}, {"c", "-0.50"}})}) << rows({row({{"s", "-2.00"}, {"c", "-1.00"}})})
            << QStringList{"1.5"} << QStringList{"true"} << QStringList{"0"} << QStringList{"true"};
        // Mode 2 on one eye is enough to take the refraction pair away, while the corneal pair
        // still compares equal radii and gives 0. Mode 1 in the next case does the reverse.
        QTest::newRow("keratometry only: no refraction pair")
            << rows({row({{"s", "1"}})}) << rows({row({{"measureMode", 2}, {"s", "3"}, {"c", "-1"}})})
            << QStringList{"-1"} << QStringList{"false"} << QStringList{"0"} << QStringList{"true"};
        QTest::newRow("refraction only: no corneal pair")
            << rows({row({})}) << rows({row({{"measureMode", 1}})}) << QStringList{"0"} << QStringList{"true"}
            << QStringList{"-1"} << QStringList{"false"};
        // An error in the keratometry of one eye affects the corneal pair alone; the refraction
        // pair stays available.
        QTest::newRow("keratometry error: no corneal pair")
            << rows({row({})}) << rows({row({{"kErrorType", 3}})}) << QStringList{"0"} << QStringList{"true"}
            << QStringList{"-1"} << QStringList{"false"};
        QTest::newRow("no number makes -1, not NaN")
            << rows({row({})}) << rows({row({{"s", "x"}, {"k1Mm", "x"}, {"k2Mm", "x"}, {"kAvgMm", "x"}})})
            << QStringList{"-1"} << QStringList{"false"} << QStringList{"-1"} << QStringList{"false"};
        // Infinity is kept as an available value, unlike NaN, which turns into -1 and false.
        QTest::newRow("radius 0: an infinite corneal difference")
            << rows({row({{"kAvgMm", 0}})}) << rows({row({})}) << QStringList{"0"} << QStringList{"true"}
            << QStringList{"Infinity"} << QStringList{"true"};
    }

    void pairMetrics()
    {
        QFETCH(QVariantList, right);
        QFETCH(QVariantList, left);
        QFETCH(QStringList, anisometropia);
        QFETCH(QStringList, available);
        QFETCH(QStringList, kAnisometropia);
        QFETCH(QStringList, kAvailable);
        const ResultSeries series = only(Rules::group(left, right, input()));
        QCOMPARE(field(series.rightRows, "anisometropia"), anisometropia);
        QCOMPARE(field(series.rightRows, "anisometropiaAvailable"), available);
        QCOMPARE(field(series.rightRows, "kAnisometropia"), kAnisometropia);
        QCOMPARE(field(series.rightRows, "kAnisometropiaAvailable"), kAvailable);
        // The left eye's rows hold the same values as their pairs.
        QCOMPARE(field(series.leftRows, "anisometropia"), anisometropia.mid(0, series.leftRows.size()));
        // mid() cuts the expected list down to the left rows that exist. This works because no
        // case has more left rows than right ones; such a case would need its own expected list.
        QCOMPARE(field(series.leftRows, "kAnisometropia"), kAnisometropia.mid(0, series.leftRows.size()));
    }

    // Each eye's rows take its own prism and the row's own metrics from its shown values.
    void rowMetrics()
    {
        // The arguments are left rows first, then right rows, whereas input() takes the right
        // prism first: 2 belongs to the one right row and NaN to the two left ones.
        const ResultSeries series = only(Rules::group(rows({row({}), row({{"goodResultNumber", 2}})}),
                                                      rows({row({{"s", "-1.00"}, {"c", "-0.50"}})}),
                                                      input(2, std::numeric_limits<double>::quiet_NaN())));
        QCOMPARE(field(series.rightRows, "strabismus"), QStringList{"2"});
        // A prism that is not a number becomes 0 in the rows instead of showing as NaN.
        QCOMPARE(field(series.leftRows, "strabismus"), (QStringList{"0", "0"}));
        const QVariantMap od = series.rightRows.first().toMap();
        // With sphere -1.00 and cylinder -0.50, hyperopia is the sphere, -1, myopia is sphere plus
        // cylinder, -1.5, and astigmatism is the size of the cylinder, 0.5.
        QCOMPARE(od.value("hyperopia").toDouble(), -1.0);
        QCOMPARE(od.value("myopia").toDouble(), -1.5);
        QCOMPARE(od.value("astigmatism").toDouble(), 0.5);
    }

    // A row given again, with the same options and prisms, is taken from the last grouping and
    // only paired anew; the result is what a grouping without them gives.
    void processedRowsTakenAgain()
    {
        // The caller owns this store and passes it to successive groupings; without the pointer,
        // group() processes the rows from scratch.
        Rules::ProcessedRows processed;
        QVariantList right = rows({row({{"resultNumber", 1}, {"s", "-1.30"}}),
                                   row({{"resultNumber", 2}, {"goodResultNumber", 2}, {"s", "-2.10"}})});
        QVariantList left;
        QVector<ResultSeries> first = Rules::group(left, right, input(), &processed);
        // The store has one entry for each row given, and there are no left rows yet.
        QCOMPARE(processed.size(), 2);
        QCOMPARE(field(first.first().rightRows, "anisometropiaAvailable"), (QStringList{"false", "false"}));

        // A left eye row now pairs with the newest right row, which is taken again.
        left << row({{"resultNumber", 3}, {"goodResultNumber", 2}, {"s", "1"}});
        // A changed row of the same result is processed again.
        QVariantMap changed = right.at(0).toMap();
        // The identity of the result stays the same and its sphere changes from -1.30 to 0.40, so
        // a lookup by result number alone would return the outdated row.
        changed.insert("s", "0.40");
        right[0] = changed;
        // The lambda captures the rows and the store by reference, so it sees the changes made
        // between calls. Each call groups once with the store and once without, and the two
        // results must match.
        const auto checkSame = [&](const Rules::Input &in, QVector<ResultSeries> &cached) {
            cached = Rules::group(left, right, in, &processed);
            const QVector<ResultSeries> fresh = Rules::group(left, right, in);
            QCOMPARE(cached.size(), fresh.size());
            QCOMPARE(cached.first().rightRows, fresh.first().rightRows);
            QCOMPARE(cached.first().leftRows, fresh.first().leftRows);
            // Three rows are given now. The old version of the changed row would make a fourth
            // entry, so entries not used by the latest grouping have to be dropped.
            QCOMPARE(processed.size(), 3);
        };
        QVector<ResultSeries> second;
        checkSame(input(), second);
        // A failed QCOMPARE inside the lambda returns from the lambda alone. Without this check
        // the test would go on and read a second result that may be empty.
        if (QTest::currentTestFailed())
            return;
        // At steps of 0.25, -2.10 becomes -2 and 0.40 becomes 0.5. The row with good result number
        // 2 comes first.
        QCOMPARE(field(second.first().rightRows, "s"), (QStringList{"-2", "0.5"}));
        // The newest right row, -2, now pairs with the left sphere of 1 and gives 3. The same row
        // had no partner in the first grouping, so pair values must not be reused with the
        // processed row.
        QCOMPARE(field(second.first().rightRows, "anisometropia"), (QStringList{"3", "0"}));
        // Other options or prisms process every row again.
        Rules::Input finer = input(1.5);
        finer.options.diopterPrecision = 1;
        QVector<ResultSeries> third;
        checkSame(finer, third);
        if (QTest::currentTestFailed())
            return;
        // At steps of 0.125, -2.10 becomes -2.125 and 0.40 becomes 0.375. The -2 and 0.5 of before
        // would mean that stored rows were used despite the changed options.
        QCOMPARE(field(third.first().rightRows, "s"), (QStringList{"-2.125", "0.375"}));
        QCOMPARE(field(third.first().rightRows, "strabismus"), (QStringList{"1.5", "1.5"}));
        // Two rows of the same identity are told apart by their values.
        right << row({{"resultNumber", 2}, {"goodResultNumber", 2}, {"s", "-4.10"}});
        // Both rows carry result number 2 and good result number 2, so they tie and keep their
        // given order. Returning one stored row for both would show -2.125 twice.
        const QVector<ResultSeries> fourth = Rules::group(left, right, finer, &processed);
        QCOMPARE(field(fourth.first().rightRows, "s"), (QStringList{"-2.125", "-4.125", "0.375"}));
        processed.clear();
        QCOMPARE(processed.size(), 0);
    }

    void toMap()
    {
        const ResultSeries series = only(Rules::group({}, rows({row({})}), input()));
        const QVariantMap map = Rules::toMap(series);
        QCOMPARE(map.value("key"), QVariant("7_K100_2"));
        QCOMPARE(map.value("nRightTests"), QVariant(1));
        QCOMPARE(map.value("rightRows").toList(), series.rightRows);
        // The fixed size makes this test fail when a key is added to or removed from the map, so
        // the count has to change along with toMap.
        QCOMPARE(map.size(), 14);
    }
};

// The guiless main sets up a core application, so no display is needed. The class is declared in a
// source file, which is why the generated moc file has to be included after it.
QTEST_GUILESS_MAIN(TstResultSeriesRules)
#include "tst_resultseriesrules.moc"
