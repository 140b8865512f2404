#pragma once

#include "UploadRecord.h"

#include <QJsonObject>
#include <QString>

// The JSON form of one upload record. Pure: no database access, cannot fail; an absent
// number becomes null.
class UploadPayload
{
public:
    static QJsonObject buildUploadMeasurement(const UploadRecord &record);
    static QString measureKey(const UploadRecord &record);
};
