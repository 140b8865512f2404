/*
 * Converts a measurement held as a plain array into its keyed map, looks single values up by key
 * index, and reads an evaluation map into structs. One ordered name list ties names to slots: the
 * name at position i belongs to values[i], and both keyIndex() and toMap() rely on that. The
 * serial number is text and lives outside the array, under the index just past its end.
 */
#include "ScreeningMeasurement.h"

#include <QHash>

namespace {

// Must follow the order of ScreeningMeasurement::Key: a name added in another place than its
// enumerator shifts the later keys onto wrong values.
const QStringList &keyNames()
{
    static const QStringList names = [] {
        QStringList n{QStringLiteral("measureMode"), QStringLiteral("kErrorType"),  QStringLiteral("spotSize"),
                      QStringLiteral("s"),           QStringLiteral("c"),           QStringLiteral("a"),
                      QStringLiteral("se"),          QStringLiteral("hyperopia"),   QStringLiteral("myopia"),
                      QStringLiteral("astigmatism"), QStringLiteral("kAvgDiopter"), QStringLiteral("k1Diopter"),
                      QStringLiteral("k2Diopter"),   QStringLiteral("kCylDiopter"), QStringLiteral("k1Axis"),
                      QStringLiteral("k2Axis"),      QStringLiteral("kAvgMm"),      QStringLiteral("kAstigmatism")};
        for (int i = 0; i <= 20; ++i)
            n << QStringLiteral("zk%1").arg(i);
        n << QStringLiteral("anisometropia") << QStringLiteral("anisometropiaAvailable")
          << QStringLiteral("kAnisometropia") << QStringLiteral("kAnisometropiaAvailable") << QStringLiteral("rmshoa")
          << QStringLiteral("rmshoaAvailable") << QStringLiteral("strabismus") << QStringLiteral("k1Mm")
          << QStringLiteral("k2Mm") << QStringLiteral("kCylAxis") << QStringLiteral("goodResultNumber")
          << QStringLiteral("patientId") << QStringLiteral("resetIndex") << QStringLiteral("display")
          << QStringLiteral("screeningAvailable");
        // 18 names, then 21 zk names, then 15 more give 54. This checks the count, not the order.
        Q_ASSERT(n.size() == ScreeningMeasurement::KeyCount);
        return n;
    }();
    return names;
}

bool isInteger(int key)
{
    return key == ScreeningMeasurement::MeasureMode || key == ScreeningMeasurement::KErrorType;
}

// Held as 0.0 or 1.0 in the array; toMap() turns them back into bool so that the map keeps its
// types.
bool isFlag(int key)
{
    return key == ScreeningMeasurement::AnisometropiaAvailable ||
           key == ScreeningMeasurement::KAnisometropiaAvailable || key == ScreeningMeasurement::RmsHoaAvailable ||
           key == ScreeningMeasurement::Display || key == ScreeningMeasurement::ScreeningAvailable;
}

} // namespace

int ScreeningMeasurement::keyIndex(const QString &key)
{
    static const QHash<QString, int> indexes = [] {
        QHash<QString, int> h;
        const QStringList &names = keyNames();
        for (int i = 0; i < names.size(); ++i)
            h.insert(names.at(i), i);
        h.insert(QStringLiteral("serialNumber"), SerialNumberKey);
        return h;
    }();
    return indexes.value(key, -1);
}

double ScreeningMeasurement::numberAt(int index) const
{
    // SerialNumberKey equals KeyCount and would read past the array, so it is handled before the
    // range check. An index of -1 from keyIndex() falls through to 0.0.
    if (index == SerialNumberKey)
        return QVariant(serialNumber).toDouble();
    return index >= 0 && index < KeyCount ? values[index] : 0.0;
}

bool ScreeningMeasurement::flagAt(int index) const
{
    if (index == SerialNumberKey)
        return QVariant(serialNumber).toBool();
    return index >= 0 && index < KeyCount && values[index] != 0.0;
}

QVariantMap ScreeningMeasurement::toMap() const
{
    QVariantMap m;
    const QStringList &names = keyNames();
    // Stops before K1Mm, so the batch's additional slots stay out of the map.
    for (int i = 0; i < MapKeyCount; ++i) {
        if (isInteger(i))
            m.insert(names.at(i), static_cast<int>(values[i]));
        else if (isFlag(i))
            m.insert(names.at(i), values[i] != 0.0);
        else
            m.insert(names.at(i), values[i]);
    }
    m.insert(QStringLiteral("serialNumber"), serialNumber);
    return m;
}

ScreeningOutcome ScreeningOutcome::fromMap(const QVariantMap &evaluation)
{
    ScreeningOutcome out;
    // An evaluation without "passed" counts as passed, so an empty map gives a passed outcome with
    // no results.
    out.passed = evaluation.value(QStringLiteral("passed"), true).toBool();
    for (const QVariant &r : evaluation.value(QStringLiteral("results")).toList()) {
        const QVariantMap m = r.toMap();
        ScreeningFactorOutcome f;
        f.id = m.value(QStringLiteral("id")).toString();
        // An entry that does not say otherwise is taken as skipped and not triggered.
        f.skipped = m.value(QStringLiteral("skipped"), true).toBool();
        f.triggered = m.value(QStringLiteral("triggered"), false).toBool();
        f.value = m.value(QStringLiteral("value")).toDouble();
        f.cutoff = m.value(QStringLiteral("cutoff")).toDouble();
        f.cutoffLower = m.value(QStringLiteral("cutoffLower")).toDouble();
        f.cutoffUpper = m.value(QStringLiteral("cutoffUpper")).toDouble();
        f.opLower = m.value(QStringLiteral("opLower")).toString();
        f.opUpper = m.value(QStringLiteral("opUpper")).toString();
        out.results << f;
    }
    return out;
}
