#include "ScreeningRows.h"

#include "CsvScreeningSource.h"
#include "DisplayRounding.h"
#include "PatientAge.h"
#include "ZernikeCoefficients.h"

#include <QMap>

#include <algorithm>
#include <cmath>

namespace {

double number(const QVariantMap &row, const char *column)
{
    return row.value(QLatin1String(column)).toDouble();
}

int integer(const QVariantMap &row, const char *column)
{
    return row.value(QLatin1String(column)).toInt();
}

} // namespace

ScreeningRows::ScreeningRows(const Options &options)
    : m_options(options)
{}

QVariantMap ScreeningRows::buildScreeningMap(const QVariantMap &row) const
{
    QVariantMap m;
    m.insert(QStringLiteral("measureMode"), integer(row, "measure_mode"));
    m.insert(QStringLiteral("kErrorType"), integer(row, "k_error_type"));
    m.insert(QStringLiteral("serialNumber"), row.value(QStringLiteral("device_serial_number")).toString());
    m.insert(QStringLiteral("spotSize"), number(row, "pupil"));

    double s = number(row, "sphere");
    double c = number(row, "cylinder");
    double a = number(row, "axis");
    DisplayRounding::transposeCylinderMap(s, c, a, m_options.cylinderNotation);
    s = DisplayRounding::roundDiopterMap(s, m_options.diopterPrecision);
    c = DisplayRounding::roundDiopterMap(c, m_options.diopterPrecision);
    a = DisplayRounding::roundAxisMap(a, m_options.axisPrecision);
    const double se = DisplayRounding::roundDiopterMap(number(row, "se"), m_options.diopterPrecision);
    m.insert(QStringLiteral("s"), s);
    m.insert(QStringLiteral("c"), c);
    m.insert(QStringLiteral("a"), a);
    m.insert(QStringLiteral("se"), se);
    const bool plusCylinder = m_options.cylinderNotation != 0;
    m.insert(QStringLiteral("hyperopia"), plusCylinder ? s + c : s);
    m.insert(QStringLiteral("myopia"), plusCylinder ? s : s + c);
    m.insert(QStringLiteral("astigmatism"), std::abs(c));

    const int index = m_options.keratometryIndex;
    double kCyl = number(row, "k_cyl_diopter");
    DisplayRounding::transposeKeratometricCylinderMap(kCyl, m_options.cylinderNotation);
    m.insert(QStringLiteral("kAvgDiopter"), DisplayRounding::keratometricPowerMap(number(row, "k_avg_mm"), index));
    m.insert(QStringLiteral("k1Diopter"), DisplayRounding::keratometricPowerMap(number(row, "k1_mm"), index));
    m.insert(QStringLiteral("k2Diopter"), DisplayRounding::keratometricPowerMap(number(row, "k2_mm"), index));
    m.insert(QStringLiteral("kCylDiopter"), kCyl);
    m.insert(QStringLiteral("k1Axis"), number(row, "k1_axis"));
    m.insert(QStringLiteral("k2Axis"), number(row, "k2_axis"));
    m.insert(QStringLiteral("kAvgMm"), number(row, "k_avg_mm"));
    m.insert(QStringLiteral("kAstigmatism"), std::abs(kCyl));
    for (int i = 0; i <= 20; ++i)
        m.insert(QStringLiteral("zk%1").arg(i), row.value(QStringLiteral("zk%1").arg(i + 1)).toDouble());
    m.insert(QStringLiteral("anisometropia"), 0.0);
    m.insert(QStringLiteral("anisometropiaAvailable"), false);
    m.insert(QStringLiteral("kAnisometropia"), 0.0);
    m.insert(QStringLiteral("kAnisometropiaAvailable"), false);
    m.insert(QStringLiteral("rmshoa"), 0.0);
    m.insert(QStringLiteral("rmshoaAvailable"), false);
    m.insert(QStringLiteral("strabismus"), 0.0);
    return m;
}

