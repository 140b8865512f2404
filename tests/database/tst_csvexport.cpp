/*
 * Tests the CSV export from its smallest helpers up to whole files: field quoting, rounding,
 * screening maps, ages and eye pairing, then selections, golden files, the export claim, and
 * progress with cancellation. Most whole exports read one shared store that initTestCase() builds
 * once and no slot adds rows to; tests that need other rows build a fixture of their own. The
 * shared settings file and the written CSV do change from slot to slot, so a test sets the
 * screening switch it depends on. A direct call of exportClaimedTo() stands between tryClaim() and
 * release().
 */
#include "CsvExport.h"
#include "CsvFormat.h"
#include "DisplayRounding.h"
#include "ExportSelection.h"
#include "PatientAge.h"
#include "PatientFixture.h"
#include "ScreeningRows.h"
#include "ScriptedScreening.h"
#include "Timing.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cmath>

namespace {
// The day that ages are counted to. The expected months and the golden files hold for this date,
// so changing it means working them out again.
const QDate Today(2026, 12, 15);

// A missing file and an empty one both come back as an empty array, so a caller that must tell
// them apart has to check for that itself.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString goldenPath(const QString &name)
{
    // The variable has to name the source folder; when it is unset, the path starts at /tests and
    // no golden file is found.
    return qEnvironmentVariable("ZV_TEST_SOURCE_DIR") + QStringLiteral("/tests/database/golden/") + name;
}

// Compares with the golden file; ZV_UPDATE_GOLDEN=1 rewrites it instead.
void compareGolden(const QByteArray &actual, const QString &name)
{
    // Only the presence of the variable counts, so the value 0 rewrites the files too. In this
    // mode nothing is compared.
    if (qEnvironmentVariableIsSet("ZV_UPDATE_GOLDEN")) {
        QFile f(goldenPath(name));
        // The QtTest macros leave the function they stand in, which is why this helper returns
        // void; after a failure here the calling slot still runs on.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(actual);
        return;
    }
    const QByteArray golden = readAll(goldenPath(name));
    // Turns a missing golden file into a failure that names it, instead of a puzzling difference
    // in the first line.
    QVERIFY2(!golden.isEmpty(), qPrintable(name));
    if (actual != golden) {
        // Comparing line by line makes the failure report show the first line that differs, not
        // two whole files.
        const QList<QByteArray> a = actual.split('\n'), g = golden.split('\n');
        for (qsizetype i = 0; i < std::min(a.size(), g.size()); ++i)
            QCOMPARE(a.at(i), g.at(i));
        // Catches the case where one text is the beginning of the other: with 10 and 11 lines the
        // loop finds 10 equal pairs and only the counts differ.
        QCOMPARE(a.size(), g.size());
    }
}

// One selection entry as the export receives it. Patient 0, serial number % and reset index 0 each
// stand for any; the study ID is a JSON value so that it can be null, which selects unassigned
// results.
QJsonObject item(int patientId, const QString &serial, int reset, const QJsonValue &studyId)
{
    return QJsonObject{{"patientId", patientId}, {"serialNumber", serial}, {"resetIndex", reset}, {"studyId", studyId}};
}

// Records after the header; line breaks inside quoted fields do not count.
int recordCount(const QByteArray &csv)
{
    // A doubled quote inside a field flips the state twice and leaves it unchanged. A header line
    // followed by a record with "one, line break, two" in quotes has three line feeds, two of them
    // outside quotes, which gives 1 record. Each record must end in a line feed to be counted, and
    // an empty text gives -1.
    int records = 0;
    bool quoted = false;
    for (char c : csv) {
        if (c == '"')
            quoted = !quoted;
        else if (c == '\n' && !quoted)
            ++records;
    }
    return records - 1;
}

// The smallest results row the screening helpers can work with; tests add the identifying columns
// where they need them.
QVariantMap row(double sphere, double cylinder, double axis)
{
    return {{"sphere", sphere}, {"cylinder", cylinder}, {"axis", axis}, {"se", sphere + cylinder / 2}};
}
} // namespace

