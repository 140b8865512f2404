#include "DeviceShadowRecord.h"

#include "VersionCompare.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

enum class Kind { Text, Int, Float, Bool };

struct SettingField
{
    const char *key;
    Kind kind;
    QJsonValue reset;
    QJsonValue fallback;
    bool fromDevice;
};

const std::vector<SettingField> &settingFields()
{
    static const std::vector<SettingField> fields{
        {"language", Kind::Text, QStringLiteral("EN"), QStringLiteral("EN"), true},
        {"nightmode", Kind::Bool, false, false, true},
        {"screenBrightness", Kind::Float, 0.0, 0.85, true},
        {"eye_notation", Kind::Int, 0, 0, true},
        {"screen_timeout", Kind::Int, 0, 1, true},
        {"shutdown_time", Kind::Int, 0, 0, true},
        {"usageReminder", Kind::Bool, false, false, true},
        {"measurementTips", Kind::Bool, false, false, true},
        {"foggingLensSuggestion", Kind::Bool, false, false, true},
        {"detailedResults", Kind::Bool, false, false, true},
        {"localTime", Kind::Text, QString(), QString(), false},
        {"acquisition_time", Kind::Int, 10, 10, true},
        {"cyl_notation", Kind::Int, 0, 0, true},
        {"diopter_precision", Kind::Int, 0, 0, true},
        {"axis_precision", Kind::Int, 0, 0, true},
        {"keratometryUnit", Kind::Int, 0, 0, true},
        {"keratometricIdx", Kind::Int, 3, 0, true},
        {"va_notation", Kind::Int, 0, 0, true},
        {"save_to_disk", Kind::Bool, false, false, true},
        {"eraseData", Kind::Bool, false, false, true},
        {"updateFirmware", Kind::Bool, false, false, true},
        {"bt_printerName", Kind::Text, QString(), QString(), true},
        {"bt_printerMac", Kind::Text, QString(), QString(), true},
        {"bt_port", Kind::Int, 0, 1, true},
        {"serviceMode", Kind::Bool, false, false, true},
        {"autoSendingMode", Kind::Bool, false, false, true},
        {"showHelp", Kind::Bool, false, false, true},
        {"modelEye", Kind::Bool, false, false, true},
        {"updateFolder", Kind::Text, QStringLiteral("Release"), QString(), false},
        {"screening_mode", Kind::Bool, false, false, true},
        {"screening_pop_up", Kind::Bool, false, false, true},
    };
    return fields;
}

// A whole JSON number within 32 bits, else the fallback: no out-of-range conversion.
int toInt32(const QJsonValue &v, int fallback)
{
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d || d < std::numeric_limits<qint32>::min() ||
        d > std::numeric_limits<qint32>::max())
        return fallback;
    return static_cast<int>(d);
}

float toFloat(const QJsonValue &v, float fallback)
{
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return fallback;
    return static_cast<float>(d);
}

// The double whose shortest text is the float's shortest text: 0.7f goes back to the device as
// 0.7, not as the float's exact value 0.699999988079071.
double floatJson(float f)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text - 1, f);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

bool toBool(const QJsonValue &v, bool fallback)
{
    return v.isBool() ? v.toBool() : fallback;
}

QString toText(const QJsonValue &v, const QString &fallback)
{
    return v.isString() ? v.toString() : fallback;
}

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
    lastTemperatureReading = QDateTime();
    patientID = 0;
    rightEye = QJsonArray();
    leftEye = QJsonArray();
    screeningCfg = QJsonObject();
    m_settings = QJsonObject();
    for (const SettingField &f : settingFields())
        m_settings.insert(QLatin1String(f.key), f.reset);
}

bool DeviceShadowRecord::apply(const QJsonObject &p)
{
    auto has = [&p](const char *key) {
        return p.contains(QLatin1String(key));
    };
    auto at = [&p](const char *key) {
        return p.value(QLatin1String(key));
    };

    if (has("serialNumber"))
        serialNumber = toText(at("serialNumber"), QString());
    if (has("resetIndex"))
        resetIndex = toInt32(at("resetIndex"), 0);
    const bool versionPresent = has("softwareVersion");
    if (versionPresent)
        softwareVersion = toText(at("softwareVersion"), QStringLiteral("0.0.1"));
    if (has("deviceModel"))
        deviceModel = toInt32(at("deviceModel"), 0);
    if (has("currentState")) {
        const int s = toInt32(at("currentState"), 0);
        currentState = (s >= 0 && s <= 2) ? s : 0;
    }
    if (has("availableMemory"))
        availableMemory = toFloat(at("availableMemory"), 0.0f);

    if (has("battery")) {
        const QJsonObject b = at("battery").toObject();
        if (b.contains(QLatin1String("batteryLevel")))
            batteryLevel = toInt32(b.value(QLatin1String("batteryLevel")), 1);
        if (b.contains(QLatin1String("isCharging")))
            isCharging = toBool(b.value(QLatin1String("isCharging")), false);
    }

    if (has("results")) {
        const QJsonObject r = at("results").toObject();
        if (r.contains(QLatin1String("patientID")))
            patientID = toInt32(r.value(QLatin1String("patientID")), 0);
        rightEye = QJsonArray();
        leftEye = QJsonArray();
        if (r.contains(QLatin1String("rightEye")))
            rightEye = r.value(QLatin1String("rightEye")).toArray();
        if (r.contains(QLatin1String("leftEye")))
            leftEye = r.value(QLatin1String("leftEye")).toArray();
    }

    if (has("temperature")) {
        const QJsonObject t = at("temperature").toObject();
        if (t.contains(QLatin1String("cpuTemperature")))
            cpuTemperature = toFloat(t.value(QLatin1String("cpuTemperature")), 30.0f);
        if (t.contains(QLatin1String("devTemperature")))
            devTemperature = toFloat(t.value(QLatin1String("devTemperature")), 30.0f);
        if (t.contains(QLatin1String("lastTemperatureReading"))) {
            const QString text =
                toText(t.value(QLatin1String("lastTemperatureReading")), QStringLiteral("2023-02-01 12:00:00"));
            lastTemperatureReading = QDateTime::fromString(text, TemperatureFormat);
        }
    }

    if (has("settings")) {
        const QJsonObject s = at("settings").toObject();
        for (const SettingField &f : settingFields()) {
            const QString key = QLatin1String(f.key);
            if (!f.fromDevice || !s.contains(key))
                continue;
            const QJsonValue v = s.value(key);
            switch (f.kind) {
            case Kind::Text:
                m_settings.insert(key, toText(v, f.fallback.toString()));
                break;
            case Kind::Int:
                m_settings.insert(key, toInt32(v, f.fallback.toInt()));
                break;
            case Kind::Float:
                m_settings.insert(key, floatJson(toFloat(v, static_cast<float>(f.fallback.toDouble()))));
                break;
            case Kind::Bool:
                m_settings.insert(key, toBool(v, f.fallback.toBool()));
                break;
            }
        }
    }

    if (has("screening_cfg"))
        screeningCfg = at("screening_cfg").toObject();
    if (has("isFoggingResult"))
        isFoggingResult = toBool(at("isFoggingResult"), false);
    return versionPresent;
}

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

bool DeviceShadowRecord::supportsModernDbSync(const QString &version)
{
    if (version.trimmed().isEmpty())
        return false;
    return !versionLess(version, QStringLiteral("8.1.0"));
}
