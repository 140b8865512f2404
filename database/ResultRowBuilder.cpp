#include "ResultRowBuilder.h"

#include "DeviceText.h"
#include "StoredDateTime.h"

#include <QJsonValue>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

enum class Conv {
    Text,
    Int,
    RecordId,
    Significant6,
    Decimals6,
    Flag,
    NullableInt,
    NullableSignificant6,
};

struct ColumnRule
{
    const char *column;
    const char *key; // record key; nullptr for the batch's serial number and reset index
    Conv conv;
    int fallback;
};

// The insert columns in order, each with its record key, conversion and missing-key value.
const ColumnRule *rules(qsizetype *count)
{
    static const ColumnRule table[] = {
        {"device_serial_number", nullptr, Conv::Text, 0},
        {"device_result_id", "id", Conv::RecordId, 0},
        {"patient_id", "patient_id", Conv::Int, 0},
        {"datetime", "datetime", Conv::Text, 0},
        {"eye", "eye", Conv::Text, 0},
        {"measurement_number", "measurement_number", Conv::Int, 0},
        {"acq_time", "acq_time", Conv::Int, 10},
        {"abe_cam_frame_rate", "abe_cam_frame_rate", Conv::Int, 8},
        {"ker_cam_frame_rate", "ker_cam_frame_rate", Conv::Int, 17},
        {"k_distance", "distance", Conv::NullableSignificant6, 0},
        {"sphere", "sphere", Conv::Significant6, 0},
        {"cylinder", "cylinder", Conv::Significant6, 0},
        {"axis", "axis", Conv::Int, 0},
        {"se", "se", Conv::Significant6, 0},
        {"m", "m", Conv::Decimals6, 0},
        {"j0", "j0", Conv::Decimals6, 0},
        {"j45", "j45", Conv::Decimals6, 0},
        {"pupil", "pupil", Conv::Decimals6, 0},
        {"x_center", "x_center", Conv::Decimals6, 0},
        {"y_center", "y_center", Conv::Decimals6, 0},
        {"num_spots", "num_spots", Conv::Decimals6, 0},
        {"m_chern", "m_chern", Conv::Decimals6, 0},
        {"zk1", "zk1", Conv::Decimals6, 0},
        {"zk2", "zk2", Conv::Decimals6, 0},
        {"zk3", "zk3", Conv::Decimals6, 0},
        {"zk4", "zk4", Conv::Decimals6, 0},
        {"zk5", "zk5", Conv::Decimals6, 0},
        {"zk6", "zk6", Conv::Decimals6, 0},
        {"zk7", "zk7", Conv::Decimals6, 0},
        {"zk8", "zk8", Conv::Decimals6, 0},
        {"zk9", "zk9", Conv::Decimals6, 0},
        {"zk10", "zk10", Conv::Decimals6, 0},
        {"zk11", "zk11", Conv::Decimals6, 0},
        {"zk12", "zk12", Conv::Decimals6, 0},
        {"zk13", "zk13", Conv::Decimals6, 0},
        {"zk14", "zk14", Conv::Decimals6, 0},
        {"zk15", "zk15", Conv::Decimals6, 0},
        {"zk16", "zk16", Conv::Decimals6, 0},
        {"zk17", "zk17", Conv::Decimals6, 0},
        {"zk18", "zk18", Conv::Decimals6, 0},
        {"zk19", "zk19", Conv::Decimals6, 0},
        {"zk20", "zk20", Conv::Decimals6, 0},
        {"zk21", "zk21", Conv::Decimals6, 0},
        {"k_error_type", "k_error_type", Conv::Int, 0},
        {"k1_mm", "k1_mm", Conv::Significant6, 0},
        {"k2_mm", "k2_mm", Conv::Significant6, 0},
        {"k1_diopter", "k1_diopter", Conv::Significant6, 0},
        {"k2_diopter", "k2_diopter", Conv::Significant6, 0},
        {"k1_axis", "k1_axis", Conv::Int, 0},
        {"k2_axis", "k2_axis", Conv::Int, 0},
        {"k_avg_mm", "k_avg_mm", Conv::Significant6, 0},
        {"k_avg_diopter", "k_avg_diopter", Conv::Significant6, 0},
        {"k_cyl_diopter", "k_cyl_diopter", Conv::Significant6, 0},
        {"k_cyl_axis", "k_cyl_axis", Conv::Int, 0},
        {"k_pupil", "k_pupil", Conv::Significant6, 0},
        {"k_pupil_max", "k_pupil_max", Conv::Significant6, 0},
        {"k_pupil_min", "k_pupil_min", Conv::Significant6, 0},
        {"k_pupil_std", "k_pupil_std", Conv::Significant6, 0},
        {"measure_mode", "measure_mode", Conv::Int, 0},
        {"reset_index", nullptr, Conv::Int, 0},
        {"softwareVersion", "softwareVersion", Conv::Text, 0},
        {"is_fogging", "is_fogging", Conv::Flag, 0},
        {"expected_abe_count", "temporal_rxs_count", Conv::NullableInt, 0},
        {"expected_ker_count", "temporal_ker_count", Conv::NullableInt, 0},
    };
    *count = static_cast<qsizetype>(sizeof(table) / sizeof(table[0]));
    return table;
}

