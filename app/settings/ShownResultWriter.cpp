/*
 * Gives QML pages the reading rules of ShownResult and DeviceModelRule. Each method forwards to a
 * static function; describe also turns the loosely typed option map into ShownResult::Options
 * first. The object holds no state of its own, so calls may come in any order.
 */
#include "settings/ShownResultWriter.h"

#include "DeviceModelRule.h"
#include "ShownResult.h"

#include <QtQml>

ShownResultWriter::ShownResultWriter(QObject *parent)
    : QObject(parent)
{}

QVariantMap ShownResultWriter::describe(const QVariantMap &row, const QVariantMap &options) const
{
    // A missing key or a value that is no number takes the fallback; a real 0 is kept. Without
    // `ok` both would read as 0, a valid setting instead of the unknown -1.
    const auto option = [&options](const char *key, int fallback) {
        bool ok = false;
        const int value = options.value(QLatin1String(key)).toInt(&ok);
        return ok ? value : fallback;
    };
    ShownResult::Options o;
    o.diopterPrecision = option("diopterPrecision", -1);
    o.axisPrecision = option("axisPrecision", -1);
    o.cylinderNotation = option("cylinderNotation", -1);
    o.keratometryIndex = option("keratometryIndex", -1);
    o.keratometryUnit = option("keratometryUnit", 0);
    o.shownValues = options.value(QStringLiteral("shownValues"), true).toBool();
    QVariantMap map = ShownResult::of(row, o).toMap();
    // Inserted after toMap, so this text wins over a "date" entry the map may already hold.
    map.insert(QStringLiteral("date"), ShownResult::dateText(row.value(QStringLiteral("dateTime")).toString()));
    return map;
}

QString ShownResultWriter::axisText(double axis) const
{
    return ShownResult::axisText(axis);
}

QString ShownResultWriter::axisBeside(double axis, double cylinder) const
{
    return ShownResult::axisShown(cylinder) ? ShownResult::axisText(axis) : QStringLiteral("-");
}

bool ShownResultWriter::isKeratometryModel(const QString &serialNumber) const
{
    return DeviceModelRule::isKeratometryModel(serialNumber);
}

int ShownResultWriter::modelOf(const QString &serialNumber) const
{
    return DeviceModelRule::modelOf(serialNumber);
}

QString ShownResultWriter::modelName(const QString &serialNumber) const
{
    return DeviceModelRule::modelName(serialNumber);
}

QString ShownResultWriter::dateText(const QString &dateTime) const
{
    return ShownResult::dateText(dateTime);
}

void ShownResultWriter::registerQmlType()
{
    // The factory returns an object without a parent; the QML engine owns the singleton and
    // deletes it.
    qmlRegisterSingletonType<ShownResultWriter>(
        "ZenvaraOne.Cpp.Extensions", 1, 0, "ShownResult",
        [](QQmlEngine *, QJSEngine *) -> QObject * { return new ShownResultWriter; });
}
