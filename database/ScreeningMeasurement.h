#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <array>

// One measurement as screening evaluates it: the values of its measurement map held by key
// index, so that an export evaluating every row builds no map per row. toMap() gives the map.
class ScreeningMeasurement
{
public:
    // The map's keys; the bool and int ones are held as 0/1 and as their integer value.
    enum Key {
        MeasureMode,
        KErrorType,
        SpotSize,
        S,
        C,
        A,
        Se,
        Hyperopia,
        Myopia,
        Astigmatism,
        KAvgDiopter,
        K1Diopter,
        K2Diopter,
        KCylDiopter,
        K1Axis,
        K2Axis,
        KAvgMm,
        KAstigmatism,
        Zk0,
        Zk20 = Zk0 + 20,
        Anisometropia,
        AnisometropiaAvailable,
        KAnisometropia,
        KAnisometropiaAvailable,
        RmsHoa,
        RmsHoaAvailable,
        Strabismus,
        // Keys of the batch's measurement maps that the export's map lacks (toMap() leaves them
        // out): stored columns the batch hands on, and its two flags.
        K1Mm,
        K2Mm,
        KCylAxis,
        GoodResultNumber,
        PatientId,
        ResetIndex,
        Display,
        ScreeningAvailable,
        KeyCount
    };
    // The keys of the export's map: those before K1Mm.
    static constexpr int MapKeyCount = K1Mm;
    // The index of a map key: SerialNumberKey for "serialNumber", -1 for a key the map lacks.
    static constexpr int SerialNumberKey = KeyCount;
    static int keyIndex(const QString &key);

    QString serialNumber;
    std::array<double, KeyCount> values{};

    double value(Key key) const { return values[key]; }
    void set(Key key, double v) { values[key] = v; }
    void set(Key key, bool v) { values[key] = v ? 1.0 : 0.0; }
    // The value the map gives for a key index as QVariant::toDouble() reads it (0 without it).
    double numberAt(int index) const;
    // The value of a key index as QVariant::toBool() reads it (false without it).
    bool flagAt(int index) const;

    // The export's map (MapKeyCount keys and "serialNumber").
    QVariantMap toMap() const;
};

// One entry of an evaluation's "results" list.
struct ScreeningFactorOutcome
{
    QString id;
    bool skipped = true;
    bool triggered = false;
    double value = 0.0;
    double cutoff = 0.0;
    double cutoffLower = 0.0;
    double cutoffUpper = 0.0;
    QString opLower;
    QString opUpper;
};

// An evaluation's "passed" and "results".
struct ScreeningOutcome
{
    bool passed = true;
    QList<ScreeningFactorOutcome> results;

    // From a {"passed", "results"} map, missing entries as the export reads them.
    static ScreeningOutcome fromMap(const QVariantMap &evaluation);
};
