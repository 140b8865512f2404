/*
 * Decides for one result row which quantities are shown and with what number and text. of() first
 * settles the device model and which kinds of measurement apply, then passes each quantity through
 * set(), which keeps presence, number and text consistent. Values are stepped by the display rules
 * unless the caller says the row already holds the shown ones. toMap() exports the finished state
 * under short keys.
 */
#include "ShownResult.h"

#include "DeviceModelRule.h"
#include "ResultDisplayRules.h"
#include "StoredDateTime.h"
#include "ValueText.h"

#include <cmath>
#include <limits>

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

double field(const QVariantMap &row, const char *key)
{
    return ResultDisplayRules::numberOf(row.value(QLatin1String(key)));
}

int code(const QVariantMap &row, const char *key)
{
    const double n = ResultDisplayRules::integerOf(row.value(QLatin1String(key)));
    // Converting a double outside the int range is undefined, so the size is checked first.
    // Non-finite values and magnitudes from 1e9 up become 0.
    return std::isfinite(n) && std::fabs(n) < 1e9 ? static_cast<int>(n) : 0;
}

} // namespace

// Going by the text keeps axis and cylinder consistent on screen: 0.004 reads "0.00" and gets no
// axis. fabs() lets a small negative cylinder be treated the same way.
bool ShownResult::axisShown(double cylinder)
{
    // A cylinder whose two-decimal text is zero has no axis to show.
    return std::isfinite(cylinder) && ValueText::format(std::fabs(cylinder), 2, false) != QLatin1String("0.00");
}

QString ShownResult::diopterText(double value, bool signedValue)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    // The sign is requested for values above zero only, so zero is formatted without it.
    return ValueText::format(value, 2, signedValue && value > 0, u" D");
}

QString ShownResult::millimetreText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    return ValueText::format(value, 2, false, u" mm");
}

QString ShownResult::axisText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    // Truncated before formatting, so 179.9 is shown as 179 and not rounded up to 180.
    return ValueText::format(std::trunc(value), 0, false, QString::fromUtf8(degreeSign));
}

// Text that cannot be read as a date is returned unchanged, so the stored content stays visible.
QString ShownResult::dateText(const QString &dateTime)
{
    const QDateTime when = StoredDateTime::read(dateTime);
    return when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : dateTime;
}

// Indexed by the Quantity value, so the list has to follow the order of that enum.
QString ShownResult::key(Quantity q)
{
    static const char *const keys[QuantityCount] = {"s",  "c",  "a",  "se", "k1",  "a1", "k2",
                                                    "a2", "km", "kc", "ka", "vaf", "van"};
    return QLatin1String(keys[q]);
}

// A non-finite number counts as absent even when present is true. Absent always means NaN and "-",
// so the three arrays cannot disagree.
void ShownResult::set(Quantity q, bool present, double number, const QString &text)
{
    const bool shown = present && std::isfinite(number);
    m_present[q] = shown;
    m_number[q] = shown ? number : notANumber;
    m_text[q] = shown ? text : QStringLiteral("-");
}

