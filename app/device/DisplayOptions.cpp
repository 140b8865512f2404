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

void DisplayOptions::show(const t_UnitDisplayOptions &shown)
{
    using Signal = void (DisplayOptions::*)();
    const struct
    {
        int t_UnitDisplayOptions::*field;
        Signal changed;
    } fields[] = {
        {&t_UnitDisplayOptions::diopterPrecision, &DisplayOptions::diopterPrecisionChanged},
        {&t_UnitDisplayOptions::axisPrecision, &DisplayOptions::axisPrecisionChanged},
        {&t_UnitDisplayOptions::cylinderNotation, &DisplayOptions::cylinderNotationChanged},
        {&t_UnitDisplayOptions::eyeNotation, &DisplayOptions::eyeNotationChanged},
        {&t_UnitDisplayOptions::keratometryUnit, &DisplayOptions::keratometryUnitChanged},
        {&t_UnitDisplayOptions::keratometryIndex, &DisplayOptions::keratometryIndexChanged},
        {&t_UnitDisplayOptions::matchCurrentDevice, &DisplayOptions::matchCurrentDeviceChanged},
        {&t_UnitDisplayOptions::vaNotation, &DisplayOptions::vaNotationChanged},
    };
    // All are in place before the first signal: a reaction to one reads the others as they are.
    const t_UnitDisplayOptions before = m_shown;
    m_shown = shown;
    for (const auto &f : fields) {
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