// QtTest runs the private slots in the order they are declared. A slot with a partner named _data
// runs once for each row of that partner, and QFETCH reads the row's columns by name.
class TstCsvExport : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots; when it fails, QtTest skips them, so no test works on a
    // half-filled store.
    void initTestCase() { QVERIFY(m_fx.build()); }

    // Two independent steps are tested. Text that a spreadsheet could take for a formula gets a
    // leading apostrophe, unless it is a plain number; a field holding a comma, quote, line feed
    // or carriage return is then put in quotes.
    void quoting_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Main St 5"
                               << "Main St 5";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("comma and quotes") << "a, \"b\""
                                          << "\"a, \"\"b\"\"\"";
        // The count of quotes is what matters: one opening quote plus two doubled ones make five
        // before the x, one doubled plus the closing one make three after it.
        QTest::newRow("quotes first, doubled and last") << "\"\"x\""
                                                        << "\"\"\"\"\"x\"\"\"";
        QTest::newRow("line break") << "one\ntwo"
                                    << "\"one\ntwo\"";
        QTest::newRow("carriage return") << "one\rtwo"
                                         << "\"one\rtwo\"";
        QTest::newRow("formula") << "=1+2"
                                 << "'=1+2";
        // The apostrophe is added before the quoting and so ends up inside the quotes.
        QTest::newRow("formula with comma") << "=SUM(A1,A2)"
                                            << "\"'=SUM(A1,A2)\"";
        QTest::newRow("plus text") << "+CMD"
                                   << "'+CMD";
        QTest::newRow("at") << "@x"
                            << "'@x";
        QTest::newRow("tab") << "\tx"
                             << "'\tx";
        // Negative refractions are ordinary values here, and an apostrophe would turn them into
        // text.
        QTest::newRow("negative number") << "-3"
                                         << "-3";
        QTest::newRow("exponent") << "-1.5e-05"
                                  << "-1.5e-05";
        QTest::newRow("plus number") << "+2.25"
                                     << "+2.25";
        // Not a number, yet written as it is, because the export itself uses a lone dash as the
        // mark for a value that does not apply.
        QTest::newRow("lone dash") << "-"
                                   << "-";
        QTest::newRow("dash text") << "-x"
                                   << "'-x";
        QTest::newRow("leading point") << "-.5"
                                       << "-.5";
        QTest::newRow("trailing point") << "-1."
                                        << "-1.";
        // A sign and a point without any digit do not make a number, so this counts as text.
        QTest::newRow("lone point") << "-."
                                    << "'-.";
        QTest::newRow("open exponent") << "-1e"
                                       << "'-1e";
        QTest::newRow("signed open exponent") << "-1e+"
                                              << "'-1e+";
        QTest::newRow("two points") << "-1.2.3"
                                    << "'-1.2.3";
        // In the regular expression, $ also matches just before one final line feed, so this still
        // passes as a number: it is quoted but gets no apostrophe. With two line feeds, as in the
        // next row, the match fails.
        QTest::newRow("number before final line feed") << "-1\n"
                                                       << "\"-1\n\"";
        QTest::newRow("two final line feeds") << "-1\n\n"
                                              << "\"'-1\n\n\"";
        // Only 0 to 9 count as digits, which is what \d means in QRegularExpression unless Unicode
        // properties are switched on.
        QTest::newRow("other decimal digits")
            << QString::fromUtf8("-\u0661\u0662") << QString::fromUtf8("'-\u0661\u0662");
    }
    void quoting()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(CsvFormat::field(field), written);
        // The returning form and both appending forms have to agree for each row. The text already
        // in the buffer shows that the field is added after it and does not replace it.
        QString line = QStringLiteral("a,");
        CsvFormat::appendField(line, field);
        QCOMPARE(line, QStringLiteral("a,") + written);
        std::u16string raw = u"a,";
        CsvFormat::appendField(raw, field);
        QCOMPARE(QString::fromStdU16String(raw), QStringLiteral("a,") + written);
        // The plain-number rule as the regular expression states it.
        static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
        // Compares the function with the expression for each row, including the empty field and
        // the lone dash, which are both no number.
        QCOMPARE(CsvFormat::isPlainNumber(field), number.match(field).hasMatch());
    }

    void valueForms()
    {
        // Six significant digits without trailing zeros: 332 / 7.8 is 42.56410..., written
        // 42.5641, and -3.0 is written -3.
        QCOMPARE(CsvFormat::general6(-3.0), QString("-3"));
        QCOMPARE(CsvFormat::general6(2.25), QString("2.25"));
        QCOMPARE(CsvFormat::general6(332.0f / 7.8f), QString("42.5641"));
        QCOMPARE(CsvFormat::valueText(QVariant(0.1)), QString("0.1"));
        QCOMPARE(CsvFormat::valueText(QVariant(7)), QString("7"));
        // A null value of type double has to give an empty field, not the 0 that converting it
        // would give.
        QCOMPARE(CsvFormat::valueText(QVariant(QMetaType(QMetaType::Double))), QString());
        // The database numbers these columns from 1 and the header from 0. The shift ends at zk21;
        // zk22 and names without a number pass through unchanged.
        QCOMPARE(CsvFormat::headerName("zk1"), QString("zk0"));
        QCOMPARE(CsvFormat::headerName("zk21"), QString("zk20"));
        QCOMPARE(CsvFormat::headerName("zk22"), QString("zk22"));
        QCOMPARE(CsvFormat::headerName("zkX"), QString("zkX"));
    }

    void displayRounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("precision");
        QTest::addColumn<double>("display");
        QTest::addColumn<double>("map");
        // Precision 0 is steps of 0.25, 1 of 0.125 and 2 of 0.01. Halves go away from zero: -1.125
        // / 0.25 = -4.5 becomes -5 steps, which is -1.25.
        QTest::newRow("-1.125 quarter") << -1.125 << 0 << -1.25 << -1.25;
        QTest::newRow("1.125 quarter") << 1.125 << 0 << 1.25 << 1.25;
        QTest::newRow("-0.0625 eighth") << -0.0625 << 1 << -0.125 << -0.125;
        QTest::newRow("0.126 hundredth") << 0.126 << 2 << 0.13 << 0.13;
        // A precision that is not known falls back to quarter steps: 0.375 is one and a half steps
        // and becomes 0.5.
        QTest::newRow("unknown precision") << 0.375 << 7 << 0.5 << 0.5;
        // Decimal halves a rounding error below the half in binary step as the halves they are.
        QTest::newRow("1.005 hundredth") << 1.005 << 2 << 1.01 << 1.01;
        QTest::newRow("-2.675 hundredth") << -2.675 << 2 << -2.68 << -2.68;
    }
    void displayRounding()
    {
        QFETCH(double, value);
        QFETCH(int, precision);
        QFETCH(double, display);
        QFETCH(double, map);
        // A variable of its own, as the fetched value is needed unchanged for the second call.
        double v = value;
        QCOMPARE(DisplayRounding::roundDiopter(v, precision), display);
        QCOMPARE(DisplayRounding::roundDiopterMap(value, precision), map);
    }

    // On quarter steps -0.1 rounds to zero. Since -0.0 == 0.0 is true, a comparison could not tell
    // the two zeros apart; signbit can. A negative zero would be printed with its minus sign.
    void negativeZeroOnlyInDisplayForm()
    {
        double v = -0.1;
        DisplayRounding::roundDiopter(v, 0);
        QVERIFY(std::signbit(v));
        QVERIFY(!std::signbit(DisplayRounding::roundDiopterMap(-0.1, 0)));
    }

    void screeningMap_data()
    {
        QTest::addColumn<int>("notation");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("hyperopia");
        QTest::addColumn<double>("myopia");
        // The row -1.0 / -2.0 x 90 in plus notation: sphere -1 + -2 = -3, cylinder +2, axis 90 +
        // 90 = 180, given as 0. Hyperopia and myopia are the powers of the two meridians, -1 and
        // -3, and must not change with the notation.
        QTest::newRow("plus cylinder") << 1 << -3.0 << 2.0 << 0.0 << -1.0 << -3.0;
        QTest::newRow("minus cylinder") << 0 << -1.0 << -2.0 << 90.0 << -1.0 << -3.0;
    }
    void screeningMap()
    {
        QFETCH(int, notation);
        QFETCH(double, s);
        QFETCH(double, c);
        QFETCH(double, a);
        QFETCH(double, hyperopia);
        QFETCH(double, myopia);
        const ScreeningRows rows({notation, 0, 1, 3});
        QVariantMap r = row(-1.0, -2.0, 90);
        // A radius of 7.5 mm has to come out as 337.5 / 7.5 = 45.0 dioptres below.
        r.insert("k_avg_mm", 7.5);
        r.insert("k_cyl_diopter", -1.5);
        const QVariantMap m = rows.buildScreeningMap(r);
        QCOMPARE(m.value("s").toDouble(), s);
        QCOMPARE(m.value("c").toDouble(), c);
        QCOMPARE(m.value("a").toDouble(), a);
        QCOMPARE(m.value("hyperopia").toDouble(), hyperopia);
        QCOMPARE(m.value("myopia").toDouble(), myopia);
        QCOMPARE(m.value("astigmatism").toDouble(), 2.0);
        QCOMPARE(m.value("kAvgDiopter").toDouble(), 45.0);
        // The astigmatism is the size of the cylinder without its sign, whereas kCylDiopter in the
        // next check takes its sign from the notation.
        QCOMPARE(m.value("kAstigmatism").toDouble(), 1.5);
        QCOMPARE(m.value("kCylDiopter").toDouble(), notation == 1 ? 1.5 : -1.5);
        // The row has no k1_mm, so the radius reads as 0 and the power has to be 0 instead of the
        // result of a division by zero.
        QCOMPARE(m.value("k1Diopter").toDouble(), 0.0); // radius 0
    }

    void rmsHoa_data()
    {
        QTest::addColumn<double>("pupil");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("available");
        QTest::addColumn<double>("rms");
        // The wavefront is brought to a 3 mm pupil, so a smaller one has nothing to offer and the
        // value counts as unavailable.
        QTest::newRow("pupil 2.9") << 2.9 << 0 << 7 << false << 0.0;
        QTest::newRow("pupil 3, plain") << 3.0 << 0 << 7 << true << 1.0;
        // A third order term shrinks with the cube of the pupil ratio: (3 / 6)^3 = 0.125.
        QTest::newRow("pupil 6, third order") << 6.0 << 0 << 7 << true << 0.125;
        // The value is available, but this fifth order term has no third order term to feed into
        // and adds nothing itself.
        QTest::newRow("fifth order without partner") << 6.0 << 0 << 16 << true << 0.0;
        // With the ratio 0.5, the share passed down to third order is sqrt(24) * (1 - 0.25) *
        // 0.125, about 0.459.
        QTest::newRow("fifth order into third") << 6.0 << 0 << 18 << true << std::sqrt(24.0) * 0.75 * 0.125;
        // The pupil is wide enough here; the measuring mode alone makes the value unavailable.
        QTest::newRow("keratometry mode") << 6.0 << 2 << 7 << false << 0.0;
    }
    void rmsHoa()
    {
        QFETCH(double, pupil);
        QFETCH(int, mode);
        QFETCH(int, column);
        QFETCH(bool, available);
        QFETCH(double, rms);
        const ScreeningRows rows({0, 0, 1, 3});
        // A single coefficient of 1.0 is set and the others are missing, so the root mean square
        // is just the size of that one scaled term.
        QVariantMap r{{"pupil", pupil}, {"measure_mode", mode}, {QString("zk%1").arg(column), 1.0}};
        QVariantMap m = rows.buildScreeningMap(r);
        // Works on the map that buildScreeningMap() has filled and adds its two entries there, so
        // it has to come second.
        ScreeningRows::addRmsHoa(m);
        QCOMPARE(m.value("rmshoaAvailable").toBool(), available);
        QVERIFY(std::abs(m.value("rmshoa").toDouble() - rms) < 1e-12);
    }

    void age_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<int>("months");
        // From December 2020 to December 2026 is 72 months, but the 15th comes before the 31st, so
        // the last month is not complete and 71 remain.
        QTest::newRow("d/m/y before the day") << "31/12/2020" << 71;
        // Six years and six months, complete on this very day: 78.
        QTest::newRow("iso") << "2020-06-15" << 78;
        QTest::newRow("padded") << "  2020-06-15 " << 78;
        // An age of zero is not taken as an age. Birthdays of today, in the future, empty or
        // unreadable all fall back to 60 months.
        QTest::newRow("today") << "2026-12-15" << 60;
        QTest::newRow("future") << "16/12/2026" << 60;
        QTest::newRow("empty") << "" << 60;
        // Has the right form but names no day of the calendar, so it must not roll over into
        // March.
        QTest::newRow("not a date") << "31/02/2020" << 60;
        QTest::newRow("two parts") << "12/2020" << 60;
    }
    void age()
    {
        QFETCH(QString, birthday);
        QFETCH(int, months);
        QVariantMap r = row(-1.0, -0.5, 90);
        r.insert("patient_id", 4);
        r.insert("device_serial_number", "S");
        r.insert("reset_index", 1);
        r.insert("eye", "OD");
        r.insert("measurement_number", 1);
        r.insert("patient_birthday", birthday);
        ScriptedScreening screening;
        const ScreeningRows::PrePass pre = ScreeningRows({0, 0, 1, 3}).prePass({r}, {"refraction"}, screening, Today);
        // Ages are kept per series under the key patient|serial number|reset index.
        QCOMPARE(pre.ageMonths.value("4|S|1"), months);
        // The same age as the batch and the report.
        QCOMPARE(months, PatientAge::screeningMonths(birthday, Today));
    }

    void pairing()
    {
        // OD 1, 2, 3 and OS 2, 5 pair (1, 2) and (2, 5); OD 3 keeps only its prism.
        QList<QVariantMap> rows;
        // The lambda adds rows of one series, each with spherical equivalent sphere - 0.25. The
        // prisms are texts as stored, and the dash on the left has to read as 0.
        auto add = [&](const char *eye, int number, double sphere) {
            QVariantMap r = row(sphere, -0.5, 90);
            r.insert("patient_id", 4);
            r.insert("device_serial_number", "S");
            r.insert("reset_index", 1);
            r.insert("eye", eye);
            r.insert("measurement_number", number);
            r.insert("subjective_prism_right", "2.5");
            r.insert("subjective_prism_left", "-");
            rows << r;
        };
        add("OD", 1, -1.0);
        add("OD", 2, -1.0);
        add("OD", 3, -1.0);
        add("OS", 2, -3.0);
        add("OS", 5, -1.5);
        ScriptedScreening screening;
        const ScreeningRows helper({0, 0, 1, 3});
        const ScreeningRows::PrePass pre = helper.prePass(rows, {"refraction"}, screening, Today);
        // One entry for each row, the unpaired one included.
        QCOMPARE(pre.binocular.size(), 5);
        // The difference of the spherical equivalents: OD 1 has -1.25 and OS 2 has -3.25, so 2.0.
        // Both eyes of a pair carry the same figure; OD 2 with OS 5 gives -1.25 against -1.75, so
        // 0.5.
        QCOMPARE(pre.binocular.value("4|S|1|OD|1").anisometropia, 2.0);
        QCOMPARE(pre.binocular.value("4|S|1|OS|2").anisometropia, 2.0);
        QCOMPARE(pre.binocular.value("4|S|1|OD|2").anisometropia, 0.5);
        QVERIFY(!pre.binocular.value("4|S|1|OD|3").anisometropiaAvailable);
        QCOMPARE(pre.binocular.value("4|S|1|OD|3").prismRight, 2.5);
        QCOMPARE(pre.binocular.value("4|S|1|OS|2").prismLeft, 0.0);
        // the representative pair (OD 1, OS 2): myopia -3.5 of OS fails
        QVERIFY(pre.verdicts.value("4|S|1").hasMeasurements);
        QVERIFY(!pre.verdicts.value("4|S|1").passed);
        // The rows carry no birthday, so the fallback age applies.
        QCOMPARE(pre.ageMonths.value("4|S|1"), 60);
        int age = 0;
        // Combines one row's own values with what the pre-pass found for its pair, and hands the
        // age back through the pointer. The rows must be the ones the pre-pass saw, because the
        // lookup goes by their keys.
        const QVariantMap m = helper.rowEvaluationMap(rows.at(0), pre, &age);
        QCOMPARE(m.value("anisometropia").toDouble(), 2.0);
        QCOMPARE(m.value("strabismus").toDouble(), 2.5);
        QCOMPARE(age, 60);
    }

    void selectionEntries()
    {
        // The first two items differ only in the patient and are merged into one entry. Patient 0
        // makes an entry for all patients. The object without a study ID and the bare number are
        // dropped, so five items leave two entries.
        const QJsonArray selection{item(3, "ZV%", 1, "00012"), item(5, "ZV%", 1, "00012"), item(0, "ZV%", 1, "00013"),
                                   QJsonObject{{"patientId", 4}, {"serialNumber", "X"}, {"resetIndex", 0}},
                                   QJsonValue(12)};
        QList<ExportSelection::Entry> entries = ExportSelection::entries(selection);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).patients, (QList<int>{3, 5}));
        QVERIFY(!entries.at(0).allPatients);
        QVERIFY(entries.at(1).allPatients);
        QVariantList values;
        const QString condition = ExportSelection::entryCondition(entries.at(0), "ENC", values);
        // The serial number is compared with =, so its % is an ordinary character here. The values
        // must come in the order of the question marks.
        QCOMPARE(condition, QString("(device_serial_number = ? AND reset_index = ? AND study_ID LIKE ? AND "
                                    "patient_id IN (?,?))"));
        QCOMPARE(values, (QVariantList{"ZV%", 1, "ENC", 3, 5}));
        // "%" alone names no serial number.
        values.clear();
        // Patient 0, serial number % and reset index 0 put no condition of their own into the
        // statement, and an empty study ID asks for unassigned results, so nothing is left to
        // bind.
        QCOMPARE(ExportSelection::entryCondition(ExportSelection::entries({item(0, "%", 0, "")}).at(0), "", values),
                 QString("(study_ID IS NULL)"));
        QVERIFY(values.isEmpty());
        QCOMPARE(ExportSelection::studyIdFilterClause(""), QString("study_ID IS NULL"));
        // A very long selection is split into statements SQLite accepts.
        QJsonArray many;
        // Each item has its own serial number, so none of them can be merged and the selection
        // keeps its full size.
        for (int i = 1; i <= 3000; ++i)
            many.append(item(i, QString("S%1").arg(i), 1, QJsonValue::Null));
        const QList<BoundStatement> statements =
            ExportSelection::firstStage(ExportSelection::entries(many), FieldCipher::passphrase());
        QVERIFY(statements.size() > 1);
        for (const BoundStatement &s : statements)
            QVERIFY(s.values.size() <= 900);
    }

    void selectionExports_data()
    {
        QTest::addColumn<QJsonArray>("selection");
        QTest::addColumn<int>("lines");
        // An empty selection exports the whole store, ten rows. A selection whose items are all
        // incomplete is treated the same way.
        QTest::newRow("empty") << QJsonArray{} << 10;
        QTest::newRow("incomplete items") << QJsonArray{QJsonObject{{"patientId", 1}}} << 10;
        // Three rows of one device and one of the other are assigned to 00001. The four rows of
        // the next case are the two unassigned series with two rows each.
        QTest::newRow("study patient everywhere") << QJsonArray{item(0, "%", 0, "00001")} << 4;
        QTest::newRow("no study patient") << QJsonArray{item(0, "%", 0, QJsonValue::Null)} << 4;
        QTest::newRow("one series") << QJsonArray{item(7, "ZV100001", 2, "00002")} << 2;
        // Items naming no stored series write no file at all (-1).
        QTest::newRow("matches nothing") << QJsonArray{item(9, "XX", 1, "")} << -1;
        QTest::newRow("patient without results") << QJsonArray{item(0, "%", 0, "99999")} << -1;
        QTest::newRow("study id is bound") << QJsonArray{item(0, "%", 0, "' OR 1=1 --")} << -1;
    }
    void selectionExports()
    {
        QFETCH(QJsonArray, selection);
        QFETCH(int, lines);
        m_fx.setScreeningMode(false);
        const QString target = m_fx.base() + "/../selection.csv";
        // The data rows share one target path, so a file left by the previous row would make the
        // check for a missing file meaningless.
        QFile::remove(target);
        QVERIFY(CsvExport::tryClaim());
        const CsvExport::Outcome outcome =
            CsvExport::exportClaimedTo(m_fx.base(), target, {}, selection, nullptr, Today);
        // Released before anything is compared: a failing QCOMPARE returns from the slot at once,
        // and a claim still held would make the exports of later tests fail too.
        CsvExport::release();
        if (lines < 0) {
            QCOMPARE(outcome, CsvExport::Outcome::NothingSelected);
            QVERIFY(!QFile::exists(target));
            return;
        }
        QCOMPARE(outcome, CsvExport::Outcome::Written);
        QCOMPARE(recordCount(readAll(target)), lines);
    }

    // Serial numbers holding the LIKE wildcards select only their own device's results.
    void selectionSerialsMatchExactly_data()
    {
        QTest::addColumn<QJsonArray>("selection");
        QTest::addColumn<QStringList>("serials");
        // As a LIKE pattern ZV_1 would also match ZVA1.
        QTest::newRow("underscore") << QJsonArray{item(1, "ZV_1", 1, QJsonValue::Null)} << QStringList{"ZV_1"};
        // As a pattern this would match all four serial numbers in the store.
        QTest::newRow("percent inside") << QJsonArray{item(0, "ZV%", 0, QJsonValue::Null)} << QStringList{"ZV%"};
        QTest::newRow("percent alone is any")
            << QJsonArray{item(1, "%", 1, QJsonValue::Null)} << QStringList{"ZV%", "ZV_1", "ZVA1", "ZVAB"};
        // LIKE ignores the case of ASCII letters and would find ZVA1 for zva1. Null and an empty
        // text both stand for unassigned results.
        QTest::newRow("case counts") << QJsonArray{item(1, "zva1", 1, QJsonValue::Null), item(1, "ZV_1", 1, "")}
                                     << QStringList{"ZV_1"};
        QTest::newRow("two devices") << QJsonArray{item(1, "ZV_1", 1, QJsonValue::Null), item(1, "ZVAB", 1, "")}
                                     << QStringList{"ZV_1", "ZVAB"};
    }
    void selectionSerialsMatchExactly()
    {
        QFETCH(QJsonArray, selection);
        QFETCH(QStringList, serials);
        // A store of its own, so that the four rows below are all there is to find.
        PatientFixture fx;
        QVERIFY(fx.initialise());
        for (const QString &serial :
             {QStringLiteral("ZV_1"), QStringLiteral("ZVA1"), QStringLiteral("ZV%"), QStringLiteral("ZVAB")})
            QVERIFY(fx.result(PatientFixture::measurement(serial, 1, 1, "OD", 1, "01/03/2025 10:00", -1, 0, 0)));
        fx.setScreeningMode(false);
        QVERIFY(CsvExport::exportToCSV(fx.base(), {}, selection, nullptr, Today));
        const QList<QByteArray> lines = readAll(CsvExport::csvFile(fx.base())).split('\n');
        const int serialAt =
            static_cast<int>(lines.at(0).split(',').indexOf(CsvFormat::headerName("device_serial_number").toUtf8()));
        QVERIFY(serialAt >= 0);
        QStringList exported;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // The text ends in a line feed, so the split leaves an empty last element. Splitting
            // at each comma is enough because these rows belong to no patient and hold no quoted
            // text.
            if (!lines.at(i).isEmpty())
                exported << QString::fromUtf8(lines.at(i).split(',').at(serialAt));
        }
        // The test is about which devices are exported, so both lists are sorted to leave the
        // order of the rows out of it.
        exported.sort();
        serials.sort();
        QCOMPARE(exported, serials);
    }

    // Keratometry is exported for the keratometry model ("K" serials) alone: the others show "-"
    // in k_error_type and the eleven keratometry fields, and keep their refraction. A keratometry
    // model's result taken in refraction-only mode, or with a keratometry error, keeps its error
    // code and shows "-" in the eleven fields, as on its card.
    void keratometryOfTheKeratometryModelOnly()
    {
        PatientFixture fx;
        QVERIFY(fx.initialise());
        for (const QString &serial :
             {QStringLiteral("K3100017"), QStringLiteral("ZV1-SIM-0810"), QStringLiteral("N2100044")})
            QVERIFY(fx.result(PatientFixture::measurement(serial, 1, 1, "OD", 1, "01/03/2025 10:00", -1, 0, 0)));
        // The serial number starts with K, but the mode says refraction only; the eleven fields
        // have to be dashes even though the row stores keratometry figures.
        QVariantMap refractionOnly =
            PatientFixture::measurement("K3100018", 1, 1, "OD", 1, "01/03/2025 10:00", -1, 0, 0);
        refractionOnly.insert("measure_mode", 1);
        QVERIFY(fx.result(refractionOnly));
        QVariantMap keratometryError =
            PatientFixture::measurement("K3100019", 1, 1, "OD", 1, "01/03/2025 10:00", -1, 0, 0);
        keratometryError.insert("k_error_type", 3);
        QVERIFY(fx.result(keratometryError));
        fx.setScreeningMode(false);
        for (int notation : {0, 1}) {
            CsvExportOptions options;
            options.cylinderNotation = notation;
            QVERIFY(CsvExport::exportToCSV(fx.base(), options, {}, nullptr, Today));
            const QList<QByteArray> lines = readAll(CsvExport::csvFile(fx.base())).split('\n');
            const QList<QByteArray> header = lines.at(0).split(',');
            const int serialAt = int(header.indexOf(CsvFormat::headerName("device_serial_number").toUtf8()));
            const int errorAt = int(header.indexOf(CsvFormat::headerName("k_error_type").toUtf8()));
            // The four columns before the error code are read as the refraction further down, so
            // there must be at least that many.
            QVERIFY(serialAt >= 0 && errorAt > 4);
            QMap<QString, QStringList> keratometry, refraction;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QList<QByteArray> f = lines.at(i).split(',');
                // Passes over the empty element after the last line feed, and keeps the indexes
                // below inside the list.
                if (f.size() <= errorAt + 11)
                    continue;
                QStringList k, r;
                // The error code and the eleven fields after it, twelve columns in all.
                for (int c = errorAt; c <= errorAt + 11; ++c)
                    k << QString::fromUtf8(f.at(c));
                for (int c = errorAt - 4; c < errorAt; ++c)
                    r << QString::fromUtf8(f.at(c));
                keratometry.insert(QString::fromUtf8(f.at(serialAt)), k);
                refraction.insert(QString::fromUtf8(f.at(serialAt)), r);
            }
            // One entry per serial number; fewer would mean that rows were missing or too short.
            QCOMPARE(keratometry.size(), 5);
            const QStringList dashes(12, QStringLiteral("-"));
            QCOMPARE(keratometry.value("K3100018"), QStringList{"0"} + QStringList(11, QStringLiteral("-")));
            QCOMPARE(keratometry.value("K3100019"), QStringList{"3"} + QStringList(11, QStringLiteral("-")));
            // The powers are worked out from the radii: 337.5 / 7.8 gives 43.2692, while the row
            // stores 43.27. The cylinder below comes from them too, 45 - 43.26923 = 1.73077.
            QCOMPARE(keratometry.value("K3100017").mid(0, 5), (QStringList{"0", "7.5", "7.8", "45", "43.2692"}));
            // The corneal cylinder in the chosen notation.
            QCOMPARE(keratometry.value("K3100017").mid(9, 2),
                     notation == 0 ? (QStringList{"1.73077", "10"}) : (QStringList{"-1.73077", "100"}));
            QCOMPARE(keratometry.value("ZV1-SIM-0810"), dashes);
            QCOMPARE(keratometry.value("N2100044"), dashes);
            // The five rows were made with the same refraction, so leaving out the keratometry
            // must not alter these columns.
            QCOMPARE(refraction.value("ZV1-SIM-0810"), refraction.value("K3100017"));
            QCOMPARE(refraction.value("N2100044"), refraction.value("K3100017"));
        }
    }

    void goldenScreeningOff()
    {
        m_fx.setScreeningMode(false);
        CsvExportOptions options;
        // Differs from the default options so that this golden file also covers the other cylinder
        // notation and axis step.
        options.cylinderNotation = 1;
        options.axisPrecision = 1;
        ScriptedScreening screening;
        QVERIFY(CsvExport::exportToCSV(m_fx.base(), options, {}, &screening, Today));
        // A source is passed in, yet with the switch off the export must not even load it.
        QVERIFY(!screening.loaded);
        const QString path = CsvExport::csvFile(m_fx.base());
        // The file holds patient data in plain text, so only its owner may read or write it. Qt
        // reports the owner's rights a second time as those of the current user.
        QCOMPARE(QFile::permissions(path),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        compareGolden(readAll(path), "patientDB_notation1.csv");
    }

    void goldenScreeningOn()
    {
        m_fx.setScreeningMode(true);
        ScriptedScreening screening;
        QVERIFY(CsvExport::exportToCSV(m_fx.base(), {}, {}, &screening, Today));
        QVERIFY(screening.loaded);
        compareGolden(readAll(CsvExport::csvFile(m_fx.base())), "patientDB_screening.csv");
        // Puts the shared switch back to off for the slots that follow.
        m_fx.setScreeningMode(false);
    }

    // The export's screening columns follow the switch as the application reads it; earlier
    // builds took any value but "", "0" and "false" as on.
    void screeningSwitchAsTheSettingsReadIt_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("TRUE") << QByteArray("TRUE") << true;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("maybe") << QByteArray("maybe") << false;
        QTest::newRow("2") << QByteArray("2") << false;
        // QSettings splits an unquoted value at the comma and returns a list, which must not count
        // as on.
        QTest::newRow("a list") << QByteArray("true, true") << false;
    }
    void screeningSwitchAsTheSettingsReadIt()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, on);
        {
            // The braces end the life of the file object before the export starts; closing it
            // writes the buffered text, without which the export could read an empty file.
            QFile f(m_fx.root() + QStringLiteral("/settings/settings.ini"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("[SCREENING]\nSCREENING_MODE=" + value + "\n");
        }
        ScriptedScreening screening;
        QVERIFY(CsvExport::exportToCSV(m_fx.base(), {}, {}, &screening, Today));
        // Loading is the visible sign that the export took the switch as on.
        QCOMPARE(screening.loaded, on);
        m_fx.setScreeningMode(false);
    }

    void agesCountToTheApplicationClock()
    {
        m_fx.setScreeningMode(true);
        // The patient born on 2020-06-15 is 114 months old on this day instead of 78, which alters
        // the age-dependent cutoff of the scripted source.
        const QDate later(2030, 1, 1); // other ages than on the golden's day
        ScriptedScreening screening;
        QVERIFY(CsvExport::exportToCSV(m_fx.base(), {}, {}, &screening, later));
        const QByteArray explicitDay = readAll(CsvExport::csvFile(m_fx.base()));
        Timing::setToday(later);
        // Without a day argument the export has to take the application's clock, which was just
        // set to the same day.
        QVERIFY(CsvExport::exportToCSV(m_fx.base(), {}, {}, &screening));
        // A null date gives the clock back. This comes before the comparisons, since a failing one
        // leaves the slot at once and later tests would run on the wrong day.
        Timing::setToday(QDate());
        m_fx.setScreeningMode(false);
        QCOMPARE(readAll(CsvExport::csvFile(m_fx.base())), explicitDay);
        // Shows that the day matters at all; otherwise the comparison above would hold even if the
        // date were ignored.
        QVERIFY(explicitDay != readAll(goldenPath("patientDB_screening.csv")));
    }

    // One study_ID column, holding the study ID as typed; acuity columns name their notation.
    void headerNamesItsColumns()
    {
        m_fx.setScreeningMode(false);
        QVERIFY(CsvExport::exportToCSV(m_fx.base(), {}, {}, nullptr, Today));
        const QList<QByteArray> lines = readAll(CsvExport::csvFile(m_fx.base())).split('\n');
        const QList<QByteArray> header = lines.at(0).split(',');
        QCOMPARE(header.count("study_ID"), 1);
        for (const QByteArray &name : header) {
            // Visual acuity columns must say in which notation their figures are.
            if (name.contains("_va_") || name.startsWith("uncorrected_va"))
                QVERIFY2(name.endsWith("_logMAR"), name.constData());
        }
        const qsizetype studyAt = header.indexOf("study_ID");
        // The store holds the ID enciphered, so this also shows that it is deciphered on the way
        // out.
        QCOMPARE(lines.at(1).split(',').at(studyAt), QByteArray("00001"));
    }

    void oneExportAtATime()
    {
        QVERIFY(CsvExport::exportToCSV(m_fx.base(), {}, {}, nullptr, Today));
        const QByteArray before = readAll(CsvExport::csvFile(m_fx.base()));
        // Takes the place of an export that is still running.
        QVERIFY(CsvExport::tryClaim());
        // Asks for one series instead of the whole store, so that a file written in spite of the
        // claim would differ from the one read before.
        QVERIFY(
            !CsvExport::exportToCSV(m_fx.base(), {}, {QJsonArray{item(7, "ZV100001", 2, "00002")}}, nullptr, Today));
        CsvExport::release();
        QCOMPARE(readAll(CsvExport::csvFile(m_fx.base())), before);
    }

    void unopenableDatabaseFails()
    {
        QTemporaryDir dir;
        const QString base = dir.path() + "/patients";
        QDir().mkpath(base); // no Databases folder: SQLite cannot create the file
        QVERIFY(!CsvExport::exportToCSV(base, {}, {}, nullptr, Today));
        // The failed attempt must leave neither a CSV nor a new database file behind.
        QVERIFY(!QFile::exists(CsvExport::csvFile(base)));
        QVERIFY(!QFile::exists(DbConnection::patientDatabaseFile(base)));
    }

    // A store large enough for several progress steps: the figures grow to 100 and a stop,
    // wherever it comes, ends the export with no file and no staging file in the folder.
    void progressAndStop_data()
    {
        QTest::addColumn<bool>("screening");
        QTest::addColumn<int>("stopAt"); // -1: never; 0: before the start
        QTest::newRow("written") << false << -1;
        QTest::newRow("written, screening") << true << -1;
        QTest::newRow("stopped before the start") << false << 0;
        QTest::newRow("stopped in the rows") << false << 20;
        QTest::newRow("stopped as the rows end") << false << 100;
        // With screening the figures pass 50 on the way, so a stop at 20 falls into the first half
        // and the stop at 60 in the next row into the second.
        QTest::newRow("stopped in the rows, screening") << true << 20;
        QTest::newRow("stopped in the verdicts") << true << 60;
    }

    void progressAndStop()
    {
        QFETCH(bool, screening);
        QFETCH(int, stopAt);
        PatientFixture fx;
        QVERIFY(fx.initialise());
        // One recursive statement makes 3000 series of one row each. Calling result() for them
        // would open a connection 3000 times.
        QVERIFY(fx.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                        "INSERT INTO results (device_serial_number, patient_id, reset_index, eye, measurement_number, "
                        "datetime, sphere, cylinder, axis, se, k_error_type, measure_mode, device_result_id) "
                        "SELECT 'ZV200001', i, 1, 'OD', 1, '01/02/2024 09:00', -1.0, -0.5, 90, -1.25, 0, 0, i FROM n"));
        fx.setScreeningMode(screening);
        QTemporaryDir out;
        const QString target = out.path() + "/patientDB.csv";

        // Set from the start for stopAt 0, so the export finds the request before it has done
        // anything. It has to outlive the export, which gets only a pointer to it.
        std::atomic<bool> stop{stopAt == 0};
        QList<int> figures;
        CsvExportProgress progress;
        progress.cancel = &stop;
        progress.report = [&](int percent) {
            figures << percent;
            // The request is made from within the report, at the first figure that reaches stopAt,
            // so each run stops at the same place without any timing.
            if (stopAt > 0 && percent >= stopAt)
                stop = true;
        };
        ScriptedScreening source;
        QVERIFY(CsvExport::tryClaim());
        const CsvExport::Outcome outcome =
            CsvExport::exportClaimedTo(fx.base(), target, {}, {}, &source, Today, &progress);
        CsvExport::release();

        for (qsizetype i = 1; i < figures.size(); ++i)
            QVERIFY2(figures.at(i) > figures.at(i - 1), "the figures only grow");
        if (stopAt < 0) {
            QCOMPARE(outcome, CsvExport::Outcome::Written);
            QCOMPARE(recordCount(readAll(target)), 3000);
            // Guards the test itself, as a store too small to give several steps would leave the
            // stops in between untested.
            QVERIFY(figures.size() > 5);
            QCOMPARE(figures.last(), 100);
            if (screening)
                QVERIFY(figures.contains(50));
            return;
        }
        QCOMPARE(outcome, CsvExport::Outcome::Cancelled);
        // The comparison in brackets adds 1 when it is true. A stop at 20 or 60 must end below
        // 100, while a stop at 100 may have seen 100 itself because the limit is then 101.
        if (stopAt > 0)
            QVERIFY(!figures.isEmpty() && figures.last() >= stopAt && figures.last() < 100 + (stopAt == 100));
        // Hidden entries are listed too, so a staging file whose name starts with a dot would also
        // be found.
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

private:
    // Shared by the slots, with its rows fixed after initTestCase(). Its temporary folder goes
    // when the test object is destroyed.
    PatientFixture m_fx;
};

// Runs the slots with a QCoreApplication and needs no display. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstCsvExport)
#include "tst_csvexport.moc"
