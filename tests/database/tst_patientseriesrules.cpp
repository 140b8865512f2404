/*
 * Checks on rows built in memory, without a database, how stored measurements become the series of
 * the patient page. Rows of both eyes go through group(), which returns the series in the order
 * they were made, each with shown rows and raw copies; ordered() sorts them newest first.
 * selectionIdentity() turns a menu position over the ordered series into an identity, and
 * findRow() uses that to find the row again in any grouping. The builders row() and input() supply
 * plain defaults, so a test states only what it varies.
 */
#include "PatientSeriesRules.h"

#include <QtTest>

#include <cmath>
#include <limits>

// The patient page's series of stored rows: the compact table, keys and dates, the grouping
// (numbering, stepping, metrics, counts), the order of the series and the menu's selection.
class TstPatientSeriesRules : public QObject
{
    Q_OBJECT

    using Rules = PatientSeriesRules;

    // The defaults lie off the steps on purpose (sphere -1.1, axis 92), so a shown row differs
    // visibly from its raw copy. Entries of extra replace defaults or add keys but cannot take a
    // key away; for that a test removes it itself.
    static QVariantMap row(const QVariant &patientId, const QVariant &serial, const QVariant &reset,
                           const QString &dateTime, const QVariant &number, const QVariantMap &extra = {})
    {
        QVariantMap r{{"patientId", patientId},
                      {"serialNumber", serial},
                      {"resetIndex", reset},
                      {"dateTime", dateTime},
                      {"goodResultNumber", number},
                      {"display", true},
                      {"s", -1.1},
                      {"c", -0.6},
                      {"a", 92},
                      {"se", -1.4},
                      {"measureMode", 1}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            r.insert(it.key(), it.value());
        return r;
    }

    // Only the notation and the keratometry choice vary, and the latter is set in two places that
    // have to agree. The right eye gets a prism of 1.5 and the left a NaN, which stands for no
    // value.
    static Rules::Input input(int notation = 0, bool keratometry = false)
    {
        Rules::Input in;
        in.options = {0, 1, notation, 3, keratometry ? 1 : 0};
        in.keratometry = keratometry;
        in.prismOD = 1.5;
        in.prismOS = std::numeric_limits<double>::quiet_NaN();
        return in;
    }

    static QStringList keysOf(const QVector<PatientSeries> &series)
    {
        QStringList keys;
        for (const PatientSeries &s : series)
            keys << s.key;
        return keys;
    }

    // Keeps the numbers as QVariants, so a stored text "7" is not mistaken for the number 7 when
    // lists are compared.
    static QVariantList numbers(const QVariantList &rows)
    {
        QVariantList out;
        for (const QVariant &r : rows)
            out << r.toMap().value("goodResultNumber");
        return out;
    }

private slots:
    // The key joins patient number, serial number and reset index with underscores, and numbers
    // and texts give the same key. The date is turned from day first to year first, which makes it
    // sort as text.
    void keysAndDates_data()
    {
        QTest::addColumn<QVariantMap>("given");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("iso");
        QTest::newRow("numbers and texts") << row(7, "A12", 0, "05/03/2024 14:07:09", 1) << "7_A12_0"
                                           << "2024-03-05 14:07:09";
        QTest::newRow("no seconds") << row("7", "A12", "1", "05/03/2024 14:07", 1) << "7_A12_1"
                                    << "2024-03-05 14:07";
        // The separators stay when the parts are missing: no serial number and a null index leave
        // "3__", and no date leaves two dashes and a space. An ISO date has no slashes, so it
        // lands whole in the day's place, after two dashes.
        QTest::newRow("missing and null parts are empty")
            << QVariantMap{{"patientId", 3}, {"resetIndex", QVariant::fromValue(nullptr)}} << "3__"
            << "-- ";
        QTest::newRow("a date without time") << row(3, "N1", 1, "31/12/2023", 1) << "3_N1_1"
                                             << "2023-12-31 ";
        // Every piece copied as it stands, whatever the order it is in.
        QTest::newRow("an ISO date is not turned") << row(3, "N1", 1, "2023-12-31 10:00", 1) << "3_N1_1"
                                                   << "--2023-12-31 10:00";
    }

    void keysAndDates()
    {
        QFETCH(QVariantMap, given);
        QFETCH(QString, key);
        QFETCH(QString, iso);
        QCOMPARE(Rules::groupKey(given), key);
        QCOMPARE(Rules::isoDateTime(given.value("dateTime")), iso);
    }

    void rowsOfTable_data()
    {
        QTest::addColumn<QVariantMap>("table");
        QTest::addColumn<QVariantList>("rows");
        // Five values for two keys make two whole rows, and the left-over 5 is dropped. The keys
        // are listed out of alphabetical order to show that values are matched by position.
        const QVariantMap other{{"keys", QVariantList{"b", "a"}},
                                {"OD", QVariantList{1, "x", 3, QVariant::fromValue(nullptr), 5}},
                                {"OS", QVariantList{}}};
        QTest::newRow("whole runs of values")
            << other
            << QVariantList{QVariantMap{{"b", 1}, {"a", "x"}},
                            QVariantMap{{"b", 3}, {"a", QVariant::fromValue(nullptr)}}};
        QTest::newRow("no table") << QVariantMap{} << QVariantList{};
        // Without keys a row has no width, so the values cannot be cut into rows and none are
        // returned.
        QTest::newRow("no keys") << QVariantMap{{"keys", QVariantList{}}, {"OD", QVariantList{1, 2}}} << QVariantList{};
        QTest::newRow("no values of the eye") << QVariantMap{{"keys", QVariantList{"a"}}} << QVariantList{};
    }

    void rowsOfTable()
    {
        QFETCH(QVariantMap, table);
        QFETCH(QVariantList, rows);
        QCOMPARE(Rules::rowsOfTable(table, "OD"), rows);
        QCOMPARE(Rules::rowsOfTable(table, "OS"), QVariantList{});
    }

    // Keys "7_A12_0", the left eye creating a series first, newest series first whatever the
    // year, series of the same second by key, raw rows untouched.
    void grouping()
    {
        const QVariantList right{row(7, "A12", 0, "02/01/2024 10:00", 4), row(7, "A12", 0, "02/01/2024 09:00", 2),
                                 row(3, "N1", 1, "31/12/2023 23:59", 1), row(9, "B", 0, "01/01/2024 00:00", 1),
                                 row(8, "A", 0, "01/01/2024 00:00", 1)};
        const QVariantList left{row(7, "A12", 0, "01/01/2024 12:00", 6)};
        const QVector<PatientSeries> grouped = Rules::group(left, right, input());
        // Left rows are grouped first, so 7_A12_0 is made by the left eye; the right rows then add
        // N1, B and A in the order they come.
        QCOMPARE(keysOf(grouped), (QStringList{"7_A12_0", "3_N1_1", "9_B_0", "8_A_0"}));
        const PatientSeries &g = grouped.first();
        // The date is that of the row which made the series, here the left one, although the right
        // eye has later rows.
        QCOMPARE(g.date, QStringLiteral("01/01/2024 12:00"));
        QCOMPARE(g.sortKey, QStringLiteral("2024-01-01 12:00"));
        QCOMPARE((QList<int>{g.nRightTests, g.nLeftTests}), (QList<int>{2, 1}));
        // Shown rows are numbered down from their count, 2 and 1, whatever numbers were stored;
        // the raw rows keep 4 and 2.
        QCOMPARE(numbers(g.rightRows), (QVariantList{2, 1}));
        QCOMPARE(numbers(g.rawRightRows), (QVariantList{4, 2}));
        const QVariantMap shown = g.rightRows.first().toMap();
        // Powers go to the nearest quarter and the axis to the nearest 5: -1.1 is 4.4 quarters, so
        // -1.0, and 92 becomes 90. The raw copy keeps -1.1.
        QCOMPARE(shown.value("s").toDouble(), -1.0);
        QCOMPARE(shown.value("a").toDouble(), 90.0);
        QCOMPARE(g.rawRightRows.first().toMap().value("s").toDouble(), -1.1);
        QCOMPARE(shown.value("strabismus").toDouble(), 1.5);
        // The left prism is NaN in input(), and it must come out as 0 rather than spread into the
        // page.
        QCOMPARE(g.leftRows.first().toMap().value("strabismus").toDouble(), 0.0);
        // Both eyes' newest rows are a pair.
        QCOMPARE(shown.value("anisometropiaAvailable").toBool(), true);
        // A and B share the same minute and are ordered by key, which makes the result independent
        // of the order in which they were made.
        QCOMPARE(keysOf(Rules::ordered(grouped)), (QStringList{"7_A12_0", "8_A_0", "9_B_0", "3_N1_1"}));
        QString key, date;
        QVERIFY(Rules::firstDate(grouped, &key, &date));
        QCOMPARE(key, QStringLiteral("7_A12_0"));
        // Taken from the newest right row, not from the series' own date of 01/01/2024; left rows
        // count only when the right eye has none.
        QCOMPARE(date, QStringLiteral("02/01/2024 10:00"));
        QVERIFY(!Rules::firstDate({}, &key, &date));
        QVERIFY(Rules::ordered({}).isEmpty());
        // A series of the left eye alone is dated by its left rows.
        const QVector<PatientSeries> leftOnly = Rules::group(left, {}, input());
        QVERIFY(Rules::firstDate(leftOnly, &key, &date));
        QCOMPARE(date, QStringLiteral("01/01/2024 12:00"));
    }

    // What a row becomes: numbered anew (a text number too), stepped where it holds the values,
    // keratometry from the radii on a keratometry device only.
    void shownRows_data()
    {
        QTest::addColumn<QVariantMap>("extra");
        QTest::addColumn<int>("notation");
        QTest::addColumn<bool>("keratometry");
        QTest::addColumn<QVariantMap>("expected");
        // Plus notation adds the cylinder before stepping: 1.13 - 0.37 = 0.76 gives 0.75. Stepping
        // first would give 1.25 - 0.25 = 1.0. The cylinder turns positive and the axis moves by
        // 90, from 10 to 100.
        QTest::newRow("plus cylinder") << QVariantMap{{"s", 1.13}, {"c", -0.37}, {"a", 10}, {"se", 0.945}} << 1 << false
                                       << QVariantMap{{"s", 0.75}, {"c", 0.25},        {"a", 100.0},
                                                      {"se", 1.0}, {"hyperopia", 1.0}, {"myopia", 0.75}};
        QTest::newRow("texts are read") << QVariantMap{{"s", "-0.40"}, {"c", "-0.20"}, {"a", "10"}, {"se", "-0.50"}}
                                        << 1 << false
                                        << QVariantMap{{"s", -0.5}, {"c", 0.25}, {"a", 100.0}, {"se", -0.5}};
        // With an empty sphere the refraction is left as stored, so the axis stays 3 and is not
        // stepped to 5; the astigmatism still comes from the cylinder.
        QTest::newRow("no sphere keeps the refraction")
            << QVariantMap{{"s", ""}, {"c", -1}, {"a", 3}} << 0 << false
            << QVariantMap{{"s", ""}, {"c", -1}, {"a", 3}, {"astigmatism", 1.0}};
        QTest::newRow("a text number is numbered anew")
            << QVariantMap{{"goodResultNumber", "1"}} << 0 << false << QVariantMap{{"goodResultNumber", 1}};
        // The stored powers are all 1, far from what the radii give, so an expected 1 means "kept"
        // and any other value "computed".
        const QVariantMap kRow{{"k1Mm", 7.8},    {"k2Mm", 7.5},      {"kAvgMm", 7.65},   {"k1Diopter", 1},
                               {"k2Diopter", 1}, {"kAvgDiopter", 1}, {"kCylDiopter", 1}, {"k1Axis", 10},
                               {"k2Axis", 100},  {"kCylAxis", 10},   {"measureMode", 0}, {"kErrorType", 0}};
        QTest::newRow("a value stepped to zero from below is zero")
            << QVariantMap{{"s", -0.124}, {"c", -0.05}, {"a", 10}, {"se", -0.1}} << 0 << false
            << QVariantMap{{"s", 0.0}, {"c", 0.0}, {"se", 0.0}};
        // Powers are 337.5 divided by the radius in millimetres: 337.5 / 7.5 = 45.0. The cylinder
        // is the first power less the second, about -1.73, and none of these values is stepped.
        QTest::newRow("keratometry device") << kRow << 0 << true
                                            << QVariantMap{{"k1Diopter", 337.5 / 7.8},
                                                           {"k2Diopter", 45.0},
                                                           {"kCylDiopter", 337.5 / 7.8 - 45.0},
                                                           {"kCylAxis", 10.0},
                                                           {"k1Axis", 10}};
        QTest::newRow("keratometry device, plus cylinder")
            << kRow << 1 << true << QVariantMap{{"k2Diopter", 45.0}, {"kCylAxis", 100.0}};
        QTest::newRow("base model keeps the stored powers")
            << kRow << 0 << false << QVariantMap{{"k2Diopter", 1}, {"kCylAxis", 10}};
        QVariantMap partial = kRow;
        // One missing power is enough to leave the whole row as stored, so k2Diopter stays 1
        // instead of becoming 45.
        partial.remove("kCylDiopter");
        QTest::newRow("a keratometry row lacking a power") << partial << 0 << true << QVariantMap{{"k2Diopter", 1}};
    }

    void shownRows()
    {
        QFETCH(QVariantMap, extra);
        QFETCH(int, notation);
        QFETCH(bool, keratometry);
        QFETCH(QVariantMap, expected);
        const QVector<PatientSeries> grouped =
            Rules::group({}, {row(7, "A12", 0, "02/01/2024 10:00", 9, extra)}, input(notation, keratometry));
        QCOMPARE(grouped.size(), 1);
        const QVariantMap shown = grouped.first().rightRows.first().toMap();
        // Only the keys named by the data row are compared. Where 0.0 is expected, qFuzzyCompare
        // accepts nothing but an exact zero, because its tolerance shrinks with the smaller value.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QVariant value = shown.value(it.key());
            if (it.value().typeId() == QMetaType::Double)
                QVERIFY2(qFuzzyCompare(value.toDouble(), it.value().toDouble()), qPrintable(it.key()));
            else
                QVERIFY2(value == it.value(), qPrintable(it.key()));
        }
    }

