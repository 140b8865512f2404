/*
 * Converts raw measurement and prescription values into the numbers, codes and lines a report
 * prints. Visual acuity passes from toNotation() to the logMAR converters, which share one parser;
 * prescriptions go through prescriptionNumber() into the spherical equivalent and the agreement
 * code. The rest picks version, model and serial texts for two eyes, tells which measurements have
 * aberrometry or keratometry, and sizes the logo. The functions keep no state, and text is parsed
 * in the C locale, so the user's decimal separator has no influence.
 */
#include "ReportValues.h"

#include "DeviceModelRule.h"
#include "ShownResult.h"
#include "StoredDateTime.h"
#include "ValueText.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// The logMAR number of a value; false for absent, "-" or non-numeric values.
bool logMarNumber(const QVariant &value, double *x)
{
    if (!value.isValid() || value.isNull())
        return false;
    const QString text = value.toString().trimmed();
    if (text == QLatin1String("-") || text.isEmpty())
        return false;
    bool ok = false;
    *x = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(*x);
}

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where a plain floor(v +
// 0.5) would give -2.
double roundHalfAway(double v)
{
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

} // namespace

QString ReportValues::logMarToDecimal(const QVariant &value)
{
    double x = 0;
    if (!logMarNumber(value, &x))
        return QStringLiteral("-");
    return ValueText::format(std::pow(10.0, -x), 2, false);
}

QString ReportValues::logMarToSnellen(int numerator, const QVariant &value)
{
    double x = 0;
    if (!logMarNumber(value, &x))
        return QStringLiteral("-");
    const double e = std::pow(10.0, -x);
    // For logMAR 0.3, e is about 0.501: 20 / e is 39.9 and gives "20/40", and numerator 6 gives
    // "6/12". The guard avoids dividing by zero when a huge logMAR makes pow() underflow to 0.
    const double d = e <= 0 ? 0.0 : roundHalfAway(numerator / e);
    return QStringLiteral("%1/%2").arg(numerator).arg(QString::number(d, 'f', 0));
}

QVariant ReportValues::toNotation(int vaNotation, const QVariant &value)
{
    switch (vaNotation) {
    case 0:
        return logMarToDecimal(value);
    case 2:
        return logMarToSnellen(20, value);
    case 3:
        return logMarToSnellen(6, value);
    // Any other notation, 1 included, passes the value through untouched, so an absent value stays
    // absent here instead of becoming "-".
    default:
        return value;
    }
}

bool ReportValues::prescriptionNumber(const QVariant &value, double *number)
{
    if (!value.isValid() || value.isNull())
        return false;
    bool ok = false;
    double v = 0;
    // Numeric types are read directly; anything else goes through its text, where empty and "-"
    // mean no value. *number is written only on success, so callers set their own default.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Float) {
        v = value.toDouble(&ok);
    } else {
        const QString text = value.toString().trimmed();
        if (text.isEmpty() || text == QLatin1String("-"))
            return false;
        v = QLocale::c().toDouble(text, &ok);
    }
    if (!ok || !std::isfinite(v))
        return false;
    *number = v;
    return true;
}

// Empty when neither value is given. If only one is, the other counts as 0, so a sphere without a
// cylinder is still a result.
QString ReportValues::glassesSphericalEquivalent(const QVariant &sphere, const QVariant &cylinder)
{
    const auto given = [](const QVariant &v) {
        const QString text = v.toString().trimmed();
        return v.isValid() && !v.isNull() && !text.isEmpty() && text != QLatin1String("-");
    };
    const bool sphereGiven = given(sphere);
    const bool cylinderGiven = given(cylinder);
    if (!sphereGiven && !cylinderGiven)
        return QString();
    double s = 0, c = 0;
    if (!prescriptionNumber(sphere, &s))
        s = 0;
    if (!prescriptionNumber(cylinder, &c))
        c = 0;
    // Rounds to quarter steps by scaling with 4 and back: sphere -2.25 with cylinder -0.75 gives
    // -2.625, times 4 is -10.5, rounded to -11, which is -2.75.
    return ValueText::format(roundHalfAway((s + c * 0.5) * 4.0) * 0.25, 2, false);
}

