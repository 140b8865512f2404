/*
 * Turns a device's loosely typed JSON record into fixed C++ fields and its result items into flat
 * rows. The helpers at the top convert values by a script's rules: textOf and numberOf convert,
 * isFalsy decides what counts as empty, and numberOrZero and textOrEmpty join the two. read()
 * passes its numbers and texts through them, while flags and unit options must already have the
 * right JSON type. resultRow() copies what an item has under the row's key names first and fills
 * the gaps afterwards, so that order matters. Nothing is kept between calls except constant key
 * lists.
 */
#include "device/DeviceRecordFields.h"
#include "DeviceModelRule.h"
#include "ProjectEnums.h"

#include "ResultDisplayRules.h"
#include "VersionCompare.h"

#include <QJsonArray>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// Below this firmware the device's screening options and configuration are not taken.
const QString kScreeningFirmware = QStringLiteral("8.0.0");

// A value as a script's String() writes it.
QString textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return ResultDisplayRules::decimalText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Object:
        return QStringLiteral("[object Object]");
    case QJsonValue::Array: {
        // Null elements become blank and nested arrays flatten through the recursion: ["a", null,
        // ["b", "c"]] gives "a,,b,c".
        QStringList parts;
        for (const QJsonValue &item : value.toArray())
            parts << (item.isNull() || item.isUndefined() ? QString() : textOf(item));
        return parts.join(QLatin1Char(','));
    }
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("undefined");
}

// A text as a script's Number() reads it: blank is 0, anything but a decimal, hexadecimal or
// Infinity is NaN.
double numberOfText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    // Tested before the sign is stripped, so "0x1F" is 31 but "-0x1F" reaches the character check
    // below and is NaN, as in a script. "0x" with no digits fails the conversion and is NaN too.
    if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        bool ok = false;
        const qulonglong n = trimmed.mid(2).toULongLong(&ok, 16);
        return ok ? double(n) : std::numeric_limits<double>::quiet_NaN();
    }
    QString unsignedText = trimmed;
    double sign = 1;
    if (unsignedText.startsWith(QLatin1Char('+')) || unsignedText.startsWith(QLatin1Char('-'))) {
        // The sign must be read before the next line removes its character.
        sign = unsignedText.startsWith(QLatin1Char('-')) ? -1 : 1;
        unsignedText.remove(0, 1);
    }
    // The match is case sensitive: "infinity" goes on to the character check, where its letters
    // make it NaN.
    if (unsignedText == QLatin1String("Infinity"))
        return sign * std::numeric_limits<double>::infinity();
    // Digits, one point, an exponent: what toDouble would also take as "inf" or "nan" is refused.
    for (const QChar c : unsignedText) {
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('e') && c != QLatin1Char('E') &&
            c != QLatin1Char('+') && c != QLatin1Char('-'))
            return std::numeric_limits<double>::quiet_NaN();
    }
    bool ok = false;
    // The character check lets malformed mixes such as "1.2.3" through; the ok flag turns those
    // into NaN. "1e3" gives 1000.
    const double n = unsignedText.toDouble(&ok);
    return ok ? sign * n : std::numeric_limits<double>::quiet_NaN();
}

// Converts as a script's Number() does, with null as 0 but a missing value as NaN. Callers that
// want 0 for a missing value go through numberOrZero.
double numberOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::String:
        return numberOfText(value.toString());
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::Null:
        return 0;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        if (array.isEmpty())
            return 0;
        // A single element counts by its text, so ["12"] is 12, while two or more elements make
        // NaN.
        return array.size() == 1 ? numberOfText(textOf(array.at(0))) : std::numeric_limits<double>::quiet_NaN();
    }
    case QJsonValue::Object:
    case QJsonValue::Undefined:
        break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// Tells which values `||` would replace: null, undefined, false, 0, NaN and "". The text "0" and
