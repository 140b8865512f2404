#pragma once

#include "device/DisplayOptionsRule.h"
#include "settings/AppSettings.h"

#include <QObject>

// The unit display options results are shown with, one property each (-1 until first given).
// The application's instances (MainController's displayOptions and deviceDisplayOptions) are
// filled with the stored options and the connected device's units (setStored, takeDeviceUnits)
// and show them as DisplayOptionsRule says; a standalone one (a test's, a scene's) may also be
// set property by property.
class DisplayOptions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int diopterPrecision READ diopterPrecision WRITE setDiopterPrecision NOTIFY diopterPrecisionChanged)
    Q_PROPERTY(int axisPrecision READ axisPrecision WRITE setAxisPrecision NOTIFY axisPrecisionChanged)
    Q_PROPERTY(int cylinderNotation READ cylinderNotation WRITE setCylinderNotation NOTIFY cylinderNotationChanged)
    Q_PROPERTY(int eyeNotation READ eyeNotation WRITE setEyeNotation NOTIFY eyeNotationChanged)
    Q_PROPERTY(int keratometryUnit READ keratometryUnit WRITE setKeratometryUnit NOTIFY keratometryUnitChanged)
    Q_PROPERTY(int keratometryIndex READ keratometryIndex WRITE setKeratometryIndex NOTIFY keratometryIndexChanged)
    Q_PROPERTY(
        int matchCurrentDevice READ matchCurrentDevice WRITE setMatchCurrentDevice NOTIFY matchCurrentDeviceChanged)
    Q_PROPERTY(int vaNotation READ vaNotation WRITE setVaNotation NOTIFY vaNotationChanged)

public:
    explicit DisplayOptions(QObject *parent = nullptr);

    // Whether the device's units replace the stored ones always or only while matching.
    void setFollow(DisplayOptionsRule::Follow follow);
    // The stored options; each property that changes with them is signalled once.
    void setStored(const t_UnitDisplayOptions &stored);
    // The units of the connected device's record; each one it lacks stays as known before.
    void takeDeviceUnits(const DisplayOptionsRule::DeviceUnits &record);
    // No device connected: no device units.
    void clearDeviceUnits();

    // The option of a property name ("diopterPrecision", ...); null for a name that is none.
    static int t_UnitDisplayOptions::*fieldNamed(QStringView name);

    // The options shown, as one record.
    t_UnitDisplayOptions values() const { return m_shown; }

    int diopterPrecision() const { return m_shown.diopterPrecision; }
    int axisPrecision() const { return m_shown.axisPrecision; }
    int cylinderNotation() const { return m_shown.cylinderNotation; }
    int eyeNotation() const { return m_shown.eyeNotation; }
    int keratometryUnit() const { return m_shown.keratometryUnit; }
    int keratometryIndex() const { return m_shown.keratometryIndex; }
    int matchCurrentDevice() const { return m_shown.matchCurrentDevice; }
    int vaNotation() const { return m_shown.vaNotation; }

    void setDiopterPrecision(int value) { setField(&t_UnitDisplayOptions::diopterPrecision, value); }
    void setAxisPrecision(int value) { setField(&t_UnitDisplayOptions::axisPrecision, value); }
    void setCylinderNotation(int value) { setField(&t_UnitDisplayOptions::cylinderNotation, value); }
    void setEyeNotation(int value) { setField(&t_UnitDisplayOptions::eyeNotation, value); }
    void setKeratometryUnit(int value) { setField(&t_UnitDisplayOptions::keratometryUnit, value); }
    void setKeratometryIndex(int value) { setField(&t_UnitDisplayOptions::keratometryIndex, value); }
    void setMatchCurrentDevice(int value) { setField(&t_UnitDisplayOptions::matchCurrentDevice, value); }
    void setVaNotation(int value) { setField(&t_UnitDisplayOptions::vaNotation, value); }

signals:
    void diopterPrecisionChanged();
    void axisPrecisionChanged();
    void cylinderNotationChanged();
    void eyeNotationChanged();
    void keratometryUnitChanged();
    void keratometryIndexChanged();
    void matchCurrentDeviceChanged();
    void vaNotationChanged();

private:
    // The shown options become `shown`; each one that changed is signalled, in declaration order.
    void show(const t_UnitDisplayOptions &shown);
    void update();
    void setField(int t_UnitDisplayOptions::*field, int value);

    DisplayOptionsRule::Follow m_follow = DisplayOptionsRule::Follow::WhileMatching;
    t_UnitDisplayOptions m_stored;
    DisplayOptionsRule::DeviceUnits m_device;
    t_UnitDisplayOptions m_shown;
};