// Record ids are the device's 32-bit unsigned numbers, kept whole up to 2^53 (every double there
// is exact); the other whole numbers are refused outside the 32-bit range (columnRefusal), never clamped.
constexpr double RecordIdLimit = 9007199254740992.0;

// An accepted value is within an int: the clamp only keeps a value nobody checked from overflowing.
qint64 toInteger(double v)
{
    if (std::isnan(v))
        return 0;
    const double t = std::trunc(v);
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<qint64>(t < lo ? lo : (t > hi ? hi : t));
}

QVariant convert(const ColumnRule &rule, const QJsonValue &v)
{
    switch (rule.conv) {
    case Conv::Text: {
        // A null QString would bind as NULL; missing texts are stored empty.
        const QString text = v.isString() ? v.toString() : QString();
        return text.isNull() ? QStringLiteral("") : text;
    }
    case Conv::Int:
        return v.isDouble() ? toInteger(v.toDouble()) : qint64(rule.fallback);
    case Conv::RecordId:
        return v.isDouble() && std::fabs(v.toDouble()) <= RecordIdLimit ? qint64(std::trunc(v.toDouble()))
                                                                        : qint64(rule.fallback);
    case Conv::Significant6:
        return v.isDouble() ? ResultRowBuilder::roundSignificant6(v.toDouble()) : double(rule.fallback);
    case Conv::Decimals6:
        return v.isDouble() ? ResultRowBuilder::roundDecimals6(v.toDouble()) : double(rule.fallback);
    case Conv::Flag:
        if (v.isBool())
            return qint64(v.toBool() ? 1 : 0);
        return v.isDouble() ? qint64(v.toDouble() != 0.0 ? 1 : 0) : qint64(0);
    case Conv::NullableInt:
        return v.isDouble() ? QVariant(toInteger(v.toDouble())) : QVariant();
    case Conv::NullableSignificant6:
        return v.isDouble() ? QVariant(ResultRowBuilder::roundSignificant6(v.toDouble())) : QVariant();
    }
    return QVariant();
}

bool isFiniteNumber(const QJsonValue &v)
{
    return v.isDouble() && std::isfinite(v.toDouble());
}

// Whether the whole part of a finite number is an int (what the integer columns' readers take).
bool fitsInt(double v)
{
    const double t = std::trunc(v);
    return t >= std::numeric_limits<int>::min() && t <= std::numeric_limits<int>::max();
}

// Why the value cannot stand in its column, "" when it can.
QString columnRefusal(const ColumnRule &rule, const QJsonValue &v)
{
    // Every record of a copy comes through here: the key stays a C string until a refusal names it.
    const QLatin1String key(rule.key);
    switch (rule.conv) {
    case Conv::Text: {
        if (!v.isString())
            return QStringLiteral("%1 is not a text").arg(key);
        if (qstrcmp(rule.key, "eye") == 0) {
            const QString eye = v.toString();
            if (eye != QLatin1String("OD") && eye != QLatin1String("OS"))
                return QStringLiteral("eye is neither OD nor OS");
        } else if (qstrcmp(rule.key, "datetime") == 0 && !StoredDateTime::read(v.toString()).isValid()) {
            return QStringLiteral("datetime is not a date and time");
        } else if (qstrcmp(rule.key, "softwareVersion") == 0 && !DeviceText::isValid(v.toString())) {
            return QStringLiteral("softwareVersion is not a device text");
        }
        return QString();
    }
    case Conv::Flag:
        return v.isBool() || isFiniteNumber(v) ? QString() : QStringLiteral("%1 is not a flag").arg(key);
    case Conv::RecordId:
        if (!isFiniteNumber(v))
            return QStringLiteral("%1 is not a finite number").arg(key);
        return std::fabs(v.toDouble()) <= RecordIdLimit ? QString() : QStringLiteral("%1 is beyond 2^53").arg(key);
    case Conv::NullableInt:
    case Conv::NullableSignificant6:
        // null is the column's own "not known"
        if (v.isNull())
            return QString();
        if (rule.conv == Conv::NullableInt && isFiniteNumber(v) && !fitsInt(v.toDouble()))
            return QStringLiteral("%1 %2 is outside -2147483648 to 2147483647")
                .arg(key)
                .arg(std::trunc(v.toDouble()), 0, 'g', 12);
        [[fallthrough]];
    case Conv::Significant6:
    case Conv::Decimals6:
        return isFiniteNumber(v) ? QString() : QStringLiteral("%1 is not a finite number").arg(key);
    case Conv::Int:
        if (!isFiniteNumber(v))
            return QStringLiteral("%1 is not a finite number").arg(key);
        // A patient id or measurement number past an int would be clamped onto another one.
        return fitsInt(v.toDouble()) ? QString()
                                     : QStringLiteral("%1 %2 is outside -2147483648 to 2147483647")
                                           .arg(key)
                                           .arg(std::trunc(v.toDouble()), 0, 'g', 12);
    }
    return QString();
}

} // namespace

