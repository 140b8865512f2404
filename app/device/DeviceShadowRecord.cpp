/*
 * Turns a device's JSON report into typed members and back. apply() first checks the two identity
 * texts and may refuse the report before any write; it then reads each JSON object through a
 * Members helper, which passes values to strict readers and notes the paths of those that do not
 * fit. The settings stay in one JSON object driven by the table in settingFields(): reset() fills
 * it, apply() updates it and toJson() writes it out.
 */
#include "device/DeviceShadowRecord.h"

#include "DeviceText.h"
#include "VersionCompare.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Selects the reader that apply() uses for a setting, and with it the JSON type the setting
// accepts.
enum class Kind { Text, Int, Float, Bool };

struct SettingField
{
    const char *key;
    Kind kind;
    // The value from reset() until a report brings another. Nothing checks it against `kind`, so a
    // new entry must keep the two in step.
    QJsonValue reset;
    // When false, apply() passes over the key without noting it as not taken.
    bool fromDevice;
};

// An entry added here is reset, read and written without further code. The table is built once, at
// the first call.
const std::vector<SettingField> &settingFields()
{
    static const std::vector<SettingField> fields{
        {"language", Kind::Text, QStringLiteral("EN"), true},
        {"nightmode", Kind::Bool, false, true},
        {"screenBrightness", Kind::Float, 0.0, true},
        {"eye_notation", Kind::Int, 0, true},
        {"screen_timeout", Kind::Int, 0, true},
        {"shutdown_time", Kind::Int, 0, true},
        {"usageReminder", Kind::Bool, false, true},
        {"measurementTips", Kind::Bool, false, true},
        {"foggingLensSuggestion", Kind::Bool, false, true},
        {"detailedResults", Kind::Bool, false, true},
        {"localTime", Kind::Text, QString(), false},
        {"acquisition_time", Kind::Int, 10, true},
        {"cyl_notation", Kind::Int, 0, true},
        {"diopter_precision", Kind::Int, 0, true},
        {"axis_precision", Kind::Int, 0, true},
        {"keratometryUnit", Kind::Int, 0, true},
        {"keratometricIdx", Kind::Int, 3, true},
        {"va_notation", Kind::Int, 0, true},
        {"save_to_disk", Kind::Bool, false, true},
        {"eraseData", Kind::Bool, false, true},
        {"updateFirmware", Kind::Bool, false, true},
        {"bt_printerName", Kind::Text, QString(), true},
        {"bt_printerMac", Kind::Text, QString(), true},
        {"bt_port", Kind::Int, 0, true},
        {"serviceMode", Kind::Bool, false, true},
        {"autoSendingMode", Kind::Bool, false, true},
        {"showHelp", Kind::Bool, false, true},
        {"modelEye", Kind::Bool, false, true},
        {"updateFolder", Kind::Text, QStringLiteral("Release"), false},
        {"screening_mode", Kind::Bool, false, true},
        {"screening_pop_up", Kind::Bool, false, true},
    };
    return fields;
}

// Each reader takes the value when the member can hold it and leaves the member as it is
// otherwise: a 32-bit integer needs a whole JSON number within 32 bits, a float a finite JSON
// number within the float's range, a boolean a JSON boolean, a text a JSON string.
bool readInt(const QJsonValue &v, int *out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // The range is tested before the cast, since casting a double that does not fit an int is
    // undefined. 10.0 is taken as 10, while 10.5 and 2147483648 are refused.
    if (!std::isfinite(d) || std::floor(d) != d || d < std::numeric_limits<qint32>::min() ||
        d > std::numeric_limits<qint32>::max())
        return false;
    *out = static_cast<int>(d);
    return true;
}

bool readFloat(const QJsonValue &v, float *out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // Tested before narrowing: 1e39 is a valid double but lies beyond the largest float, about
    // 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return false;
    *out = static_cast<float>(d);
    return true;
}

