/*
 * Works out the unit options to show from the stored options, the device's units and the follow
 * rule, and signals only the properties whose value changed. Each of these inputs is kept on its
 * own, and a change to one recomputes the whole. A property setter goes past the rule and writes
 * the shown options directly, so the next change of an input replaces its value.
 */
#include "device/DisplayOptions.h"

DisplayOptions::DisplayOptions(QObject *parent)
    : QObject(parent)
{}

void DisplayOptions::setFollow(DisplayOptionsRule::Follow follow)
{
    m_follow = follow;
    update();
}

void DisplayOptions::setStored(const t_UnitDisplayOptions &stored)
{
    m_stored = stored;
    update();
}

void DisplayOptions::takeDeviceUnits(const DisplayOptionsRule::DeviceUnits &record)
{
    // Merged, not assigned: without clearDeviceUnits between two devices, units the second one
    // lacks would stay those of the first.
    m_device = DisplayOptionsRule::updated(m_device, record);
    update();
}

void DisplayOptions::clearDeviceUnits()
{
    m_device = DisplayOptionsRule::DeviceUnits{};
    update();
}

void DisplayOptions::update()
{
    show(DisplayOptionsRule::shown(m_stored, m_device, m_follow));
}

namespace {
using Signal = void (DisplayOptions::*)();
// Serves both the lookup by name and the signalling: an option without a row here would change
// silently and not be found.
const struct
{
    const char *name;
    int t_UnitDisplayOptions::*field;
    Signal changed;
} kFields[] = {
    {"diopterPrecision", &t_UnitDisplayOptions::diopterPrecision, &DisplayOptions::diopterPrecisionChanged},
    {"axisPrecision", &t_UnitDisplayOptions::axisPrecision, &DisplayOptions::axisPrecisionChanged},
    {"cylinderNotation", &t_UnitDisplayOptions::cylinderNotation, &DisplayOptions::cylinderNotationChanged},
    {"eyeNotation", &t_UnitDisplayOptions::eyeNotation, &DisplayOptions::eyeNotationChanged},
    {"keratometryUnit", &t_UnitDisplayOptions::keratometryUnit, &DisplayOptions::keratometryUnitChanged},
    {"keratometryIndex", &t_UnitDisplayOptions::keratometryIndex, &DisplayOptions::keratometryIndexChanged},
    {"matchCurrentDevice", &t_UnitDisplayOptions::matchCurrentDevice, &DisplayOptions::matchCurrentDeviceChanged},
    {"vaNotation", &t_UnitDisplayOptions::vaNotation, &DisplayOptions::vaNotationChanged},
};
} // namespace

int t_UnitDisplayOptions::*DisplayOptions::fieldNamed(QStringView name)
{
    for (const auto &f : kFields) {
        if (name == QLatin1String(f.name))
            return f.field;
    }
    return nullptr;
}

void DisplayOptions::show(const t_UnitDisplayOptions &shown)
{
    // All are in place before the first signal: a reaction to one reads the others as they are.
    const t_UnitDisplayOptions before = m_shown;
    m_shown = shown;
    // Compares the two fixed sets and not m_shown, which a listener may change during the loop.
    for (const auto &f : kFields) {
        if (before.*f.field != shown.*f.field)
            emit(this->*f.changed)();
    }
}

void DisplayOptions::setField(int t_UnitDisplayOptions::*field, int value)
{
    t_UnitDisplayOptions shown = m_shown;
    shown.*field = value;
    show(shown);
}