void ScreeningRows::addRmsHoa(QVariantMap &map)
{
    const double pupil = map.value(QStringLiteral("spotSize")).toDouble();
    if (map.value(QStringLiteral("measureMode")).toInt() == 2 || std::isnan(pupil) || pupil < 3.0)
        return;
    QList<double> c;
    c.reserve(21);
    for (int i = 0; i <= 20; ++i)
        c << map.value(QStringLiteral("zk%1").arg(i)).toDouble();
    bool available = false;
    const double rms = ZernikeCoefficients::rmsHoa3mm(c, pupil, &available);
    if (!available)
        return;
    map.insert(QStringLiteral("rmshoa"), rms);
    map.insert(QStringLiteral("rmshoaAvailable"), true);
}

QString ScreeningRows::seriesText(const QVariantMap &row)
{
    return QStringLiteral("%1|%2|%3")
        .arg(integer(row, "patient_id"))
        .arg(row.value(QStringLiteral("device_serial_number")).toString())
        .arg(integer(row, "reset_index"));
}

ScreeningRows::PrePass ScreeningRows::prePass(const QList<QVariantMap> &rows, const QStringList &activeCategories,
                                              const CsvScreeningSource &screening, const QDate &today) const
{
    PrePass out;
    // series -> measurement number -> eye -> row (a later row replaces an earlier one)
    QMap<QString, QMap<int, QMap<QString, QVariantMap>>> series;
    for (const QVariantMap &row : rows)
        series[seriesText(row)][integer(row, "measurement_number")][row.value(QStringLiteral("eye")).toString()] = row;

    for (auto s = series.cbegin(); s != series.cend(); ++s) {
        const QString &key = s.key();
        const auto &byNumber = s.value();
        // Age from the lowest measurement number, the eye that sorts first.
        const QVariantMap &ageRow = byNumber.cbegin().value().cbegin().value();
        out.ageMonths.insert(
            key, PatientAge::screeningMonths(ageRow.value(QStringLiteral("patient_birthday")).toString(), today));

        QList<int> od, os;
        for (auto n = byNumber.cbegin(); n != byNumber.cend(); ++n) {
            if (n.value().contains(QStringLiteral("OD")))
                od << n.key();
            if (n.value().contains(QStringLiteral("OS")))
                os << n.key();
        }
        auto rowOf = [&](int number, const QString &eye) {
            return byNumber.value(number).value(eye);
        };
        auto mapOf = [&](const QVariantMap &row) {
            QVariantMap m = buildScreeningMap(row);
            addRmsHoa(m);
            return m;
        };
        auto recordKey = [&](const char *eye, int number) {
            return key + QLatin1Char('|') + QLatin1String(eye) + QLatin1Char('|') + QString::number(number);
        };

        QVariantMap repOD, repOS;
        bool hasOD = false, hasOS = false;
        const qsizetype pairs = std::min(od.size(), os.size());
        for (qsizetype k = 0; k < pairs; ++k) {
            const QVariantMap rowOD = rowOf(od.at(k), QStringLiteral("OD"));
            const QVariantMap rowOS = rowOf(os.at(k), QStringLiteral("OS"));
            QVariantMap mOD = mapOf(rowOD);
            QVariantMap mOS = mapOf(rowOS);
            const int modeOD = mOD.value(QStringLiteral("measureMode")).toInt();
            const int modeOS = mOS.value(QStringLiteral("measureMode")).toInt();
            if (modeOD != 2 && modeOS != 2) {
                const double sOD = mOD.value(QStringLiteral("s")).toDouble();
                const double cOD = mOD.value(QStringLiteral("c")).toDouble();
                const double sOS = mOS.value(QStringLiteral("s")).toDouble();
                const double cOS = mOS.value(QStringLiteral("c")).toDouble();
                const double aniso = std::max(std::abs(sOD - sOS), std::abs((sOD + cOD) - (sOS + cOS)));
                for (QVariantMap *m : {&mOD, &mOS}) {
                    m->insert(QStringLiteral("anisometropia"), aniso);
                    m->insert(QStringLiteral("anisometropiaAvailable"), true);
                }
            }
            if (modeOD != 1 && modeOS != 1 && mOD.value(QStringLiteral("kErrorType")).toInt() == 0 &&
                mOS.value(QStringLiteral("kErrorType")).toInt() == 0) {
                const double d = std::abs(mOD.value(QStringLiteral("kAvgDiopter")).toDouble() -
                                          mOS.value(QStringLiteral("kAvgDiopter")).toDouble());
                if (!std::isnan(d)) {
                    for (QVariantMap *m : {&mOD, &mOS}) {
                        m->insert(QStringLiteral("kAnisometropia"), d);
                        m->insert(QStringLiteral("kAnisometropiaAvailable"), true);
                    }
                }
            }
            if (k == 0) {
                repOD = mOD;
                repOS = mOS;
                hasOD = hasOS = true;
            }
            BinocularMetrics b;
            b.anisometropia = mOD.value(QStringLiteral("anisometropia")).toDouble();
            b.anisometropiaAvailable = mOD.value(QStringLiteral("anisometropiaAvailable")).toBool();
            b.kAnisometropia = mOD.value(QStringLiteral("kAnisometropia")).toDouble();
            b.kAnisometropiaAvailable = mOD.value(QStringLiteral("kAnisometropiaAvailable")).toBool();
            b.prismRight = rowOD.value(QStringLiteral("subjective_prism_right")).toDouble();
            b.prismLeft = rowOS.value(QStringLiteral("subjective_prism_left")).toDouble();
            out.binocular.insert(recordKey("OD", od.at(k)), b);
            out.binocular.insert(recordKey("OS", os.at(k)), b);
        }
        for (qsizetype k = pairs; k < od.size(); ++k) {
            BinocularMetrics b;
            b.prismRight =
                rowOf(od.at(k), QStringLiteral("OD")).value(QStringLiteral("subjective_prism_right")).toDouble();
            out.binocular.insert(recordKey("OD", od.at(k)), b);
        }
        for (qsizetype k = pairs; k < os.size(); ++k) {
            BinocularMetrics b;
            b.prismLeft =
                rowOf(os.at(k), QStringLiteral("OS")).value(QStringLiteral("subjective_prism_left")).toDouble();
            out.binocular.insert(recordKey("OS", os.at(k)), b);
        }
        if (pairs == 0) {
            if (!od.isEmpty()) {
                repOD = mapOf(rowOf(od.last(), QStringLiteral("OD")));
                hasOD = true;
            }
            if (!os.isEmpty()) {
                repOS = mapOf(rowOf(os.last(), QStringLiteral("OS")));
                hasOS = true;
            }
        }

        ScreeningGroupVerdict verdict;
        verdict.hasMeasurements = !byNumber.isEmpty();
        const int age = out.ageMonths.value(key, 60);
        for (const QString &category : activeCategories) {
            if (hasOD && !screening.evaluate(category, repOD, age).value(QStringLiteral("passed"), true).toBool())
                verdict.passed = false;
            if (hasOS && !screening.evaluate(category, repOS, age).value(QStringLiteral("passed"), true).toBool())
                verdict.passed = false;
        }
        out.verdicts.insert(key, verdict);
    }
    return out;
}

QVariantMap ScreeningRows::rowEvaluationMap(const QVariantMap &row, const PrePass &pre, int *ageMonths) const
{
    QVariantMap m = buildScreeningMap(row);
    addRmsHoa(m);
    const QString series = seriesText(row);
    const QString eye = row.value(QStringLiteral("eye")).toString();
    const auto it = pre.binocular.constFind(series + QLatin1Char('|') + eye + QLatin1Char('|') +
                                            QString::number(integer(row, "measurement_number")));
    if (it != pre.binocular.cend()) {
        m.insert(QStringLiteral("anisometropia"), it->anisometropia);
        m.insert(QStringLiteral("anisometropiaAvailable"), it->anisometropiaAvailable);
        m.insert(QStringLiteral("kAnisometropia"), it->kAnisometropia);
        m.insert(QStringLiteral("kAnisometropiaAvailable"), it->kAnisometropiaAvailable);
        m.insert(QStringLiteral("strabismus"), eye == QLatin1String("OD") ? it->prismRight : it->prismLeft);
    }
    if (ageMonths)
        *ageMonths = pre.ageMonths.value(series, 60);
    return m;
}
