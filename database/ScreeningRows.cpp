/*
 * Reads result rows, from a map or a query, into Row, and turns each Row into the rounded
 * measurement that screening evaluates. prePass() must see the rows first: it groups them into
 * series, pairs right and left eyes, and stores binocular values, ages and verdicts under text
 * keys. rowMeasurement() then rebuilds the measurement of one row and looks those values up by the
 * same keys. The QVariantMap overloads convert to Row and share the path of the others, so both
 * kinds of input give results by the same rules.
 */
#include "ScreeningRows.h"

#include "CsvScreeningSource.h"
#include "DisplayRounding.h"
#include "NativeStatement.h"
#include "PatientAge.h"
#include "ZernikeCoefficients.h"

#include <QMap>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

// Measurement map keys run from zk0 to zk20, whereas the table columns run from zk1 to zk21.
const QStringList &zkKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (int i = 0; i <= 20; ++i)
            k << QStringLiteral("zk%1").arg(i);
        return k;
    }();
    return keys;
}

// The RMS of the higher-order aberrations at 3 mm, where it can be computed.
bool rmsHoa(int measureMode, double pupil, const QList<double> &coefficients, double *rms)
{
    // NaN needs its own test because NaN < 3.0 is false. A pupil of exactly 3.0 is accepted, 2.9
    // is not.
    if (measureMode == 2 || std::isnan(pupil) || pupil < 3.0)
        return false;
    bool available = false;
    *rms = ZernikeCoefficients::rmsHoa3mm(coefficients, pupil, &available);
    // *rms has been written even when this is false, so callers use it only after a true result.
    return available;
}

// Without a computable value the map is left untouched and keeps the 0 and false that toMap() put
// there.
void insertRmsHoa(QVariantMap &map, int measureMode, double pupil, const QList<double> &coefficients)
{
    double rms = 0.0;
    if (!rmsHoa(measureMode, pupil, coefficients, &rms))
        return;
    map.insert(QStringLiteral("rmshoa"), rms);
    map.insert(QStringLiteral("rmshoaAvailable"), true);
}

} // namespace

// A missing column gives an invalid QVariant, which converts to 0 or an empty string, so partial
// maps are accepted.
ScreeningRows::Row ScreeningRows::Row::fromMap(const QVariantMap &row)
{
    auto number = [&row](const char *column) {
        return row.value(QLatin1String(column)).toDouble();
    };
    auto integer = [&row](const char *column) {
        return row.value(QLatin1String(column)).toInt();
    };
    Row r;
    r.patientId = integer("patient_id");
    r.serialNumber = row.value(QStringLiteral("device_serial_number")).toString();
    r.resetIndex = integer("reset_index");
    r.eye = row.value(QStringLiteral("eye")).toString();
    r.measurementNumber = integer("measurement_number");
    r.measureMode = integer("measure_mode");
    r.kErrorType = integer("k_error_type");
    r.pupil = number("pupil");
    r.sphere = number("sphere");
    r.cylinder = number("cylinder");
    r.axis = number("axis");
    r.se = number("se");
    r.kCylDiopter = number("k_cyl_diopter");
    r.kAvgMm = number("k_avg_mm");
    r.k1Mm = number("k1_mm");
    r.k2Mm = number("k2_mm");
    r.k1Axis = number("k1_axis");
    r.k2Axis = number("k2_axis");
    // Column zk1 lands in zk[0], which measurement() later hands out as key zk0.
    for (int i = 0; i < 21; ++i)
        r.zk[i] = row.value(QStringLiteral("zk%1").arg(i + 1)).toDouble();
    r.prismRight = number("subjective_prism_right");
    r.prismLeft = number("subjective_prism_left");
    r.birthday = row.value(QStringLiteral("patient_birthday")).toString();
    return r;
}