    // The menu's position over an eye's rows of the ordered series, and the row it names found
    // again after a regrouping; gone when its series or number is gone.
    void selection_data()
    {
        // Positions count from 1 through the eye's rows of the ordered series: two for A12, then
        // one each for A, B and N1, so 6 is past the end. An empty key marks a position that must
        // give no identity.
        QTest::addColumn<QString>("eye");
        QTest::addColumn<double>("position");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("number");
        QTest::newRow("first of the newest series") << "OD" << 1.0 << "7_A12_0" << 2;
        QTest::newRow("second of the newest series") << "OD" << 2.0 << "7_A12_0" << 1;
        QTest::newRow("into the next series") << "OD" << 3.0 << "8_A_0" << 1;
        QTest::newRow("left eye") << "OS" << 1.0 << "7_A12_0" << 1;
        QTest::newRow("past the end") << "OD" << 6.0 << "" << 0;
        QTest::newRow("no choice") << "OD" << 0.0 << "" << 0;
        QTest::newRow("no number") << "OD" << std::numeric_limits<double>::quiet_NaN() << "" << 0;
    }

    void selection()
    {
        QFETCH(QString, eye);
        QFETCH(double, position);
        QFETCH(QString, key);
        QFETCH(int, number);
        const QVariantList right{row(7, "A12", 0, "02/01/2024 10:00", 4), row(7, "A12", 0, "02/01/2024 09:00", 2),
                                 row(3, "N1", 1, "31/12/2023 23:59", 1), row(9, "B", 0, "01/01/2024 00:00", 1),
                                 row(8, "A", 0, "01/01/2024 00:00", 1)};
        const QVariantList left{row(7, "A12", 0, "01/01/2024 12:00", 6)};
        const QVector<PatientSeries> grouped = Rules::group(left, right, input());
        // The position is resolved on the ordered series but the row is looked up in the unsorted
        // ones, so the identity has to work without the order.
        const Rules::Identity identity = Rules::selectionIdentity(Rules::ordered(grouped), eye, position);
        QCOMPARE(identity.valid, !key.isEmpty());
        const QVariantMap found = Rules::findRow(grouped, identity);
        if (key.isEmpty()) {
            QVERIFY(found.isEmpty());
            return;
        }
        QCOMPARE(identity.key, key);
        QCOMPARE(identity.goodResultNumber.toInt(), number);
        QCOMPARE(found.value("dateTime").toString(), identity.dateTime);
        QCOMPARE(Rules::groupKey(found), key);
        // The series regrouped without its newest row renumbers it: the number names another row.
        QVariantList fewer = eye == "OS" ? left : right;
        fewer.removeFirst();
        const QVector<PatientSeries> again =
            eye == "OS" ? Rules::group(fewer, right, input()) : Rules::group(left, fewer, input());
        // Without its 10:00 row, A12 has only the 09:00 one, numbered 1 as before. Number 2 then
        // finds nothing and number 1 still finds 09:00; what must not happen is a row with another
        // date.
        const QVariantMap afterwards = Rules::findRow(again, identity);
        if (!afterwards.isEmpty())
            QCOMPARE(afterwards.value("dateTime").toString(), identity.dateTime);
        Rules::Identity text = identity;
        text.goodResultNumber = QString::number(number);
        QVERIFY2(Rules::findRow(grouped, text).isEmpty(), "a text number is another value");
    }