// empty arrays or objects are not falsy, so they go on to be converted.
bool isFalsy(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return true;
    case QJsonValue::Bool:
        return !value.toBool();
    case QJsonValue::Double:
        return value.toDouble() == 0 || std::isnan(value.toDouble());
    case QJsonValue::String:
        return value.toString().isEmpty();
    default:
        return false;
    }
}

// A number as an integer property takes it: truncated, wrapped to 32 bits, 0 for NaN and Infinity.
int toInt32(double value)
{
    // Must come first: NaN would pass through the arithmetic below, and converting it to int is
    // undefined behaviour.
    if (!std::isfinite(value))
        return 0;
    double wrapped = std::fmod(std::trunc(value), 4294967296.0);
    // fmod keeps the sign of its first operand, so negatives are moved into 0 to 4294967295 before
    // the upper half is folded back. -1 becomes 4294967295 and then -1 again; 3000000000 becomes
    // -1294967296; -3.7 is truncated to -3.
    if (wrapped < 0)
        wrapped += 4294967296.0;
    if (wrapped >= 2147483648.0)
        wrapped -= 4294967296.0;
    return int(wrapped);
}

// `value || 0` as a number, `value || ""` as text.
double numberOrZero(const QJsonValue &value)
{
    // Text that is no number, such as "abc", is not falsy and comes out as NaN rather than 0;
    // callers that go on to toInt32 get 0 from there.
    return isFalsy(value) ? 0 : numberOf(value);
}

// The number 0 and false both give an empty text, while the text "0" is kept.
QString textOrEmpty(const QJsonValue &value)
{
    return isFalsy(value) ? QString() : textOf(value);
}

// A member of an object; undefined for a value that is no object.
QJsonValue member(const QJsonValue &object, const QString &key)
{
    // Returning undefined lets lookups be chained without checks: with no "battery" in the record,
    // the battery level is undefined, hence falsy, hence 0.
    return object.isObject() ? object.toObject().value(key) : QJsonValue(QJsonValue::Undefined);
}

// Keys a good row takes over under the same name. Keys whose name changes on the way are copied
// one by one in resultRow().
const QStringList &goodRowKeys()
{
    static const QStringList keys = {"display",
                                     "resultNumber",
                                     "s",
                                     "c",
                                     "a",
                                     "se",
                                     "dateTime",
                                     "kErrorType",
                                     "k1Mm",
                                     "k2Mm",
                                     "k1Diopter",
                                     "k2Diopter",
                                     "k1Axis",
                                     "k2Axis",
                                     "kAvgMm",
                                     "kAvgDiopter",
                                     "kPupilSize",
                                     "kPupilSizeMax",
                                     "kPupilSizeMin",
                                     "spotSize",
                                     "distance",
                                     "softwareVersion",
                                     "isFoggingResult"};
    return keys;
}

// Keys that get a 0 when the row lacks them, for good and error rows alike. They are the row's
// names, after renaming: "kPupilSizeSTD", not the item's "kPupilSizeStd".
const QStringList &numberDefaults()
{
    static const QStringList keys = {"kErrorType", "k1Mm",       "k2Mm",          "k1Diopter",     "k2Diopter",
                                     "k1Axis",     "k2Axis",     "kAvgMm",        "kAvgDiopter",   "kCylDiopter",
                                     "kCylAxis",   "kPupilSize", "kPupilSizeMax", "kPupilSizeMin", "kPupilSizeSTD",
                                     "distance",   "measureMode"};
    return keys;
}

// Row keys that always end up as text. The range zk3 to zk20 has to match the loop in resultRow()
// that copies z3 to z20, or a coefficient would be left unconverted or filled in without ever
// being copied.
const QStringList &textFields()
{
    static const QStringList keys = [] {
        QStringList list = {"s", "c", "a", "se", "spotSize"};
        for (int z = 3; z <= 20; ++z)
            list << QStringLiteral("zk%1").arg(z);
        return list;
    }();
    return keys;
}

} // namespace

