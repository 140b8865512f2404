/*
 * Runs Qt Test slots that check how a guideline configuration, a measurement and an age in months
 * become a pass flag and a list of results per risk factor. Small builder functions produce the
 * nested QVariantMap configuration, so a slot states just the factors it cares about. Slots ending
 * in _data supply rows to the slot of the same base name, and the others build their own input.
 * The class has no fields, so no slot depends on what another one did. One slot compares the
 * map-based evaluation with the one on a compiled category and an indexed measurement.
 */
#include "ScreeningDefaults.h"
#include "ScreeningEvaluator.h"

#include <QtTest>

#include <cmath>
#include <random>
#include <thread>

namespace {

// Builds one risk factor in its configuration form. The age limit is fixed at 60 months, which the
// ages in the tests rely on: 59 falls below it, 60 and 70 do not. Callers that pass the same
// number as lower and upper make the outcome independent of age.
QVariantMap rf(const QString &id, const QString &key, const QString &op, double lower, double upper, bool active = true)
{
    return {{"id", id},
            {"variableKey", key},
            {"comparison", op},
            {"cutoffLower", lower},
            {"cutoffUpper", upper},
            {"ageCutoffMonths", 60},
            {"active", active}};
}

// Wraps the factors in the full nesting of category, guideline list and guideline. The single
// guideline is marked selected, because a category without a selected guideline yields an empty
// result list and passes.
QVariantMap configWith(const QString &category, const QVariantList &factors, bool active = true)
{
    const QVariantMap guideline{{"id", "g"}, {"name", "G"}, {"selected", true}, {"riskFactors", factors}};
    return {{category, QVariantMap{{"active", active}, {"guidelines", QVariantList{guideline}}}}};
}

// The two halves of one range check on the same axis, 30 to 60 inclusive. Both halves carry equal
// lower and upper cutoffs, so age plays no part. The flags switch off one half to test an
// incomplete pair.
QVariantMap obliqueConfig(bool lowerActive = true, bool upperActive = true)
{
    return configWith("keratometry", {rf("oblique_astigmatism_1", "finalK2axis", ">=", 30, 30, lowerActive),
                                      rf("oblique_astigmatism_2", "finalK2axis", "<=", 60, 60, upperActive)});
}

// Serial number, mode and error type are chosen to get through the keratometry checks exercised in
// gates(). With a serial number such as N1 the factors would come back skipped and the axis would
// not matter. The factor names finalK2axis while the measurement holds k2Axis, so these tests also
// depend on the evaluator's key translation.
QVariantMap keratometryMeasurement(double k2Axis)
{
    return {{"serialNumber", "K123"}, {"measureMode", 0}, {"kErrorType", 0}, {"k2Axis", k2Axis}};
}

} // namespace

// QTest runs the private slots as test functions. A failing QCOMPARE records the failure and
// returns from the current function, so the checks after it in that slot do not run for that row.
class TstScreeningEvaluator : public QObject
{
    Q_OBJECT

private slots:
    void compareValue_data()
    {
        // Column names and types must match the QFETCH lines in compareValue(), since they are
        // looked up by name at run time and not by the compiler.
        QTest::addColumn<QString>("op");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("cutoff");
        QTest::addColumn<bool>("expected");
        QTest::newRow("> equal") << ">" << 1.0 << 1.0 << false;
        QTest::newRow(">= equal") << ">=" << 1.0 << 1.0 << true;
        QTest::newRow("< below") << "<" << 0.5 << 1.0 << true;
        QTest::newRow("<= equal") << "<=" << 1.0 << 1.0 << true;
        // An unrecognised operator gives false and is not read as a near match: 5 against 1 would
        // be true for >=.
        QTest::newRow("unknown op") << "=>" << 5.0 << 1.0 << false;
        // A NaN on either side must not trigger a factor, whichever operator is used in these two
        // rows.
        QTest::newRow("nan value") << "<" << std::nan("") << 1.0 << false;
        QTest::newRow("nan cutoff") << ">" << 1.0 << std::nan("") << false;
    }
    void compareValue()
    {
        QFETCH(QString, op);
        QFETCH(double, value);
        QFETCH(double, cutoff);
        QFETCH(bool, expected);
        QCOMPARE(ScreeningEvaluator::compareValue(op, value, cutoff), expected);
    }