// m_names is declared ahead of the positions and is therefore initialised first; at() reads it
// while the positions are being set, so that member order must stay.
ScreeningRows::Columns::Columns(const QStringList &names)
    : m_names(names)
    , m_patientId(at("patient_id"))
    , m_serial(at("device_serial_number"))
    , m_reset(at("reset_index"))
    , m_eye(at("eye"))
    , m_number(at("measurement_number"))
    , m_mode(at("measure_mode"))
    , m_kError(at("k_error_type"))
    , m_pupil(at("pupil"))
    , m_sphere(at("sphere"))
    , m_cylinder(at("cylinder"))
    , m_axis(at("axis"))
    , m_se(at("se"))
    , m_kCyl(at("k_cyl_diopter"))
    , m_kAvgMm(at("k_avg_mm"))
    , m_k1Mm(at("k1_mm"))
    , m_k2Mm(at("k2_mm"))
    , m_k1Axis(at("k1_axis"))
    , m_k2Axis(at("k2_axis"))
    , m_prismRight(at("subjective_prism_right"))
    , m_prismLeft(at("subjective_prism_left"))
    , m_birthday(at("patient_birthday"))
{
    for (int i = 0; i < 21; ++i)
        m_zk[i] = static_cast<int>(m_names.indexOf(QStringLiteral("zk%1").arg(i + 1)));
}

// Has to stay in step with the columns looked up in the constructor: a column left out here and so
// not selected would silently read as 0 or empty.
QStringList ScreeningRows::Columns::names()
{
    QStringList out{QStringLiteral("patient_id"),
                    QStringLiteral("device_serial_number"),
                    QStringLiteral("reset_index"),
                    QStringLiteral("eye"),
                    QStringLiteral("measurement_number"),
                    QStringLiteral("measure_mode"),
                    QStringLiteral("k_error_type"),
                    QStringLiteral("pupil"),
                    QStringLiteral("sphere"),
                    QStringLiteral("cylinder"),
                    QStringLiteral("axis"),
                    QStringLiteral("se"),
                    QStringLiteral("k_cyl_diopter"),
                    QStringLiteral("k_avg_mm"),
                    QStringLiteral("k1_mm"),
                    QStringLiteral("k2_mm"),
                    QStringLiteral("k1_axis"),
                    QStringLiteral("k2_axis")};
    for (int i = 1; i <= 21; ++i)
        out << QStringLiteral("zk%1").arg(i);
    out << QStringLiteral("subjective_prism_right") << QStringLiteral("subjective_prism_left")
        << QStringLiteral("patient_birthday");
    return out;
}

// indexOf() gives the first match, or -1 for an absent name, which the intAt(), numberAt() and
// textAt() helpers turn into 0 or an empty string.
int ScreeningRows::Columns::at(const char *name) const
{
    return static_cast<int>(m_names.indexOf(QLatin1String(name)));
}

ScreeningRows::Row ScreeningRows::Columns::read(const QSqlQuery &q) const
{
    return readFrom(q);
}

ScreeningRows::Row ScreeningRows::Columns::read(const NativeStatement &q) const
{
    return readFrom(q);
}

namespace {

// QVariant::toInt/toDouble/toString of a column, an invalid variant for a missing one (-1).
int intAt(const QSqlQuery &q, int i)
{
    // The check keeps -1 from reaching the query. Both query types have the same three helpers,
    // which lets readFrom() be written once.
    return i < 0 ? 0 : q.value(i).toInt();
}
double numberAt(const QSqlQuery &q, int i)
{
    return i < 0 ? 0.0 : q.value(i).toDouble();
}
QString textAt(const QSqlQuery &q, int i)
{
    return i < 0 ? QString() : q.value(i).toString();
}
int intAt(const NativeStatement &q, int i)
{
    return i < 0 ? 0 : q.toInt(i);
}
double numberAt(const NativeStatement &q, int i)
{
    return i < 0 ? 0.0 : q.toDouble(i);
}
QString textAt(const NativeStatement &q, int i)
{
    return i < 0 ? QString() : q.toString(i);
}

} // namespace

