/*
 * Gives QML and C++ one text per key of the device's JSON. Properties declared with MEMBER are
 * read and written straight in their field and have no C++ getter; those with READ and CONSTANT
 * are read-only to QML and have a getter that returns the field. The table is flat although the
 * JSON is nested, so a caller must know which object a key belongs to. DeviceShadowRecord spells
 * its keys as literals of its own, so a key changed in one place must be changed in the other too.
 */
#pragma once

#include <QObject>
#include <QString>

// The JSON keys of the device state record. Every property holds its own name, so QML and
// back-end code spell the device's keys through one table instead of string literals.
class DeviceShadowKeys : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString serialNumber MEMBER m_serialNumber)
    Q_PROPERTY(QString deviceModel MEMBER m_deviceModel)
    Q_PROPERTY(QString softwareVersion MEMBER m_softwareVersion)
    Q_PROPERTY(QString currentState MEMBER m_currentState)
    Q_PROPERTY(QString availableMemory MEMBER m_availableMemory)
    Q_PROPERTY(QString resetIndex READ resetIndex CONSTANT)
    Q_PROPERTY(QString battery MEMBER m_battery)
    Q_PROPERTY(QString batteryLevel MEMBER m_batteryLevel)
    Q_PROPERTY(QString isCharging MEMBER m_isCharging)
    Q_PROPERTY(QString temperature MEMBER m_temperature)
    Q_PROPERTY(QString cpuTemperature MEMBER m_cpuTemperature)
    Q_PROPERTY(QString devTemperature MEMBER m_devTemperature)
    Q_PROPERTY(QString lastTemperatureReading MEMBER m_lastTemperatureReading)
    Q_PROPERTY(QString results READ results CONSTANT)
    Q_PROPERTY(QString patientID READ patientID CONSTANT)
    Q_PROPERTY(QString leftEye READ leftEye CONSTANT)
    Q_PROPERTY(QString rightEye READ rightEye CONSTANT)
    Q_PROPERTY(QString display READ display CONSTANT)
    Q_PROPERTY(QString resultNumber READ resultNumber CONSTANT)
    Q_PROPERTY(QString goodResultNumber READ goodResultNumber CONSTANT)
    Q_PROPERTY(QString errorType READ errorType CONSTANT)
    Q_PROPERTY(QString s READ s CONSTANT)
    Q_PROPERTY(QString c READ c CONSTANT)
    Q_PROPERTY(QString a READ a CONSTANT)
    Q_PROPERTY(QString se READ se CONSTANT)
    Q_PROPERTY(QString dateTime READ dateTime CONSTANT)
    Q_PROPERTY(QString kErrorType READ kErrorType CONSTANT)
    Q_PROPERTY(QString k1Mm READ k1Mm CONSTANT)
    Q_PROPERTY(QString k2Mm READ k2Mm CONSTANT)
    Q_PROPERTY(QString k1Diopter READ k1Diopter CONSTANT)
    Q_PROPERTY(QString k2Diopter READ k2Diopter CONSTANT)
    Q_PROPERTY(QString k1Axis READ k1Axis CONSTANT)
    Q_PROPERTY(QString k2Axis READ k2Axis CONSTANT)
    Q_PROPERTY(QString kAvgMm READ kAvgMm CONSTANT)
    Q_PROPERTY(QString kAvgDiopter READ kAvgDiopter CONSTANT)
    Q_PROPERTY(QString kCylinder_D READ kCylinder_D CONSTANT)
    Q_PROPERTY(QString kCylinder_A READ kCylinder_A CONSTANT)
    Q_PROPERTY(QString kPupilSize READ kPupilSize CONSTANT)
    Q_PROPERTY(QString kPupilSizeMax READ kPupilSizeMax CONSTANT)
    Q_PROPERTY(QString kPupilSizeMin READ kPupilSizeMin CONSTANT)
    Q_PROPERTY(QString kPupilSizeStd READ kPupilSizeStd CONSTANT)
    Q_PROPERTY(QString z0 READ z0 CONSTANT)
    Q_PROPERTY(QString z1 READ z1 CONSTANT)
    Q_PROPERTY(QString z2 READ z2 CONSTANT)
    Q_PROPERTY(QString z3 READ z3 CONSTANT)
    Q_PROPERTY(QString z4 READ z4 CONSTANT)
    Q_PROPERTY(QString z5 READ z5 CONSTANT)
    Q_PROPERTY(QString z6 READ z6 CONSTANT)
    Q_PROPERTY(QString z7 READ z7 CONSTANT)
    Q_PROPERTY(QString z8 READ z8 CONSTANT)
    Q_PROPERTY(QString z9 READ z9 CONSTANT)
    Q_PROPERTY(QString z10 READ z10 CONSTANT)
    Q_PROPERTY(QString z11 READ z11 CONSTANT)
    Q_PROPERTY(QString z12 READ z12 CONSTANT)
    Q_PROPERTY(QString z13 READ z13 CONSTANT)
    Q_PROPERTY(QString z14 READ z14 CONSTANT)
    Q_PROPERTY(QString z15 READ z15 CONSTANT)
    Q_PROPERTY(QString z16 READ z16 CONSTANT)
    Q_PROPERTY(QString z17 READ z17 CONSTANT)
    Q_PROPERTY(QString z18 READ z18 CONSTANT)
    Q_PROPERTY(QString z19 READ z19 CONSTANT)
    Q_PROPERTY(QString z20 READ z20 CONSTANT)
    Q_PROPERTY(QString distance READ distance CONSTANT)
    Q_PROPERTY(QString spotSize READ spotSize CONSTANT)
    Q_PROPERTY(QString measure_mode READ measure_mode CONSTANT)
    Q_PROPERTY(QString isFoggingResult READ isFoggingResult CONSTANT)
    Q_PROPERTY(QString bluetooth MEMBER m_bluetooth)
    Q_PROPERTY(QString bt_status MEMBER m_bt_status)
    Q_PROPERTY(QString connectedDevName MEMBER m_connectedDevName)
    Q_PROPERTY(QString connectedDevMac MEMBER m_connectedDevMac)
    Q_PROPERTY(QString settings MEMBER m_settings)
    Q_PROPERTY(QString language MEMBER m_language)
    Q_PROPERTY(QString nightmode MEMBER m_nightmode)
    Q_PROPERTY(QString screenBrightness MEMBER m_screenBrightness)
    Q_PROPERTY(QString eye_notation MEMBER m_eye_notation)
    Q_PROPERTY(QString screen_timeout MEMBER m_screen_timeout)
    Q_PROPERTY(QString shutdown_time MEMBER m_shutdown_time)
    Q_PROPERTY(QString usageReminder MEMBER m_usageReminder)
    Q_PROPERTY(QString measurementTips MEMBER m_measurementTips)
    Q_PROPERTY(QString foggingLensSuggestion MEMBER m_foggingLensSuggestion)
    Q_PROPERTY(QString acquisition_time MEMBER m_acquisition_time)
    Q_PROPERTY(QString localTime MEMBER m_localTime)
    Q_PROPERTY(QString cyl_notation MEMBER m_cyl_notation)
    Q_PROPERTY(QString diopter_precision MEMBER m_diopter_precision)
    Q_PROPERTY(QString axis_precision MEMBER m_axis_precision)
    Q_PROPERTY(QString keratometricIdx MEMBER m_keratometricIdx)
    Q_PROPERTY(QString keratometryUnit MEMBER m_keratometryUnit)
    Q_PROPERTY(QString va_notation MEMBER m_va_notation)
    Q_PROPERTY(QString save_to_disk MEMBER m_save_to_disk)
    Q_PROPERTY(QString eraseData MEMBER m_eraseData)
    Q_PROPERTY(QString factoryReset MEMBER m_factoryReset)
    Q_PROPERTY(QString updateFirmware MEMBER m_updateFirmware)
    Q_PROPERTY(QString bt_printerName MEMBER m_bt_printerName)
    Q_PROPERTY(QString bt_printerMac MEMBER m_bt_printerMac)
    Q_PROPERTY(QString bt_port MEMBER m_bt_port)
    Q_PROPERTY(QString serviceMode READ serviceMode CONSTANT)
    Q_PROPERTY(QString autoSendingMode READ autoSendingMode CONSTANT)
    Q_PROPERTY(QString showHelp READ showHelp CONSTANT)
    Q_PROPERTY(QString modelEye READ modelEye CONSTANT)
    Q_PROPERTY(QString updateFolder READ updateFolder CONSTANT)
    Q_PROPERTY(QString detailedResults READ detailedResults CONSTANT)
    Q_PROPERTY(QString screening_mode MEMBER m_screening_mode)
    Q_PROPERTY(QString screening_pop_up MEMBER m_screening_pop_up)
    Q_PROPERTY(QString screening_cfg MEMBER m_screening_cfg)