// The double whose shortest text is the float's shortest text: 0.7f goes back to the device as
// 0.7, not as the float's exact value 0.699999988079071.
double floatJson(float f)
{
    char text[32];
    // to_chars writes no terminator, so one byte is held back for the zero that strtod needs.
    const auto result = std::to_chars(text, text + sizeof text - 1, f);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

bool readBool(const QJsonValue &v, bool *out)
{
    if (!v.isBool())
        return false;
    *out = v.toBool();
    return true;
}

bool readText(const QJsonValue &v, QString *out)
{
    if (!v.isString())
        return false;
    *out = v.toString();
    return true;
}

// The members of one object of a report: each present one read with `read`, its path noted
// when the value does not fit.
class Members
{
public:
    // Keeps a reference to the object and a pointer to the list, so both must outlive this helper
    // and the object must not be reassigned meanwhile.
    Members(const QJsonObject &object, const QString &prefix, QStringList *notTaken)
        : m_object(object)
        , m_prefix(prefix)
        , m_notTaken(notTaken)
    {}

    bool has(const char *key) const { return m_object.contains(QLatin1String(key)); }
    QJsonValue at(const char *key) const { return m_object.value(QLatin1String(key)); }

    template <typename T, typename Read> void read(const char *key, T *member, Read reader)
    {
        // An absent key is no mismatch: the member stays as it is and nothing is noted.
        if (has(key) && !reader(at(key), member))
            notTaken(key);
    }
    // An object member: true when present and an object.
    bool object(const char *key, QJsonObject *out)
    {
        if (!has(key))
            return false;
        if (!at(key).isObject()) {
            notTaken(key);
            return false;
        }
        *out = at(key).toObject();
        return true;
    }
    // The prefix brings its own slash: "battery/" and "isCharging" give "battery/isCharging".
    void notTaken(const char *key) { *m_notTaken << m_prefix + QLatin1String(key); }

private:
    const QJsonObject &m_object;
    QString m_prefix;
    QStringList *m_notTaken;
};

// Used for parsing and for writing, so a time survives the round trip to the second.
const QString TemperatureFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

} // namespace

DeviceShadowRecord::DeviceShadowRecord()
{
    reset();
}

void DeviceShadowRecord::reset()
{
    serialNumber.clear();
    resetIndex = 1;
    softwareVersion.clear();
    deviceModel = 0;
    currentState = 0;
    availableMemory = 0.0f;
    batteryLevel = 0;
    isCharging = false;
    cpuTemperature = 0.0f;
    devTemperature = 0.0f;
    // An invalid time, which toJson() writes as an empty text.
    lastTemperatureReading = QDateTime();
    patientID = 0;
    rightEye = QJsonArray();
    leftEye = QJsonArray();
    screeningCfg = QJsonObject();
    // Refilled from the table, so toJson() has every setting even before a report arrives.
    m_settings = QJsonObject();
    for (const SettingField &f : settingFields())
        m_settings.insert(QLatin1String(f.key), f.reset);
}

