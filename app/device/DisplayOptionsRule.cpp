/*
 * Reads the device's units from its settings, merges them over those already known and lays them
 * over the stored options, an empty optional meaning "not given" at each step. Nothing is kept
 * between calls: the caller holds the known units and passes them in.
 */
#include "device/DisplayOptionsRule.h"

#include "device/DeviceRecordFields.h"

DisplayOptionsRule::DeviceUnits DisplayOptionsRule::read(const QJsonValue &settings)
{
    const auto unit = [&settings](const char *key) {
        return DeviceRecordFields::unitOption(settings, QLatin1String(key));
    };
    DeviceUnits units;
    // The keys mix two spellings and cannot be derived from the member names: "cyl_notation" fills
    // cylinderNotation.
    units.diopterPrecision = unit("diopter_precision");
    units.axisPrecision = unit("axis_precision");
    units.cylinderNotation = unit("cyl_notation");
    units.eyeNotation = unit("eye_notation");
    units.keratometryUnit = unit("keratometryUnit");
    units.keratometryIndex = unit("keratometricIdx");
    units.vaNotation = unit("va_notation");
    return units;
}

DisplayOptionsRule::DeviceUnits DisplayOptionsRule::updated(const DeviceUnits &known, const DeviceUnits &record)
{
    const auto pick = [](const std::optional<int> &now, const std::optional<int> &before) {
        // Tests presence, not value: with 2 known, a record giving 0 yields 0 and one giving
        // nothing yields 2.
        return now ? now : before;
    };
    // Filled by position, so the order must be that of the struct; as the members share one type,
    // the compiler would not notice a swap.
    return DeviceUnits{pick(record.diopterPrecision, known.diopterPrecision),
                       pick(record.axisPrecision, known.axisPrecision),
                       pick(record.cylinderNotation, known.cylinderNotation),
                       pick(record.eyeNotation, known.eyeNotation),
                       pick(record.keratometryUnit, known.keratometryUnit),
                       pick(record.keratometryIndex, known.keratometryIndex),
                       pick(record.vaNotation, known.vaNotation)};
}

t_UnitDisplayOptions DisplayOptionsRule::shown(const t_UnitDisplayOptions &stored, const DeviceUnits &device,
                                               Follow follow)
{
    t_UnitDisplayOptions shown = stored;
    // Only 1 means matching. With axisPrecision stored as 1 and given as 5 by the device, a
    // matchCurrentDevice of 0 or -1 shows 1, and one of 1 shows 5.
    if (follow == Follow::WhileMatching && stored.matchCurrentDevice != 1)
        return shown;
    const auto take = [](int &field, const std::optional<int> &unit) {
        if (unit)
            field = *unit;
    };
    take(shown.diopterPrecision, device.diopterPrecision);
    take(shown.axisPrecision, device.axisPrecision);
    take(shown.cylinderNotation, device.cylinderNotation);
    take(shown.eyeNotation, device.eyeNotation);
    take(shown.keratometryUnit, device.keratometryUnit);
    take(shown.keratometryIndex, device.keratometryIndex);
    take(shown.vaNotation, device.vaNotation);
    return shown;
}