// Defined in this file, so other files reach it through the read() overloads. A further query type
// needs its own read() and its own set of the three helpers.
template <class Query> ScreeningRows::Row ScreeningRows::Columns::readFrom(const Query &q) const
{
    Row r;
    r.patientId = intAt(q, m_patientId);
    r.serialNumber = textAt(q, m_serial);
    r.resetIndex = intAt(q, m_reset);
    r.eye = textAt(q, m_eye);
    r.measurementNumber = intAt(q, m_number);
    r.measureMode = intAt(q, m_mode);
    r.kErrorType = intAt(q, m_kError);
    r.pupil = numberAt(q, m_pupil);
    r.sphere = numberAt(q, m_sphere);
    r.cylinder = numberAt(q, m_cylinder);
    r.axis = numberAt(q, m_axis);
    r.se = numberAt(q, m_se);
    r.kCylDiopter = numberAt(q, m_kCyl);
    r.kAvgMm = numberAt(q, m_kAvgMm);
    r.k1Mm = numberAt(q, m_k1Mm);
    r.k2Mm = numberAt(q, m_k2Mm);
    r.k1Axis = numberAt(q, m_k1Axis);
    r.k2Axis = numberAt(q, m_k2Axis);
    for (int i = 0; i < 21; ++i)
        r.zk[i] = numberAt(q, m_zk[i]);
    r.prismRight = numberAt(q, m_prismRight);
    r.prismLeft = numberAt(q, m_prismLeft);
    r.birthday = textAt(q, m_birthday);
    return r;
}

ScreeningRows::ScreeningRows(const Options &options)
    : m_options(options)
{}

QVariantMap ScreeningRows::buildScreeningMap(const QVariantMap &row) const
{
    return buildScreeningMap(Row::fromMap(row));
}

QVariantMap ScreeningRows::buildScreeningMap(const Row &row) const
{
    return measurement(row).toMap();
}

// Fills what one row can tell by itself. Values that need the other eye or the RMS calculation
// keep their initial 0 until prePass() or rowMeasurement() adds them.
ScreeningMeasurement ScreeningRows::measurement(const Row &row) const
{
    using M = ScreeningMeasurement;
    M m;
    // The cast selects set(Key, double); a plain int would be ambiguous between the double and
    // bool overloads.
    m.set(M::MeasureMode, double(row.measureMode));
    m.set(M::KErrorType, double(row.kErrorType));
    m.serialNumber = row.serialNumber;
    m.set(M::SpotSize, row.pupil);

    double s = row.sphere;
    double c = row.cylinder;
    double a = row.axis;
    // Transposition comes before rounding, so rounding is applied to the values in the chosen
    // notation.
    DisplayRounding::transposeCylinderMap(s, c, a, m_options.cylinderNotation);
    s = DisplayRounding::roundDiopterMap(s, m_options.diopterPrecision);
    c = DisplayRounding::roundDiopterMap(c, m_options.diopterPrecision);
    a = DisplayRounding::roundAxisMap(a, m_options.axisPrecision);
    const double se = DisplayRounding::roundDiopterMap(row.se, m_options.diopterPrecision);
    m.set(M::S, s);
    m.set(M::C, c);
    m.set(M::A, a);
    m.set(M::Se, se);
    // The two notations swap which meridian is the stronger plus. With plus cylinder, s = 1.00 and
    // c = 0.50 give hyperopia 1.50 and myopia 1.00; the same eye with minus cylinder, s = 1.50 and
    // c = -0.50, gives the same pair.
    const bool plusCylinder = m_options.cylinderNotation != 0;
    m.set(M::Hyperopia, plusCylinder ? s + c : s);
    m.set(M::Myopia, plusCylinder ? s : s + c);
    // The magnitude is used, so the notation's sign does not affect the cylinder compared.
    m.set(M::Astigmatism, std::abs(c));

    const int index = m_options.keratometryIndex;
    double kCyl = row.kCylDiopter;
    DisplayRounding::transposeKeratometricCylinderMap(kCyl, m_options.cylinderNotation);
    // The three powers are worked out from the radii in mm and the configured index, while the
    // cylinder above comes from its stored column.
    m.set(M::KAvgDiopter, DisplayRounding::keratometricPowerMap(row.kAvgMm, index));
    m.set(M::K1Diopter, DisplayRounding::keratometricPowerMap(row.k1Mm, index));
    m.set(M::K2Diopter, DisplayRounding::keratometricPowerMap(row.k2Mm, index));
    m.set(M::KCylDiopter, kCyl);
    m.set(M::K1Axis, row.k1Axis);
    m.set(M::K2Axis, row.k2Axis);
    m.set(M::KAvgMm, row.kAvgMm);
    m.set(M::KAstigmatism, std::abs(kCyl));
    for (int i = 0; i <= 20; ++i)
        m.values[M::Zk0 + i] = row.zk[i];
    // anisometropia, kAnisometropia, rmshoa and strabismus 0, not available
    return m;
}