ShownResult ShownResult::of(const QVariantMap &row, const Options &options)
{
    ShownResult r;
    const QString serial = row.value(QStringLiteral("serialNumber")).toString();
    const int measureMode = code(row, "measureMode");
    r.m_model = DeviceModelRule::modelOf(serial);
    r.m_modelName = DeviceModelRule::modelName(serial);
    r.m_keratometryModel = DeviceModelRule::isKeratometryModel(serial);
    // Other models get error type 0 whatever the row holds. This has to be settled before
    // hasKeratometry(), which takes it as an argument.
    r.m_kErrorType = r.m_keratometryModel ? code(row, "kErrorType") : 0;
    r.m_refraction = DeviceModelRule::hasRefraction(measureMode);
    r.m_keratometry = DeviceModelRule::hasKeratometry(serial, measureMode, r.m_kErrorType);

    const ResultDisplayRules::Options stepping{options.diopterPrecision, options.axisPrecision,
                                               options.cylinderNotation, options.keratometryIndex, r.m_model};
    ResultDisplayRules::Refraction refraction{field(row, "s"), field(row, "c"), field(row, "a"), field(row, "se")};
    // With shownValues the row's numbers are used as they stand, which avoids stepping them a
    // second time.
    if (!options.shownValues)
        refraction =
            ResultDisplayRules::shownRefraction(refraction.s, refraction.c, refraction.a, refraction.se, stepping);
    const bool refr = r.m_refraction;
    r.set(Sphere, refr, refraction.s, diopterText(refraction.s, true));
    r.set(Cylinder, refr, refraction.c, diopterText(refraction.c, true));
    // has(Cylinder) asks about the quantity set just above, so the cylinder must be set before its
    // axis. The same holds for KCylinder and KCylinderAxis below.
    r.set(Axis, refr && r.has(Cylinder) && axisShown(refraction.c), refraction.a, axisText(refraction.a));
    r.set(SphericalEquivalent, refr, refraction.se, diopterText(refraction.se, true));

    const double k1Mm = field(row, "k1Mm"), k2Mm = field(row, "k2Mm"), kAvgMm = field(row, "kAvgMm");
    ResultDisplayRules::Keratometry powers{field(row, "k1Diopter"), field(row, "k2Diopter"), field(row, "kAvgDiopter"),
                                           field(row, "kCylDiopter"), field(row, "kCylAxis")};
    // The powers read from the row are replaced by ones worked out from the radii; of the row's
    // set, just the cylinder axis is passed on.
    if (!options.shownValues)
        powers = ResultDisplayRules::shownKeratometry(k1Mm, k2Mm, kAvgMm, powers.kCylAxis, stepping);
    const bool kera = r.m_keratometry;
    const bool mm = options.keratometryUnit == 0;
    // Unit 0 shows the radius in mm, other units the power in D. Number and text switch together,
    // while the corneal cylinder below stays in dioptres.
    const auto corneal = [&](Quantity q, double radius, double power) {
        if (mm)
            r.set(q, kera, radius, millimetreText(radius));
        else
            r.set(q, kera, power, diopterText(power, false));
    };
    corneal(K1, k1Mm, powers.k1);
    r.set(K1Axis, kera, field(row, "k1Axis"), axisText(field(row, "k1Axis")));
    corneal(K2, k2Mm, powers.k2);
    r.set(K2Axis, kera, field(row, "k2Axis"), axisText(field(row, "k2Axis")));
    corneal(KMean, kAvgMm, powers.kAvg);
    r.set(KCylinder, kera, powers.kCyl, diopterText(powers.kCyl, true));
    r.set(KCylinderAxis, kera && r.has(KCylinder) && axisShown(powers.kCyl), powers.kCylAxis,
          axisText(powers.kCylAxis));

    // The text is shown as entered, apart from outer spaces; parsing it decides presence and
    // supplies the number. Measurement mode and model play no part.
    const auto acuity = [&](Quantity q, const char *key) {
        const QString text = row.value(QLatin1String(key)).toString().trimmed();
        const double n = ResultDisplayRules::numberOf(text);
        r.set(q, std::isfinite(n), n, text);
    };
    acuity(FarAcuity, "vaf");
    acuity(NearAcuity, "van");
    return r;
}

QVariantMap ShownResult::toMap() const
{
    QVariantMap texts, present, numbers;
    for (int i = 0; i < QuantityCount; ++i) {
        const Quantity q = static_cast<Quantity>(i);
        texts.insert(key(q), m_text[q]);
        present.insert(key(q), m_present[q]);
        // An absent number is exported as null, so the NaN held internally does not reach the
        // map's users.
        numbers.insert(key(q), m_present[q] ? QVariant(m_number[q]) : QVariant::fromValue(nullptr));
    }
    return QVariantMap{{QStringLiteral("model"), m_model},
                       {QStringLiteral("modelName"), m_modelName},
                       {QStringLiteral("keratometryModel"), m_keratometryModel},
                       {QStringLiteral("refraction"), m_refraction},
                       {QStringLiteral("keratometry"), m_keratometry},
                       {QStringLiteral("keratometryError"), m_kErrorType},
                       {QStringLiteral("texts"), texts},
                       {QStringLiteral("present"), present},
                       {QStringLiteral("numbers"), numbers}};
}
