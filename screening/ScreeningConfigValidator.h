#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// Checks a guideline configuration from outside (the device, an imported file, a page) before it
// replaces the current one. Refused: an empty document, and within the known categories values
// of the wrong type. Unknown keys and comparison texts are accepted: they are carried, not read.
class ScreeningConfigValidator
{
public:
    // "" when acceptable, else the first problem found.
    static QString validate(const QVariantMap &config);

    // What of a configuration that fails validate() can still be used: each guideline that fails
    // is dropped, a category's flag of the wrong type and a category or guideline list of the
    // wrong shape take the built-in ones of `builtIn`, the rest stays. `builtIn` whole when no
    // guideline of the configuration is left. Each change is said in *dropped (when given).
    static QVariantMap salvage(const QVariantMap &config, const QVariantMap &builtIn, QStringList *dropped = nullptr);
};