DeviceShadowRecord::Applied DeviceShadowRecord::apply(const QJsonObject &p)
{
    Applied applied;
    // The device's identity comes from here: a text of another form refuses the whole report.
    for (const char *key : {"serialNumber", "softwareVersion"}) {
        const QJsonValue v = p.value(QLatin1String(key));
        // Both texts are checked before the first write, which is what leaves the record unchanged
        // on a refusal. A value that is no string passes here and is only noted as not taken
        // further down.
        if (v.isString() && !DeviceText::isValid(v.toString())) {
            applied.refusal = QStringLiteral("%1 is not a device text (at most %2 characters, no quotes, path "
                                             "separators or control characters)")
                                  .arg(QLatin1String(key))
                                  .arg(DeviceText::MaxLength);
            return applied;
        }
    }

    Members top(p, QString(), &applied.notTaken);
    top.read("serialNumber", &serialNumber, readText);
    top.read("resetIndex", &resetIndex, readInt);
    // Tells that the key is there, not that its value fits: a number under it sets this as well.
    applied.versionPresent = top.has("softwareVersion");
    top.read("softwareVersion", &softwareVersion, readText);
    top.read("deviceModel", &deviceModel, readInt);
    // Read into a local first, because a whole number outside 0 to 2 is stored as 0: 3 and -1 both
    // give 0, without a note. A value such as 1.5 fails the reader, keeps the old state and is
    // noted.
    int state = currentState;
    if (top.has("currentState") && readInt(top.at("currentState"), &state))
        currentState = (state >= 0 && state <= 2) ? state : 0;
    else if (top.has("currentState"))
        top.notTaken("currentState");
    top.read("availableMemory", &availableMemory, readFloat);

    QJsonObject object;
    if (top.object("battery", &object)) {
        Members b(object, QStringLiteral("battery/"), &applied.notTaken);
        b.read("batteryLevel", &batteryLevel, readInt);
        b.read("isCharging", &isCharging, readBool);
    }

    if (top.object("results", &object)) {
        Members r(object, QStringLiteral("results/"), &applied.notTaken);
        r.read("patientID", &patientID, readInt);
        // Unlike the other members, an eye missing from a "results" object is emptied, so results
        // of an earlier report do not linger. Without a "results" object both lists stay; a value
        // that is no array is noted and keeps the list.
        const auto readEye = [&r](const char *key, QJsonArray *eye) {
            if (!r.has(key))
                *eye = QJsonArray();
            else if (r.at(key).isArray())
                *eye = r.at(key).toArray();
            else
                r.notTaken(key);
        };
        readEye("rightEye", &rightEye);
        readEye("leftEye", &leftEye);
    }

    if (top.object("temperature", &object)) {
        Members t(object, QStringLiteral("temperature/"), &applied.notTaken);
        t.read("cpuTemperature", &cpuTemperature, readFloat);
        t.read("devTemperature", &devTemperature, readFloat);
        QString text;
        if (t.has("lastTemperatureReading")) {
            // A text in another form still counts as taken and leaves an invalid time in place of
            // the earlier one.
            if (readText(t.at("lastTemperatureReading"), &text))
                lastTemperatureReading = QDateTime::fromString(text, TemperatureFormat);
            else
                t.notTaken("lastTemperatureReading");
        }
    }

    if (top.object("settings", &object)) {
        Members s(object, QStringLiteral("settings/"), &applied.notTaken);
        // The loop walks the table, not the report, so a key the table lacks is neither stored nor
        // noted.
        for (const SettingField &f : settingFields()) {
            const QString key = QLatin1String(f.key);
            if (!f.fromDevice || !s.has(f.key))
                continue;
            const QJsonValue v = s.at(f.key);
            bool taken = false;
            switch (f.kind) {
            case Kind::Text: {
                QString text;
                // The assignment inside the condition is meant: it keeps the reader's answer for
                // the check after the switch.
                if ((taken = readText(v, &text)))
                    m_settings.insert(key, text);
                break;
            }
            case Kind::Int: {
                int n = 0;
                if ((taken = readInt(v, &n)))
                    m_settings.insert(key, n);
                break;
            }
            case Kind::Float: {
                float x = 0;
                if ((taken = readFloat(v, &x)))
                    m_settings.insert(key, floatJson(x));
                break;
            }
            case Kind::Bool: {
                bool b = false;
                if ((taken = readBool(v, &b)))
                    m_settings.insert(key, b);
                break;
            }
            }
            if (!taken)
                s.notTaken(f.key);
        }
    }

    // Replaced whole, not merged: a key missing from the new object is gone afterwards.
    if (top.object("screening_cfg", &object))
        screeningCfg = object;
    top.read("isFoggingResult", &isFoggingResult, readBool);
    return applied;
}

// The layout mirrors what apply() reads, so a new member needs a line in both. Float members go
// through floatJson, so 36.6f is written as 36.6.
QJsonObject DeviceShadowRecord::toJson() const
{
    return QJsonObject{
        {QStringLiteral("serialNumber"), serialNumber},
        {QStringLiteral("resetIndex"), resetIndex},
        {QStringLiteral("softwareVersion"), softwareVersion},
        {QStringLiteral("deviceModel"), deviceModel},
        {QStringLiteral("currentState"), currentState},
        {QStringLiteral("availableMemory"), floatJson(availableMemory)},
        {QStringLiteral("battery"),
         QJsonObject{{QStringLiteral("batteryLevel"), batteryLevel}, {QStringLiteral("isCharging"), isCharging}}},
        {QStringLiteral("temperature"),
         QJsonObject{{QStringLiteral("cpuTemperature"), floatJson(cpuTemperature)},
                     {QStringLiteral("devTemperature"), floatJson(devTemperature)},
                     {QStringLiteral("lastTemperatureReading"), lastTemperatureReading.isValid()
                                                                    ? lastTemperatureReading.toString(TemperatureFormat)
                                                                    : QString()}}},
        {QStringLiteral("results"), QJsonObject{{QStringLiteral("patientID"), patientID},
                                                {QStringLiteral("rightEye"), rightEye},
                                                {QStringLiteral("leftEye"), leftEye}}},
        {QStringLiteral("settings"), m_settings},
        {QStringLiteral("screening_cfg"), screeningCfg},
        {QStringLiteral("isFoggingResult"), isFoggingResult},
    };
}

double DeviceShadowRecord::jsonNumber(float value)
{
    return floatJson(value);
}

bool DeviceShadowRecord::supportsModernDbSync(const QString &version)
{
    // A text of blanks alone counts as empty, so an unknown version never reaches the comparison.
    if (version.trimmed().isEmpty())
        return false;
    return !versionLess(version, QStringLiteral("8.1.0"));
}