public:
    // Takes no parent, so whoever creates the object settles its ownership. The fields need their
    // texts before the first read, because a CONSTANT property announces no later change.
    DeviceShadowKeys();

    // The getters from here on back the CONSTANT properties. QML may read such a property once and
    // keep the value, so a getter has to return the same text for the whole life of the object.
    QString resetIndex() const { return m_resetIndex; }
    // Key of the object that holds patientID, rightEye and leftEye; these are not found at the top
    // level of the record.
    QString results() const { return m_results; }
    QString patientID() const { return m_patientID; }
    // Names the array under "results", not a single result. DeviceRecordParts takes the same list
    // out of the record.
    QString leftEye() const { return m_leftEye; }
    QString rightEye() const { return m_rightEye; }
    // DeviceShadowRecord reads none of the keys from here to measure_mode by name. It stores the
    // elements of the eye arrays as they arrive, so a misspelt key among these shows up only where
    // a caller looks it up.
    QString display() const { return m_display; }
    QString resultNumber() const { return m_resultNumber; }
    QString goodResultNumber() const { return m_goodResultNumber; }
    QString errorType() const { return m_errorType; }
    QString s() const { return m_s; }
    QString c() const { return m_c; }
    QString a() const { return m_a; }
    QString se() const { return m_se; }
    QString dateTime() const { return m_dateTime; }
    // A key apart from errorType; JSON lookups are case-sensitive and match the whole name.
    QString kErrorType() const { return m_kErrorType; }
    QString k1Mm() const { return m_k1Mm; }
    QString k2Mm() const { return m_k2Mm; }
    QString k1Diopter() const { return m_k1Diopter; }
    QString k2Diopter() const { return m_k2Diopter; }
    QString k1Axis() const { return m_k1Axis; }
    QString k2Axis() const { return m_k2Axis; }
    QString kAvgMm() const { return m_kAvgMm; }
    QString kAvgDiopter() const { return m_kAvgDiopter; }
    // The underscore and the capital belong to the key, so the spelling must not be evened out to
    // match its neighbours.
    QString kCylinder_D() const { return m_kCylinder_D; }
    QString kCylinder_A() const { return m_kCylinder_A; }
    QString kPupilSize() const { return m_kPupilSize; }
    QString kPupilSizeMax() const { return m_kPupilSizeMax; }
    QString kPupilSizeMin() const { return m_kPupilSizeMin; }
    QString kPupilSizeStd() const { return m_kPupilSizeStd; }
    QString z0() const { return m_z0; }
    QString z1() const { return m_z1; }
    QString z2() const { return m_z2; }
    QString z3() const { return m_z3; }
    QString z4() const { return m_z4; }
    QString z5() const { return m_z5; }
    QString z6() const { return m_z6; }
    QString z7() const { return m_z7; }
    QString z8() const { return m_z8; }
    QString z9() const { return m_z9; }
    QString z10() const { return m_z10; }
    QString z11() const { return m_z11; }
    QString z12() const { return m_z12; }
    QString z13() const { return m_z13; }
    QString z14() const { return m_z14; }
    QString z15() const { return m_z15; }
    QString z16() const { return m_z16; }
    QString z17() const { return m_z17; }
    QString z18() const { return m_z18; }
    QString z19() const { return m_z19; }
    QString z20() const { return m_z20; }
    QString distance() const { return m_distance; }
    QString spotSize() const { return m_spotSize; }
    QString measure_mode() const { return m_measure_mode; }
    // A top-level boolean of the record, beside "results" and not inside it.
    QString isFoggingResult() const { return m_isFoggingResult; }
    // From here to detailedResults the keys belong to the "settings" object. All of them are
    // booleans there except updateFolder, which is a text.
    QString serviceMode() const { return m_serviceMode; }
    QString autoSendingMode() const { return m_autoSendingMode; }
    QString showHelp() const { return m_showHelp; }
    QString modelEye() const { return m_modelEye; }
    // A report cannot change this setting: the settings table marks it as not coming from the
    // device, and DeviceShadowRecord::setUpdateFolder writes it instead.
    QString updateFolder() const { return m_updateFolder; }
    QString detailedResults() const { return m_detailedResults; }