// The serial number outranks the reported model in both directions; a reported model other than
// the keratometry one passes through unchanged. read() does not apply this rule, so its
// deviceModel is the reported value.
int DeviceRecordFields::shownModel(const QString &serialNumber, int reportedModel)
{
    if (DeviceModelRule::isKeratometryModel(serialNumber))
        return ProjectEnums::ZVONE_PRO_KERATOMETRY;
    return reportedModel == ProjectEnums::ZVONE_PRO_KERATOMETRY ? int(ProjectEnums::ZVONE) : reportedModel;
}

DeviceRecordFields DeviceRecordFields::read(const QJsonObject &record)
{
    DeviceRecordFields fields;
    const QString version = textOrEmpty(record.value(QStringLiteral("softwareVersion")));
    // The fallback is a real version below the screening limit, so a record without a version has
    // screening switched off.
    fields.softwareVersion = version.isEmpty() ? QStringLiteral("0.0.0") : version;
    // Written as "not less", so 8.0.0 itself qualifies.
    fields.screeningVersionValid = !VersionCompare::less(fields.softwareVersion, kScreeningFirmware);
    fields.serialNumber = textOrEmpty(record.value(QStringLiteral("serialNumber")));
    // Integers may arrive as text or with a fraction: "2" gives 2, 2.9 gives 2, and a missing
    // value gives 0.
    fields.deviceModel = toInt32(numberOrZero(record.value(QStringLiteral("deviceModel"))));
    fields.resetIndex = toInt32(numberOrZero(record.value(QStringLiteral("resetIndex"))));
    const QJsonValue battery = record.value(QStringLiteral("battery"));
    fields.batteryLevel = toInt32(numberOrZero(member(battery, QStringLiteral("batteryLevel"))));
    const QJsonValue charging = member(battery, QStringLiteral("isCharging"));
    // Flags are not converted as numbers are: the text "true" or a 1 counts as false. The
    // screening flags below follow the same rule.
    fields.batteryIsCharging = charging.isBool() && charging.toBool();
    fields.patientId =
        toInt32(numberOrZero(member(record.value(QStringLiteral("results")), QStringLiteral("patientID"))));
    // Stays a double, so amounts beyond 32 bits are not wrapped. Without toInt32, text that is no
    // number arrives here as NaN.
    fields.availableMemory = numberOrZero(record.value(QStringLiteral("availableMemory")));
    fields.settings = record.value(QStringLiteral("settings"));
    // Below the limit the block is skipped and the screening fields keep their defaults, whatever
    // the record says.
    if (fields.screeningVersionValid) {
        const QJsonValue mode = member(fields.settings, QStringLiteral("screening_mode"));
        const QJsonValue popUp = member(fields.settings, QStringLiteral("screening_pop_up"));
        fields.screeningEnabled = mode.isBool() && mode.toBool();
        fields.screeningShowPopUp = popUp.isBool() && popUp.toBool();
        const QJsonValue config = record.value(QStringLiteral("screening_cfg"));
        if (config.isObject())
            fields.screeningConfig = config.toObject();
    }
    return fields;
}

// Settings that are no object, a missing key and a number sent as text such as "1" all give no
// value, so a caller can tell "not set" from a real 0. 1.9 gives 1.
std::optional<int> DeviceRecordFields::unitOption(const QJsonValue &settings, const QString &key)
{
    const QJsonValue value = member(settings, key);
    if (!value.isDouble())
        return std::nullopt;
    return toInt32(value.toDouble());
}

