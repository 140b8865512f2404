/*
 * Reduces a serial number to one test of its first character, on which the model, its name and the
 * keratometry and aberrometry answers all rest, so changing that test changes them together.
 */
#include "DeviceModelRule.h"

#include "ProjectEnums.h"

int DeviceModelRule::modelOf(QStringView serialNumber)
{
    return isKeratometryModel(serialNumber) ? ProjectEnums::ZVONE_PRO_KERATOMETRY : ProjectEnums::ZVONE;
}

bool DeviceModelRule::isKeratometryModel(QStringView serialNumber)
{
    // Case matters: "k123" and an empty serial number are both the base model.
    return serialNumber.startsWith(QLatin1Char('K'));
}

QString DeviceModelRule::modelName(QStringView serialNumber)
{
    return isKeratometryModel(serialNumber) ? QStringLiteral("Zenvara One Pro") : QStringLiteral("Zenvara One");
}

bool DeviceModelRule::hasRefraction(int measureMode)
{
    return measureMode != ProjectEnums::K_MODE;
}

bool DeviceModelRule::hasKeratometry(QStringView serialNumber, int measureMode, int kErrorType)
{
    return isKeratometryModel(serialNumber) && measureMode != ProjectEnums::AR_MODE && kErrorType == 0;
}

bool DeviceModelRule::hasAberrometry(QStringView serialNumber, int measureMode)
{
    return isKeratometryModel(serialNumber) && hasRefraction(measureMode);
}