private:
    // Fields without a getter, such as this one, are private to C++ callers, who reach them by
    // name through QObject::property(). A text here that breaks the device text rules makes
    // DeviceShadowRecord::apply refuse the whole report.
    QString m_serialNumber;
    QString m_deviceModel;
    // Checked like serialNumber before anything of a report is taken; its presence is also passed
    // on as Applied::versionPresent.
    QString m_softwareVersion;
    // The record holds 0, 1 or 2 under this key; any other whole number within 32 bits is stored
    // as 0.
    QString m_currentState;
    QString m_availableMemory;
    QString m_resetIndex;
    // Key of an object, not of a number: the charge stands inside it under batteryLevel, next to
    // isCharging.
    QString m_battery;
    QString m_batteryLevel;
    QString m_isCharging;
    // Key of the object around cpuTemperature, devTemperature and lastTemperatureReading.
    QString m_temperature;
    QString m_cpuTemperature;
    QString m_devTemperature;
    // Its value is a text in the form yyyy-MM-dd hh:mm:ss, for example 2024-03-05 14:07:09, and
    // empty when the record holds no valid time.
    QString m_lastTemperatureReading;
    QString m_results;
    // A whole number in the record, so a report that sends it as a text does not change it.
    QString m_patientID;
    QString m_leftEye;
    QString m_rightEye;
    QString m_display;
    QString m_resultNumber;
    QString m_goodResultNumber;
    QString m_errorType;
    QString m_s;
    QString m_c;
    QString m_a;
    QString m_se;
    QString m_dateTime;
    QString m_kErrorType;
    QString m_k1Mm;
    QString m_k2Mm;
    QString m_k1Diopter;
    QString m_k2Diopter;
    QString m_k1Axis;
    QString m_k2Axis;
    QString m_kAvgMm;
    QString m_kAvgDiopter;
    QString m_kCylinder_D;
    QString m_kCylinder_A;
    QString m_kPupilSize;
    QString m_kPupilSizeMax;
    QString m_kPupilSizeMin;
    QString m_kPupilSizeStd;
    QString m_z0;
    QString m_z1;
    QString m_z2;
    QString m_z3;
    QString m_z4;
    QString m_z5;
    QString m_z6;
    QString m_z7;
    QString m_z8;
    QString m_z9;
    QString m_z10;
    QString m_z11;
    QString m_z12;
    QString m_z13;
    QString m_z14;
    QString m_z15;
    QString m_z16;
    QString m_z17;
    QString m_z18;
    QString m_z19;
    QString m_z20;
    QString m_distance;
    QString m_spotSize;
    QString m_measure_mode;
    QString m_isFoggingResult;
    // DeviceShadowRecord neither stores nor writes this key or the three after it, so they are
    // absent from the JSON of toJson().
    QString m_bluetooth;
    QString m_bt_status;
    QString m_connectedDevName;
    QString m_connectedDevMac;
    // Key of the object that holds the device settings; the record writes it with every setting of
    // its table, even before a first report.
    QString m_settings;
    QString m_language;
    QString m_nightmode;
    // The one setting kept as a float; the others are whole numbers, booleans or texts.
    QString m_screenBrightness;
    QString m_eye_notation;
    QString m_screen_timeout;
    QString m_shutdown_time;
    QString m_usageReminder;
    QString m_measurementTips;
    QString m_foggingLensSuggestion;
    // A whole number that starts at 10 after a reset, where most whole-number settings start at 0.
    QString m_acquisition_time;
    // Present in the settings the record writes, but skipped when a report carries it.
    QString m_localTime;
    QString m_cyl_notation;
    QString m_diopter_precision;
    QString m_axis_precision;
    // Starts at 3 after a reset, not at 0.
    QString m_keratometricIdx;
    QString m_keratometryUnit;
    QString m_va_notation;
    QString m_save_to_disk;
    QString m_eraseData;
    // Unlike eraseData and updateFirmware, this key is not in the record's settings table: a
    // report that carries it under "settings" changes nothing, and the key is not listed as not
    // taken.
    QString m_factoryReset;
    QString m_updateFirmware;
    // The printer's name, MAC and port are settings, so they stand under "settings" and not under
    // "bluetooth".
    QString m_bt_printerName;
    QString m_bt_printerMac;
    QString m_bt_port;
    QString m_serviceMode;
    QString m_autoSendingMode;
    QString m_showHelp;
    QString m_modelEye;
    QString m_updateFolder;
    QString m_detailedResults;
    // A boolean setting, like screening_pop_up.
    QString m_screening_mode;
    QString m_screening_pop_up;
    // An object at the top level of the record, not under "settings" like the two keys before it.
    // A report replaces it whole.
    QString m_screening_cfg;
};
