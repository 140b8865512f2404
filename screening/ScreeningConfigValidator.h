#pragma once

#include <QString>
#include <QVariantMap>

// Checks a guideline configuration from outside (the device, an imported file, a page) before it
// replaces the current one. Refused: an empty document, and within the known categories values
// of the wrong type. Unknown keys and comparison texts are accepted: they are carried, not read.
class ScreeningConfigValidator
{
public:
    // "" when acceptable, else the first problem found.
    static QString validate(const QVariantMap &config);
};
