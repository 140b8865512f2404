/*
 * Turns values of the negated axis into degree labels, through one static function that needs no
 * formatter object.
 */
#include "reports/WavefrontAngleFormatter.h"

#include <QtQml>

#include <cmath>

WavefrontAngleFormatter::WavefrontAngleFormatter(QObject *parent)
    : QValue3DAxisFormatter(parent)
{}

QString WavefrontAngleFormatter::angleLabel(qreal axisValue)
{
    // The remainder keeps its sign: -45 gives 45, -360 gives 0, and 90 gives -90, which is
    // labelled 270.
    const long degrees = std::lround(-axisValue) % 360;
    return QString::number(degrees < 0 ? degrees + 360 : degrees);
}

void WavefrontAngleFormatter::registerQmlType()
{
    qmlRegisterType<WavefrontAngleFormatter>("ZenvaraOne.Cpp.Extensions", 1, 0, "WavefrontAngleFormatter");
}

QValue3DAxisFormatter *WavefrontAngleFormatter::createNewInstance() const
{
    return new WavefrontAngleFormatter();
}

QString WavefrontAngleFormatter::stringForValue(qreal value, const QString &format) const
{
    Q_UNUSED(format)
    return angleLabel(value);
}
