#pragma once

#include "settings/AppSettings.h"

#include <QJsonValue>

#include <optional>

// The unit display options results are shown with: the stored ones, with the connected device's
// own units in their place where it gives them, on the device's pages always and elsewhere only
// while the stored options say to match the current device. Pure.
class DisplayOptionsRule
{
public:
    // The unit options of a device record's settings, each absent where it holds no number.
    struct DeviceUnits
    {
        std::optional<int> diopterPrecision;
        std::optional<int> axisPrecision;
        std::optional<int> cylinderNotation;
        std::optional<int> eyeNotation;
        std::optional<int> keratometryUnit;
        std::optional<int> keratometryIndex;
        std::optional<int> vaNotation;
    };

    enum class Follow {
        WhileMatching, // the stored matchCurrentDevice (1) decides
        Always,        // the device's own results
    };

    // The device's units of its record's "settings" (DeviceRecordFields::unitOption of each key).
    static DeviceUnits read(const QJsonValue &settings);
    // The device's units known after a record: the record's, and where it has none the known one.
    static DeviceUnits updated(const DeviceUnits &known, const DeviceUnits &record);

    // `stored` with each unit the device gives in its place when `follow` says so; no device
    // connected is a `device` without any. matchCurrentDevice is always the stored one.
    static t_UnitDisplayOptions shown(const t_UnitDisplayOptions &stored, const DeviceUnits &device, Follow follow);
};