// Expects a map with the keys buildScreeningMap() writes: measureMode, spotSize and zk0 to zk20.
// An absent coefficient counts as 0.
void ScreeningRows::addRmsHoa(QVariantMap &map)
{
    QList<double> c;
    c.reserve(21);
    for (const QString &key : zkKeys())
        c << map.value(key).toDouble();
    insertRmsHoa(map, map.value(QStringLiteral("measureMode")).toInt(),
                 map.value(QStringLiteral("spotSize")).toDouble(), c);
}

// Takes pupil, mode and coefficients from the row. When no RMS can be computed, both RMS slots
// stay as they were.
void ScreeningRows::addRmsHoa(ScreeningMeasurement &m, const Row &row)
{
    double rms = 0.0;
    if (rmsHoa(row.measureMode, row.pupil, QList<double>(row.zk.cbegin(), row.zk.cend()), &rms)) {
        m.set(ScreeningMeasurement::RmsHoa, rms);
        m.set(ScreeningMeasurement::RmsHoaAvailable, true);
    }
}

QString ScreeningRows::seriesText(const QVariantMap &row)
{
    return seriesText(Row::fromMap(row));
}

// Patient 7, serial X1 and reset 0 give "7|X1|0". All keys of a PrePass start with this text, so
// writers and readers have to go through this method.
QString ScreeningRows::seriesText(const Row &row)
{
    return QString::number(row.patientId) + QLatin1Char('|') + row.serialNumber + QLatin1Char('|') +
           QString::number(row.resetIndex);
}

ScreeningRows::PrePass ScreeningRows::prePass(const QList<QVariantMap> &rows, const QStringList &activeCategories,
                                              const CsvScreeningSource &screening, const QDate &today) const
{
    QList<Row> plain;
    plain.reserve(rows.size());
    for (const QVariantMap &row : rows)
        plain << Row::fromMap(row);
    return prePass(plain, activeCategories, screening, today);
}