    void cutoffForAge_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<int>("age");
        QTest::addColumn<double>("expected");
        QTest::newRow("59 months: lower") << 2.25 << 1.5 << 59 << 2.25;
        QTest::newRow("60 months: upper") << 2.25 << 1.5 << 60 << 1.5;
        // A negative age is not treated as 0 but as below 60, so -3 picks the lower cutoff 2.25.
        QTest::newRow("negative age is younger") << 2.25 << 1.5 << -3 << 2.25;
        // Age 0 has its own rule: the cutoff nearer to zero is used. Here 1.5 beats 2.25, in the
        // last row 0.5 beats -1.0, and for -1.5 against 1.5 the equal magnitudes resolve to the
        // upper value.
        QTest::newRow("age 0: smaller magnitude") << 2.25 << 1.5 << 0 << 1.5;
        QTest::newRow("age 0: tie goes upper") << -1.5 << 1.5 << 0 << 1.5;
        QTest::newRow("age 0: lower smaller") << 0.5 << -1.0 << 0 << 0.5;
    }
    void cutoffForAge()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(int, age);
        QFETCH(double, expected);
        QCOMPARE(ScreeningEvaluator::cutoffForAge(rf("x", "finalS", ">", lower, upper), age), expected);
    }

    // Factor variable names are translated to measurement keys. Several of them differ, as
    // finalCylinder_D and kAstigmatism do, while hyperopia stays as it is.
    void measurementKeyTable()
    {
        QCOMPARE(ScreeningEvaluator::measurementKey("finalCylinder_D"), QStringLiteral("kAstigmatism"));
        QCOMPARE(ScreeningEvaluator::measurementKey("prism"), QStringLiteral("strabismus"));
        QCOMPARE(ScreeningEvaluator::measurementKey("hyperopia"), QStringLiteral("hyperopia"));
        // First use from several threads at once.
        std::vector<std::thread> threads;
        // Workers only count mismatches, and the main thread checks the total after joining them.
        // A QCOMPARE inside the lambda would merely return from the lambda. The counter is atomic
        // because eight threads may increment it at once.
        std::atomic<int> wrong{0};
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 200; ++i)
                    if (ScreeningEvaluator::measurementKey("rms_hoa") != QLatin1String("rmshoa"))
                        ++wrong;
            });
        for (auto &t : threads)
            t.join();
        QCOMPARE(wrong.load(), 0);
    }

    void obliquePair_data()
    {
        QTest::addColumn<double>("axis");
        QTest::addColumn<bool>("triggered");
        // Both ends of the range count, so 30 and 60 trigger and 29 does not. The check also
        // covers the matching range above 90 degrees: 135 and 150 trigger, 151 does not.
        for (double a : {30.0, 45.0, 60.0, 135.0, 150.0})
            QTest::newRow(qPrintable(QStringLiteral("%1 triggers").arg(a))) << a << true;
        for (double a : {29.0, 90.0, 151.0})
            QTest::newRow(qPrintable(QStringLiteral("%1 does not").arg(a))) << a << false;
    }
    void obliquePair()
    {
        QFETCH(double, axis);
        QFETCH(bool, triggered);
        const QVariantMap r =
            ScreeningEvaluator::evaluate(obliqueConfig(), "keratometry", keratometryMeasurement(axis), 70);
        const QVariantList results = r.value("results").toList();
        // Two configured factors produce one combined entry, under the shared id without its _1 or
        // _2 suffix. The operator and cutoff checks below show that the entry carries both bounds:
        // >= from the first factor, 60 from the second.
        QCOMPARE(results.size(), 1);
        const QVariantMap e = results.first().toMap();
        QCOMPARE(e.value("id").toString(), QStringLiteral("oblique_astigmatism"));
        QCOMPARE(e.value("triggered").toBool(), triggered);
        QCOMPARE(e.value("value").toDouble(), axis); // not rotated
        QCOMPARE(e.value("opLower").toString(), QStringLiteral(">="));
        QCOMPARE(e.value("cutoffUpper").toDouble(), 60.0);
        QCOMPARE(r.value("passed").toBool(), !triggered);
    }

    // Distinguishes a half that is absent from one that is present but inactive. Axis 45 lies
    // inside the range, so a half evaluated on its own would show up as a triggered entry.
    void obliqueIncomplete()
    {
        // Only the lower bound: nothing at all for it.
        QVariantMap cfg = configWith("keratometry", {rf("oblique_astigmatism_1", "finalK2axis", ">=", 30, 30),
                                                     rf("flat_cornea", "finalKavg_D", "<", 42, 42)});
        QVariantList results =
            ScreeningEvaluator::evaluate(cfg, "keratometry", keratometryMeasurement(45), 70).value("results").toList();
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().toMap().value("id").toString(), QStringLiteral("flat_cornea"));
        // One bound inactive: one skipped entry.
        results =
            ScreeningEvaluator::evaluate(obliqueConfig(true, false), "keratometry", keratometryMeasurement(45), 70)
                .value("results")
                .toList();
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().toMap().value("skipped").toBool(), true);
        QCOMPARE(results.first().toMap().value("triggered").toBool(), false);
    }

    void gates_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kErrorType");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("skipped");
        QTest::newRow("keratometry ok") << "keratometry" << 0 << 0 << "K1" << false;
        // The keratometry model is a "K" serial number, as on every page: a lower-case one is not.
        QTest::newRow("keratometry lower-case k") << "keratometry" << 0 << 0 << "k1" << true;
        QTest::newRow("keratometry mode 1") << "keratometry" << 1 << 0 << "K1" << true;
        QTest::newRow("keratometry kErrorType 3") << "keratometry" << 0 << 3 << "K1" << true;
        QTest::newRow("keratometry serial empty") << "keratometry" << 0 << 0 << "" << true;
        QTest::newRow("keratometry serial N") << "keratometry" << 0 << 0 << "N1" << true;
        QTest::newRow("refraction mode 2") << "refraction" << 2 << 0 << "K1" << true;
        QTest::newRow("refraction serial N") << "refraction" << 0 << 0 << "N1" << false;
        QTest::newRow("aberrometry serial N") << "aberrometry" << 0 << 0 << "N1" << true;
        QTest::newRow("aberrometry mode 2") << "aberrometry" << 2 << 0 << "K1" << true;
        QTest::newRow("aberrometry ok") << "aberrometry" << 0 << 0 << "K1" << false;
    }
    // The factor compares 1.0 with -1000 and so triggers whenever it is evaluated. That makes
    // passed equal to skipped: an evaluated row fails the screening, while a skipped one passes
    // and reports the value 0. A blocked category still has to return its entry, as the code reads
    // the first result.
    void gates()
    {
        QFETCH(QString, category);
        QFETCH(int, mode);
        QFETCH(int, kErrorType);
        QFETCH(QString, serial);
        QFETCH(bool, skipped);
        // A risk factor that always triggers when evaluated.
        const QVariantMap cfg = configWith(category, {rf("any", "value", ">", -1000, -1000)});
        const QVariantMap m{
            {"measureMode", mode}, {"kErrorType", kErrorType}, {"serialNumber", serial}, {"value", 1.0}};
        const QVariantMap r = ScreeningEvaluator::evaluate(cfg, category, m, 70);
        const QVariantMap e = r.value("results").toList().first().toMap();
        QCOMPARE(e.value("skipped").toBool(), skipped);
        QCOMPARE(r.value("passed").toBool(), skipped);
        if (skipped)
            QCOMPARE(e.value("value").toDouble(), 0.0);
    }

    // A measurement held by key index evaluates as its map does, over gates, availability,
    // the oblique pair, ages and keys the map lacks.
    void measurementEvaluatesAsItsMap()
    {
        QVariantMap custom =
            configWith("keratometry", {rf("oblique_astigmatism_1", "finalK2axis", ">=", 30, 20),
                                       rf("anisometropia", "x", ">", 0.5, 1.0), rf("k1", "finalK1_mm", ">", -1, -1),
                                       rf("serial", "serialNumber", "<", 5, 5), rf("unknown", "noSuchKey", "<", 1, 1),
                                       rf("oblique_astigmatism_2", "finalK2axis", "<=", 60, 70)});
        // Inserting a whole map merges its categories into custom, so the configuration ends up
        // with keratometry and aberrometry. The zk7 factor is inactive, which lets both evaluation
        // paths be compared on a disabled factor too.
        custom.insert(configWith("aberrometry",
                                 {rf("rms_hoa", "rms_hoa", ">", 0.3, 0.2), rf("zk7", "zk7", "<", -0.1, -0.2, false)}));
        QList<ScreeningEvaluator::Category> categories;
        for (const QVariantMap &cfg : {ScreeningDefaults::builtInConfig(), custom}) {
            // Categories are compiled once, outside the measurement loop, and reused for every
            // measurement. A listed category that custom does not contain is compiled as well.
            for (const QString &c : ScreeningDefaults::screeningCategories())
                categories << ScreeningEvaluator::compileCategory(cfg, c);
        }
        // The fixed seed makes a failing iteration repeat on the next run. The numbers may still
        // differ between standard libraries, because the standard fixes the output of mt19937 but
        // not that of uniform_real_distribution.
        std::mt19937 random(7);
        auto uniform = [&random](double from, double to) {
            return std::uniform_real_distribution<double>(from, to)(random);
        };
        const QStringList serials{"K12", "k7", "N3", "", "12"};
        for (int n = 0; n < 300; ++n) {
            using M = ScreeningMeasurement;
            M m;
            // Fills every indexed value first; the set() calls below then overwrite those that
            // need a real range, such as an axis up to 180 or a whole-number mode. In the reverse
            // order the random fill would wipe them out.
            for (int k = 0; k < M::MapKeyCount; ++k)
                m.values[k] = uniform(-3.0, 3.0);
            m.set(M::K2Axis, uniform(0.0, 180.0));
            m.set(M::MeasureMode, double(n % 3));
            m.set(M::KErrorType, double(n % 5 == 0 ? 2 : 0));
            // The flags change every three iterations while the mode changes at each one, so both
            // states meet all three modes: n = 0 to 2 has them available with modes 0, 1 and 2, n
            // = 3 to 5 has them unavailable with the same modes.
            for (M::Key flag : {M::AnisometropiaAvailable, M::KAnisometropiaAvailable, M::RmsHoaAvailable})
                m.set(flag, (n / 3) % 2 == 0);
            m.serialNumber = serials.at(n % serials.size());
            const int age = QList<int>{0, 30, 60, 70}.at(n % 4);
            const QVariantMap map = m.toMap();
            // One entry per index plus the serial number. Two indexes sharing a key name would
            // collapse into one entry and make the count too small.
            QCOMPARE(map.size(), M::MapKeyCount + 1);
            for (const ScreeningEvaluator::Category &c : categories) {
                QVariantList results;
                const bool passed = ScreeningEvaluator::evaluate(c, map, age, &results);
                ScreeningOutcome outcome;
                QCOMPARE(ScreeningEvaluator::evaluate(c, m, age, &outcome), passed);
                // The outcome pointer is optional: without it the pass flag must come out the
                // same.
                QCOMPARE(ScreeningEvaluator::evaluate(c, m, age, nullptr), passed);
                // Converts the map-based results into the typed form so that both can be compared
                // field by field. This makes the test depend on ScreeningOutcome::fromMap as well.
                const ScreeningOutcome expected =
                    ScreeningOutcome::fromMap(QVariantMap{{"passed", passed}, {"results", results}});
                // Checked before the loop, because the loop indexes both lists by the size of the
                // first. Results are matched by position, so their order must agree too.
                QCOMPARE(outcome.results.size(), expected.results.size());
                for (qsizetype i = 0; i < outcome.results.size(); ++i) {
                    const ScreeningFactorOutcome &a = outcome.results.at(i);
                    const ScreeningFactorOutcome &b = expected.results.at(i);
                    QCOMPARE(a.id, b.id);
                    QCOMPARE(a.skipped, b.skipped);
                    QCOMPARE(a.triggered, b.triggered);
                    QCOMPARE(a.value, b.value);
                    QCOMPARE(a.cutoff, b.cutoff);
                    QCOMPARE(a.cutoffLower, b.cutoffLower);
                    QCOMPARE(a.cutoffUpper, b.cutoffUpper);
                    QCOMPARE(a.opLower, b.opLower);
                    QCOMPARE(a.opUpper, b.opUpper);
                }
            }
        }
    }

    // One triggered factor is enough to fail: 1.25 exceeds 1.0, while myopia 0.0 is not below
    // -0.75. Anisometropia 3.0 would exceed 0.75, but its availability flag is false, so it is
    // skipped. The measurement has no mode entry and is evaluated all the same.
    void refractionWithBuiltInGuideline()
    {
        const QVariantMap cfg = ScreeningDefaults::builtInConfig();
        // Modified Orinda: hyperopia > 1.0, myopia < -0.75, astigmatism > 1.0, anisometropia > 0.75.
        QVariantMap m{{"hyperopia", 1.25},
                      {"myopia", 0.0},
                      {"astigmatism", 0.5},
                      {"anisometropia", 3.0},
                      {"anisometropiaAvailable", false},
                      {"serialNumber", "N1"}};
        const QVariantMap r = ScreeningEvaluator::evaluate(cfg, "refraction", m, 70);
        const QVariantList results = r.value("results").toList();
        QCOMPARE(results.size(), 4);
        QCOMPARE(results.at(0).toMap().value("triggered").toBool(), true);
        QCOMPARE(results.at(0).toMap().value("value").toDouble(), 1.25);
        QCOMPARE(results.at(1).toMap().value("triggered").toBool(), false);
        QCOMPARE(results.at(3).toMap().value("skipped").toBool(), true); // not available
        QCOMPARE(r.value("passed").toBool(), false);

        const QVariantMap all = ScreeningEvaluator::evaluateAll(cfg, m, 70);
        // The combined result lists just refraction for this measurement, and the failure there
        // makes the overall result fail.
        QCOMPARE(all.value("categories").toMap().keys(), QStringList{"refraction"});
        QCOMPARE(all.value("passed").toBool(), false);
    }

    void noSelectedGuidelineAndFirstSelectedWins()
    {
        QVariantMap cfg = configWith("refraction", {rf("hyperopia", "finalS", ">", 1, 1)});
        // value() and toMap() return copies, so each changed level has to be inserted back into
        // its parent before cfg reflects the extra guideline.
        QVariantMap cat = cfg.value("refraction").toMap();
        QVariantList guidelines = cat.value("guidelines").toList();
        QVariantMap second{
            {"id", "h"}, {"selected", true}, {"riskFactors", QVariantList{rf("myopia", "finalS", "<", 0, 0)}}};
        guidelines.append(second);
        cat.insert("guidelines", guidelines);
        cfg.insert("refraction", cat);
        const QVariantList results =
            ScreeningEvaluator::evaluate(cfg, "refraction", {{"hyperopia", 2.0}}, 70).value("results").toList();
        // Both guidelines are selected here. A single entry with the id hyperopia shows that the
        // first one is used and that factors are not merged across guidelines.
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().toMap().value("id").toString(), QStringLiteral("hyperopia"));

        // With nothing selected there is nothing to fail, so the category passes with an empty
        // list. An empty configuration likewise passes as a whole.
        QVariantMap g = guidelines.first().toMap();
        g.insert("selected", false);
        second.insert("selected", false);
        cat.insert("guidelines", QVariantList{g, second});
        cfg.insert("refraction", cat);
        const QVariantMap none = ScreeningEvaluator::evaluate(cfg, "refraction", {}, 70);
        // The extra parentheses keep the preprocessor from splitting the braced map at its commas
        // into further QCOMPARE arguments.
        QCOMPARE(none, (QVariantMap{{"passed", true}, {"results", QVariantList{}}}));
        QCOMPARE(ScreeningEvaluator::evaluateAll({}, {}, 0),
                 (QVariantMap{{"passed", true}, {"categories", QVariantMap{}}}));
    }
};

// Supplies main() with a QCoreApplication, so the tests run without a display. The .moc include
// after it is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstScreeningEvaluator)
#include "tst_screeningevaluator.moc"