namespace {

// Powers of ten that are exact doubles.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// value rounded to a whole multiple of 10^-places and read back, as the decimal text of that
// rounding reads: the nearest double to k / 10^places, which is the quotient of the two exact
// doubles k and 10^places. False where the scaled value lies near a half (its rounding could then
// differ from the text's by the product's own error) or beyond where that error stays small.
bool roundScaled(double value, int places, double *out)
{
    if (places < -22 || places > 22 || value == 0.0 || !std::isfinite(value))
        return false;
    const double scale = ExactPowersOfTen[places < 0 ? -places : places];
    const double scaled = places >= 0 ? value * scale : value / scale;
    if (!(std::fabs(scaled) < 1e9))
        return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-4)
        return false;
    const double k = fraction > 0.5 ? whole + 1 : whole;
    if (k == 0.0) // the text keeps the sign of a zero
        return false;
    *out = places >= 0 ? k / scale : k * scale;
    return true;
}

} // namespace

double ResultRowBuilder::roundSignificant6(double value)
{
    // The text's six significant digits are the scaled value's six whole ones; the exponent is
    // checked on the scaled value, not trusted from the logarithm.
    if (value != 0.0 && std::isfinite(value)) {
        const int places = 5 - int(std::floor(std::log10(std::fabs(value))));
        if (places >= -22 && places <= 22) {
            const double scale = ExactPowersOfTen[places < 0 ? -places : places];
            const double scaled = std::fabs(places >= 0 ? value * scale : value / scale);
            double out = 0;
            if (scaled >= 100000.0 && scaled < 999999.0 && roundScaled(value, places, &out))
                return out;
        }
    }
    return QString::number(value, 'g', 6).toDouble();
}

double ResultRowBuilder::roundDecimals6(double value)
{
    double out = 0;
    if (roundScaled(value, 6, &out))
        return out;
    return QString::number(value, 'f', 6).toDouble();
}

qint64 ResultRowBuilder::recordIdOf(const QJsonValue &id)
{
    return convert(ColumnRule{"device_result_id", "id", Conv::RecordId, 0}, id).toLongLong();
}

QString ResultRowBuilder::resultsInsertColumns()
{
    qsizetype n = 0;
    const ColumnRule *table = rules(&n);
    QStringList names;
    for (qsizetype i = 0; i < n; ++i)
        names << QLatin1String(table[i].column);
    return names.join(QLatin1Char(','));
}

QString ResultRowBuilder::refusalOf(const QJsonObject &record)
{
    qsizetype n = 0;
    const ColumnRule *table = rules(&n);
    for (qsizetype i = 0; i < n; ++i) {
        const ColumnRule &rule = table[i];
        if (!rule.key)
            continue;
        const auto it = record.constFind(QLatin1String(rule.key));
        if (it == record.constEnd())
            continue;
        const QString why = columnRefusal(rule, *it);
        if (!why.isEmpty())
            return why;
    }
    // Not stored (the packet's serial number is), but it names the device the record came from.
    const auto serial = record.constFind(QLatin1String("device_serial_number"));
    if (serial != record.constEnd() && !(serial->isString() && DeviceText::isValid(serial->toString())))
        return QStringLiteral("device_serial_number is not a device text");
    return QString();
}

BoundStatement ResultRowBuilder::buildResultsInsert(const QJsonObject &record, const QString &serialNumber,
                                                    int resetIndex)
{
    qsizetype n = 0;
    const ColumnRule *table = rules(&n);
    // The same text for every record: built once.
    static const QString statement = [n] {
        QStringList marks;
        for (qsizetype i = 0; i < n; ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO results (%1) VALUES (%2)")
            .arg(resultsInsertColumns(), marks.join(QLatin1Char(',')));
    }();
    BoundStatement out;
    out.values.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const ColumnRule &rule = table[i];
        if (!rule.key) {
            if (qstrcmp(rule.column, "device_serial_number") == 0)
                out.values << serialNumber;
            else
                out.values << qint64(resetIndex);
            continue;
        }
        out.values << convert(rule, record.value(QLatin1String(rule.key)));
    }
    out.statement = statement;
    return out;
}