// Works series by series: age first, then the pairing of the eyes, then the verdict on one
// representative measurement per eye. The returned keys are those rowMeasurement() looks up, so
// the rows evaluated later should be among the rows given here.
ScreeningRows::PrePass ScreeningRows::prePass(const QList<Row> &rows, const QStringList &activeCategories,
                                              const CsvScreeningSource &screening, const QDate &today) const
{
    PrePass out;
    // series -> measurement number -> eye -> row index (a later row replaces an earlier one)
    QMap<QString, QMap<int, QMap<QString, qsizetype>>> series;
    // QMap keeps its keys sorted, so the numbers below come in ascending order whatever the order
    // of the rows. The age row and the pairing depend on this.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row &row = rows.at(i);
        series[seriesText(row)][row.measurementNumber][row.eye] = i;
    }

    for (auto s = series.cbegin(); s != series.cend(); ++s) {
        const QString &key = s.key();
        // A series exists only because a row was filed under it, so neither this map nor its first
        // eye map is empty and cbegin() may be read directly.
        const auto &byNumber = s.value();
        // Age from the lowest measurement number, the eye that sorts first.
        const Row &ageRow = rows.at(byNumber.cbegin().value().cbegin().value());
        out.ageMonths.insert(key, PatientAge::screeningMonths(ageRow.birthday, today));

        // Measurement numbers per eye, ascending. A row with another eye text joins neither list,
        // but can still supply the age and sets hasMeasurements.
        QList<int> od, os;
        for (auto n = byNumber.cbegin(); n != byNumber.cend(); ++n) {
            if (n.value().contains(QStringLiteral("OD")))
                od << n.key();
            if (n.value().contains(QStringLiteral("OS")))
                os << n.key();
        }
        // Call it only with a number taken from the list of that eye: for an unknown pair value()
        // would give index 0, which is an unrelated row.
        auto rowOf = [&](int number, const QString &eye) -> const Row & {
            return rows.at(byNumber.value(number).value(eye));
        };
        auto measurementOf = [&](const Row &row) {
            ScreeningMeasurement m = measurement(row);
            addRmsHoa(m, row);
            return m;
        };
        // rowMeasurement() composes the same series|eye|number text; the two must change together.
        auto recordKey = [&](const char *eye, int number) {
            return key + QLatin1Char('|') + QLatin1String(eye) + QLatin1Char('|') + QString::number(number);
        };

        using M = ScreeningMeasurement;
        M repOD, repOS;
        bool hasOD = false, hasOS = false;
        // Eyes are paired by position, not by equal number. OD 1, 2, 4 with OS 2, 3 give the pairs
        // 1-2 and 2-3, and OD 4 stays alone.
        const qsizetype pairs = std::min(od.size(), os.size());
        for (qsizetype k = 0; k < pairs; ++k) {
            const Row &rowOD = rowOf(od.at(k), QStringLiteral("OD"));
            const Row &rowOS = rowOf(os.at(k), QStringLiteral("OS"));
            M mOD = measurementOf(rowOD);
            M mOS = measurementOf(rowOS);
            const int modeOD = rowOD.measureMode;
            const int modeOS = rowOS.measureMode;
            if (modeOD != 2 && modeOS != 2) {
                const double sOD = mOD.value(M::S);
                const double cOD = mOD.value(M::C);
                const double sOS = mOS.value(M::S);
                const double cOS = mOS.value(M::C);
                // The larger difference over the two principal meridians. OD -1.00/-0.50 and OS
                // -2.00/-1.50 differ by 1.00 in sphere and by 2.00 in sphere plus cylinder, so the
                // result is 2.00. The inputs are the rounded values.
                const double aniso = std::max(std::abs(sOD - sOS), std::abs((sOD + cOD) - (sOS + cOS)));
                for (M *m : {&mOD, &mOS}) {
                    m->set(M::Anisometropia, aniso);
                    m->set(M::AnisometropiaAvailable, true);
                }
            }
            // Needs keratometry from both eyes: neither may have mode 1 or a non-zero error type.
            // It is independent of the refractive comparison above, so a pair can have one, both
            // or neither.
            if (modeOD != 1 && modeOS != 1 && rowOD.kErrorType == 0 && rowOS.kErrorType == 0) {
                const double d = std::abs(mOD.value(M::KAvgDiopter) - mOS.value(M::KAvgDiopter));
                // With a NaN power the value stays 0 and marked unavailable.
                if (!std::isnan(d)) {
                    for (M *m : {&mOD, &mOS}) {
                        m->set(M::KAnisometropia, d);
                        m->set(M::KAnisometropiaAvailable, true);
                    }
                }
            }
            // The first pair stands for the series in the verdict. The copy is taken after the
            // anisometropia has been set, since the evaluation needs it.
            if (k == 0) {
                repOD = mOD;
                repOS = mOS;
                hasOD = hasOS = true;
            }
            BinocularMetrics b;
            // Both eyes were given the same binocular values, so reading them from OD is enough.
            // The prisms come from each eye's own row.
            b.anisometropia = mOD.value(M::Anisometropia);
            b.anisometropiaAvailable = mOD.value(M::AnisometropiaAvailable) != 0.0;
            b.kAnisometropia = mOD.value(M::KAnisometropia);
            b.kAnisometropiaAvailable = mOD.value(M::KAnisometropiaAvailable) != 0.0;
            b.prismRight = rowOD.prismRight;
            b.prismLeft = rowOS.prismLeft;
            out.binocular.insert(recordKey("OD", od.at(k)), b);
            out.binocular.insert(recordKey("OS", os.at(k)), b);
        }
        // Surplus measurements of the longer list keep only their own prism, with anisometropia
        // unavailable. At most one of these two loops runs, as pairs is the smaller size.
        for (qsizetype k = pairs; k < od.size(); ++k) {
            BinocularMetrics b;
            b.prismRight = rowOf(od.at(k), QStringLiteral("OD")).prismRight;
            out.binocular.insert(recordKey("OD", od.at(k)), b);
        }
        for (qsizetype k = pairs; k < os.size(); ++k) {
            BinocularMetrics b;
            b.prismLeft = rowOf(os.at(k), QStringLiteral("OS")).prismLeft;
            out.binocular.insert(recordKey("OS", os.at(k)), b);
        }
        // No pair means at least one eye has no measurements. The other is then represented by its
        // highest number, unlike a paired series, which uses its lowest.
        if (pairs == 0) {
            if (!od.isEmpty()) {
                repOD = measurementOf(rowOf(od.last(), QStringLiteral("OD")));
                hasOD = true;
            }
            if (!os.isEmpty()) {
                repOS = measurementOf(rowOf(os.last(), QStringLiteral("OS")));
                hasOS = true;
            }
        }

        // Starts as passed, and stays so without active categories or without an OD or OS row. One
        // failing eye in one category is enough to fail the series.
        ScreeningGroupVerdict verdict;
        verdict.hasMeasurements = !byNumber.isEmpty();
        const int age = out.ageMonths.value(key, 60);
        for (const QString &category : activeCategories) {
            if (hasOD && !screening.evaluateMeasurement(category, repOD, age, nullptr))
                verdict.passed = false;
            if (hasOS && !screening.evaluateMeasurement(category, repOS, age, nullptr))
                verdict.passed = false;
        }
        out.verdicts.insert(key, verdict);
    }
    return out;
}