    // Stored rows of every kind (texts for numbers, a text number, no sphere, no cylinder, a
    // hidden row, no number, no keratometric power, a keratometry error, no patient, an ISO
    // date): the series in the order made and newest first (an unturned ISO date last), the first
    // date, the counts without the hidden rows, every row numbered anew in its place and its raw
    // copy as given, and each position of the menu naming the row found again by its identity.
    void storedRowsOfEveryKind()
    {
        // Adds the keratometric values to row() and lets a case take a key away: an invalid
        // QVariant in extra removes it, as for a column that was not delivered.
        const auto stored = [](const QVariant &patientId, const QVariant &serial, const QVariant &reset,
                               const QString &dateTime, const QVariant &number, const QVariantMap &extra) {
            QVariantMap r = row(patientId, serial, reset, dateTime, number, extra);
            for (const char *key : {"k1Mm", "k2Mm", "kAvgMm"})
                r.insert(key, 7.7);
            for (const char *key : {"k1Diopter", "k2Diopter", "kAvgDiopter", "kCylDiopter"})
                r.insert(key, 43.8);
            r.insert("k1Axis", 180);
            r.insert("k2Axis", 90);
            r.insert("kCylAxis", 90);
            r.insert("kErrorType", extra.value("kErrorType", 0));
            r.insert("spotSize", extra.value("spotSize", "4"));
            // Applied again after the fixed values above, since those have overwritten what row()
            // took from extra, such as the kAvgMm of 0.
            for (const auto &[key, value] : extra.toStdMap()) {
                if (value.isValid())
                    r.insert(key, value);
                else
                    r.remove(key);
            }
            return r;
        };
        const QVariantList right{
            stored(7, "A12", 0, "02/01/2024 10:00", 4, {{"s", "-1.30"}, {"c", "-0.40"}, {"a", "87"}, {"tag", "a12 4"}}),
            stored(7, "A12", 0, "02/01/2024 09:00", 2,
                   {{"s", "0.125"}, {"c", "-2.675"}, {"a", "178"}, {"tag", "a12 2"}}),
            stored(7, "A12", 0, "02/01/2024 08:00", "7", {{"s", 1.005}, {"c", -0.0625}, {"a", 91.6}, {"tag", "text"}}),
            stored(7, "A12", 0, "02/01/2024 07:00", 1, {{"s", ""}, {"tag", "no sphere"}}),
            stored(7, "A12", 0, "02/01/2024 06:00", 3, {{"c", QVariant()}, {"display", false}, {"tag", "hidden"}}),
            stored(3, "N1", 1, "31/12/2023 23:59", 1, {{"s", "x"}, {"measureMode", 2}, {"tag", "n1 no number"}}),
            stored(9, "B", 0, "01/01/2024 00:00", 1, {{"kAvgMm", 0}, {"spotSize", "6"}, {"zk6", "0.1"}, {"tag", "b"}}),
            stored(8, "A", 0, "01/01/2024 00:00", 1, {{"kCylDiopter", QVariant()}, {"tag", "a no k power"}}),
            stored(8, "A", 0, "01/01/2024 00:00", 5, {{"kErrorType", 3}, {"tag", "a kerato error"}}),
            stored(QVariant(), "Z", QVariant::fromValue(nullptr), "2023-12-31 10:00", 1, {{"tag", "no patient"}})};
        const QVariantList left{
            stored(7, "A12", 0, "01/01/2024 12:00", 6, {{"s", "2"}, {"c", "-0.5"}, {"tag", "a12 left"}}),
            stored(8, "A", 0, "01/01/2024 00:00", 2, {{"s", -0.124}, {"tag", "a left"}}),
            stored(5, "C", 2, "15/03/2025 08:00:00", 1, {{"display", false}, {"tag", "c hidden"}})};
        const auto tags = [](const QVariantList &rows) {
            QStringList out;
            for (const QVariant &r : rows)
                out << r.toMap().value("tag").toString();
            return out;
        };
        // Grouping, order, numbering and menu positions must come out the same with and without
        // keratometry, so one set of expectations serves both.
        for (const bool keratometry : {false, true}) {
            const QVector<PatientSeries> grouped = Rules::group(left, right, input(0, keratometry));
            QCOMPARE(keysOf(grouped), (QStringList{"7_A12_0", "8_A_0", "5_C_2", "3_N1_1", "9_B_0", "_Z_"}));
            const QVector<PatientSeries> ordered = Rules::ordered(grouped);
            // The turned dates sort as text, newest first. The ISO date became "--2023-12-31
            // 10:00", and a dash sorts below any digit, so that series ends up last although its
            // day equals N1's.
            QCOMPARE(keysOf(ordered), (QStringList{"5_C_2", "7_A12_0", "8_A_0", "9_B_0", "3_N1_1", "_Z_"}));
            QCOMPARE(ordered.last().sortKey, QStringLiteral("--2023-12-31 10:00"));
            QString key, date;
            QVERIFY(Rules::firstDate(grouped, &key, &date));
            // The series are given in the order made, so A12 provides the date even though C is
            // newer.
            QCOMPARE(date, QStringLiteral("02/01/2024 10:00"));
            const PatientSeries &a12 = grouped.at(0);
            QCOMPARE(tags(a12.rightRows), (QStringList{"a12 4", "a12 2", "text", "no sphere", "hidden"}));
            // The hidden row is numbered like the others, and the stored numbers 4, 2, "7", 1 and
            // 3 play no part.
            QCOMPARE(numbers(a12.rightRows), (QVariantList{5, 4, 3, 2, 1}));
            QCOMPARE(numbers(a12.rawRightRows), (QVariantList{4, 2, "7", 1, 3}));
            QCOMPARE(a12.rawRightRows.first().toMap().value("s"), QVariant("-1.30"));
            // Five right rows but four tests, as the hidden one is not counted.
            QCOMPARE((QList<int>{a12.nRightTests, a12.nLeftTests}), (QList<int>{4, 1}));
            const QVariantMap shown = a12.rightRows.first().toMap();
            QCOMPARE(
                (QList<double>{shown.value("s").toDouble(), shown.value("c").toDouble(), shown.value("a").toDouble()}),
                (QList<double>{-1.25, -0.5, 85}));
            QCOMPARE(a12.rightRows.at(3).toMap().value("s"), QVariant(""));
            // C has only a hidden row: it counts no tests, yet the series exists and its row can
            // still be chosen.
            QCOMPARE(grouped.at(2).nLeftTests, 0);
            QCOMPARE(grouped.at(5).patientId, QString());
            QCOMPARE(grouped.at(5).resetIndex, QString());

            QStringList found;
            for (const QString eye : {"OD", "OS"}) {
                // Runs past the end for both eyes: there are 5 + 2 + 1 + 1 + 1 = 10 right rows and
                // three left ones, hidden rows included, since the menu lists them too.
                for (int position = 1; position <= 12; ++position) {
                    const Rules::Identity identity = Rules::selectionIdentity(ordered, eye, position);
                    QCOMPARE(identity.valid, position <= (eye == "OD" ? 10 : 3));
                    if (!identity.valid)
                        continue;
                    const QVariantMap row = Rules::findRow(grouped, identity);
                    QCOMPARE(row.value("dateTime").toString(), identity.dateTime);
                    found << row.value("tag").toString();
                }
            }
            // The right eye starts with A12, as the newest series C has no right rows; for the
            // left eye C comes first.
            QCOMPARE(found,
                     (QStringList{"a12 4", "a12 2", "text", "no sphere", "hidden", "a no k power", "a kerato error",
                                  "b", "n1 no number", "no patient", "c hidden", "a12 left", "a left"}));
        }
        QVERIFY(Rules::group({}, {}, input()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstPatientSeriesRules)
#include "tst_patientseriesrules.moc"