// Builds the row in three steps: copy from the item, add the series' keys from the arguments, then
// fill in defaults and convert the text fields. The result has the full set of default keys even
// for an empty item.
QJsonObject DeviceRecordFields::resultRow(const QJsonValue &item, const QString &serialNumber, int patientId,
                                          int resetIndex)
{
    const QJsonObject source = item.isObject() ? item.toObject() : QJsonObject();
    // An array counts by its length, as its indexes are its keys to a script. One of five elements
    // therefore takes the good branch, although no key can be copied from it and the row is made
    // of defaults.
    const qsizetype keys = item.isObject() ? source.size() : (item.isArray() ? item.toArray().size() : 0);
    QJsonObject row;
    const auto copy = [&](const QString &from, const QString &to) {
        // Absent keys are not inserted, which lets the contains() checks below find them. A key
        // present with null is copied, so the number defaults leave it null.
        const auto found = source.constFind(from);
        if (found != source.constEnd())
            row.insert(to, found.value());
    };
    // Exactly four keys is still an error row.
    if (keys > 4) {
        for (const QString &key : goodRowKeys())
            copy(key, key);
        copy(QStringLiteral("kPupilSizeStd"), QStringLiteral("kPupilSizeSTD"));
        copy(QStringLiteral("kCylinder_D"), QStringLiteral("kCylDiopter"));
        copy(QStringLiteral("kCylinder_A"), QStringLiteral("kCylAxis"));
        copy(QStringLiteral("measure_mode"), QStringLiteral("measureMode"));
        for (int z = 3; z <= 20; ++z)
            copy(QStringLiteral("z%1").arg(z), QStringLiteral("zk%1").arg(z));
        // Shifts a count from 0 to one from 1: 0 gives 1 and "4" gives 5. Blank text reads as 0
        // and gives 1; with any other value the key is left out of the row, and no default is
        // added later.
        const QJsonValue good = source.value(QStringLiteral("goodResultNumber"));
        if (good.isDouble())
            row.insert(QStringLiteral("goodResultNumber"), good.toDouble() + 1);
        else if (good.isString() && !std::isnan(numberOfText(good.toString())))
            row.insert(QStringLiteral("goodResultNumber"), numberOfText(good.toString()) + 1);
        // From here to the end of the branch the values are fixed, not taken from the item, and
        // error rows do not get these keys.
        row.insert(QStringLiteral("screeningAvailable"), true);
        for (const char *metric : {"hyperopia", "myopia", "astigmatism", "anisometropia", "strabismus",
                                   "kAnisometropia", "kAstigmatism", "rmshoa"})
            row.insert(QLatin1String(metric), 0);
        row.insert(QStringLiteral("anisometropiaAvailable"), false);
        row.insert(QStringLiteral("kAnisometropiaAvailable"), false);
        row.insert(QStringLiteral("rmshoaAvailable"), false);
    } else {
        // "errorType" appears in error rows alone, yet they also receive "kErrorType" as 0 from
        // the defaults below.
        for (const char *key : {"display", "resultNumber", "errorType", "dateTime"})
            copy(QLatin1String(key), QLatin1String(key));
    }
    row.insert(QStringLiteral("serialNumber"), serialNumber);
    row.insert(QStringLiteral("patientId"), patientId);
    row.insert(QStringLiteral("resetIndex"), resetIndex);

    // Absent measurement fields take their defaults; the text fields become decimal text.
    for (const QString &key : numberDefaults()) {
        if (!row.contains(key))
            row.insert(key, 0);
    }
    // A row without a version holds an empty text, unlike the "0.0.0" that read() uses for the
    // record.
    if (!row.contains(QStringLiteral("softwareVersion")))
        row.insert(QStringLiteral("softwareVersion"), QString());
    if (!row.contains(QStringLiteral("isFoggingResult")))
        row.insert(QStringLiteral("isFoggingResult"), false);
    for (const QString &key : textFields()) {
        const QJsonValue value = row.value(key);
        // Inserts even when the key is absent, so error rows carry these fields as "0" as well.
        // Null also becomes "0", but an empty text stays empty.
        row.insert(key, value.isNull() || value.isUndefined() ? QStringLiteral("0") : textOf(value));
    }
    return row;
}
