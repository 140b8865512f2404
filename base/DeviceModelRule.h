#pragma once

#include <QString>
#include <QStringView>

// The one rule from a device's serial number to its model, and what a result of that model
// holds. The keratometry model's serial numbers begin with "K"; every other serial number is the
// base model's. The cards, the detailed page, the Log, the exports, the report and the DICOM file
// all ask it, so one measurement never shows keratometry in one place and none in another.
class DeviceModelRule
{
public:
    // ProjectEnums::Model: ZVONE_PRO_KERATOMETRY for a "K" serial number, else ZVONE.
    static int modelOf(QStringView serialNumber);
    static bool isKeratometryModel(QStringView serialNumber);
    // "Zenvara One Pro" for the keratometry model, "Zenvara One" for the base model.
    static QString modelName(QStringView serialNumber);

    // ProjectEnums::MeasureMode: refraction is measured but in keratometry-only mode.
    static bool hasRefraction(int measureMode);
    // Keratometry is the keratometry model's, in a mode that measures it and without an error.
    static bool hasKeratometry(QStringView serialNumber, int measureMode, int kErrorType);
    // Wavefront data (maps, Zernike coefficients): the keratometry model's, refraction measured.
    static bool hasAberrometry(QStringView serialNumber, int measureMode);
};