QVariantMap ScreeningRows::rowEvaluationMap(const QVariantMap &row, const PrePass &pre, int *ageMonths) const
{
    return rowEvaluationMap(Row::fromMap(row), pre, ageMonths);
}

QVariantMap ScreeningRows::rowEvaluationMap(const Row &row, const PrePass &pre, int *ageMonths) const
{
    return rowMeasurement(row, pre, ageMonths).toMap();
}

// Repeats measurement() and the RMS step that prePass() used, then adds the values that needed the
// whole series.
ScreeningMeasurement ScreeningRows::rowMeasurement(const Row &row, const PrePass &pre, int *ageMonths) const
{
    using M = ScreeningMeasurement;
    M m = measurement(row);
    addRmsHoa(m, row);
    const QString series = seriesText(row);
    const auto it = pre.binocular.constFind(series + QLatin1Char('|') + row.eye + QLatin1Char('|') +
                                            QString::number(row.measurementNumber));
    // A row without an entry, such as one whose eye is neither OD nor OS, keeps 0 and unavailable.
    if (it != pre.binocular.cend()) {
        m.set(M::Anisometropia, it->anisometropia);
        m.set(M::AnisometropiaAvailable, it->anisometropiaAvailable);
        m.set(M::KAnisometropia, it->kAnisometropia);
        m.set(M::KAnisometropiaAvailable, it->kAnisometropiaAvailable);
        // Entries exist for OD and OS alone, so anything other than OD here is the left eye.
        m.set(M::Strabismus, row.eye == QLatin1String("OD") ? it->prismRight : it->prismLeft);
    }
    // ageMonths may be null. A series unknown to the pre-pass is given 60 months.
    if (ageMonths)
        *ageMonths = pre.ageMonths.value(series, 60);
    return m;
}
