/*
 * Lets QML format numbers through ValueText::format by way of a stateless singleton.
 */
#include "settings/ValueTextWriter.h"

#include "ValueText.h"

#include <QtQml>

ValueTextWriter::ValueTextWriter(QObject *parent)
    : QObject(parent)
{}

QString ValueTextWriter::format(double value, int decimals, bool plus, const QString &unit) const
{
    return ValueText::format(value, decimals, plus, unit);
}

void ValueTextWriter::registerQmlType()
{
    // The engine owns the object the factory returns, hence no parent.
    qmlRegisterSingletonType<ValueTextWriter>(
        "ZenvaraOne.Cpp.Extensions", 1, 0, "ValueText",
        [](QQmlEngine *, QJSEngine *) -> QObject * { return new ValueTextWriter; });
}