int ReportValues::agreementCode(const QVariantMap &measurement, const QVariant &glassesSe, double threshold)
{
    if (!measurement.contains(QStringLiteral("se")))
        return -2;
    const QString glassesText = glassesSe.toString().trimmed();
    if (!glassesSe.isValid() || glassesText.isEmpty() || glassesText == QLatin1String("-"))
        return -1;
    double measured = 0, glasses = 0;
    if (!prescriptionNumber(measurement.value(QStringLiteral("se")), &measured))
        measured = 0;
    if (!prescriptionNumber(glassesSe, &glasses))
        glasses = 0;
    return std::fabs(measured - glasses) >= threshold ? 1 : 0;
}

QDateTime ReportValues::measurementDateTime(const QVariant &value)
{
    return StoredDateTime::read(value.toString());
}

QString ReportValues::reportSoftwareVersion(const QVariantMap &od, const QVariantMap &os)
{
    const QString key = QStringLiteral("softwareVersion");
    if (!od.isEmpty() && !os.isEmpty()) {
        const QDateTime right = measurementDateTime(od.value(QStringLiteral("dateTime")));
        const QDateTime left = measurementDateTime(os.value(QStringLiteral("dateTime")));
        // An invalid date-time is earlier than every valid one.
        const bool rightLater = right.isValid() && (!left.isValid() || right > left);
        // With both eyes present the later measurement decides; on equal times, or when neither
        // time is valid, it is the left eye's version.
        return (rightLater ? od : os).value(key).toString();
    }
    if (!od.isEmpty())
        return od.value(key).toString();
    if (!os.isEmpty())
        return os.value(key).toString();
    return QString();
}

QString ReportValues::deviceModel(const QString &serialNumber)
{
    return DeviceModelRule::modelName(serialNumber);
}

QString ReportValues::footerModelLine(const QString &serialOS, const QString &serialOD)
{
    if (serialOS.isEmpty() && serialOD.isEmpty())
        return QString();
    // One name is enough when a serial is missing or both eyes share one. Two different serials
    // print both names, left eye first, even if the names are equal.
    if (serialOS.isEmpty() || serialOD.isEmpty() || serialOS == serialOD)
        return deviceModel(serialOS.isEmpty() ? serialOD : serialOS);
    return deviceModel(serialOS) + QStringLiteral(" | ") + deviceModel(serialOD);
}

QString ReportValues::footerSerialLine(const QString &serialOS, const QString &serialOD)
{
    if (serialOS.isEmpty() && serialOD.isEmpty())
        return QString();
    const QString prefix = QStringLiteral("SN  ");
    if (serialOS.isEmpty() || serialOD.isEmpty() || serialOS == serialOD)
        return prefix + (serialOS.isEmpty() ? serialOD : serialOS);
    return prefix + serialOS + QStringLiteral(" | ") + serialOD;
}

bool ReportValues::hasAberrometry(const QVariantMap &measurement)
{
    if (measurement.isEmpty())
        return false;
    const QVariant mode = measurement.value(QStringLiteral("measureMode"));
    bool isNumber = false;
    // Only a mode that reads as exactly 2 is handed on as 2; a missing, non-numeric or different
    // mode becomes 0.
    const double m = mode.toDouble(&isNumber);
    return DeviceModelRule::hasAberrometry(measurement.value(QStringLiteral("serialNumber")).toString(),
                                           isNumber && m == 2.0 ? 2 : 0);
}

bool ReportValues::hasKeratometry(const QVariantMap &measurement)
{
    return !measurement.isEmpty() && ShownResult::of(measurement, {}).hasKeratometry();
}

QSize ReportValues::storeLogoDrawnSize(const QSize &pixelSize, double dotsPerMm)
{
    if (pixelSize.width() <= 0 || pixelSize.height() <= 0)
        return QSize();
    double w = pixelSize.width();
    double h = pixelSize.height();
    // Treats one pixel as one millimetre and fits the logo into 50 by 30 mm, keeping its
    // proportions. At 400 x 200 pixels the scale is min(0.125, 0.15) = 0.125, giving 50 x 25 mm,
    // or 500 x 250 dots at 10 dots per mm. Smaller logos are not enlarged.
    const double scale = std::min(50.0 / w, 30.0 / h);
    if (scale < 1.0) {
        w = std::round(w * scale);
        h = std::round(h * scale);
    }
    return QSize(static_cast<int>(std::round(w * dotsPerMm)), static_cast<int>(std::round(h * dotsPerMm)));
}
