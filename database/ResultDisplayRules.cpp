/*
 * Turns one result row into the values a screen shows and derives its screening metrics. Fields
 * are read as doubles, with NaN for anything unreadable, and NaN passes through the arithmetic
 * until it is written out or replaced by 0. displayFields takes an untransposed row and changes
 * the refraction's cylinder notation before stepping it. rowMetrics does not transpose, so its row
 * must already carry the displayFields values, and cylinderNotation must be the one they were made
 * with.
 */
#include "ResultDisplayRules.h"

#include "DisplayRounding.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <limits>

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Plus cylinder turns the axis by 90 degrees the display form's way (90 becomes 180), on the
// axis as the row holds it, before it is stepped.
double turnedAxis(double axis)
{
    // Keeps an axis within 1 to 180 in that range: 91 would become 181 and so gives 1, while 180
    // gives 90. NaN fails the comparison and stays NaN.
    return axis + 90 > 180 ? axis - 90 : axis + 90;
}

// [+-]?(digits[.digits?] | .digits)([eE][+-]?digits)?, ASCII digits; checked by hand, as the
// screens read every value of every row through it.
bool isDecimal(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Moves the shared position i past a run of digits and tells whether there was at least one.
    const auto digits = [&]() {
        const qsizetype from = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i > from;
    };
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const bool whole = digits();
    bool fraction = false;
    if (i < n && text[i] == u'.') {
        ++i;
        fraction = digits();
    }
    // One side of the point is enough: "5." and ".5" pass, a lone "." or sign does not.
    if (!whole && !fraction)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (!digits())
            return false;
    }
    // Anything left over refuses the text, so "1.5 mm" is no number, not 1.5.
    return i == n;
}

// A key the row lacks gives an invalid QVariant and so NaN, the same as an unreadable value.
double field(const QVariantMap &row, const char *key)
{
    return ResultDisplayRules::numberOf(row.value(QLatin1String(key)));
}

} // namespace

double ResultDisplayRules::numberOf(const QVariant &value)
{
    if (ResultDisplayRules::isNumberType(value))
        return value.toDouble();
    if (value.typeId() != QMetaType::QString)
        return notANumber;
    const QString *held = static_cast<const QString *>(value.constData());
    const QStringView text = QStringView(*held).trimmed();
    if (!isDecimal(text))
        return notANumber;
    bool ok = false;
    // A well-formed text can still overflow: "1e999" passes isDecimal, but ok is false and NaN is
    // returned, not Infinity.
    const double number = text.toDouble(&ok);
    return ok ? number : notANumber;
}

double ResultDisplayRules::integerOf(const QVariant &value)
{
    if (ResultDisplayRules::isNumberType(value))
        return std::trunc(value.toDouble());
    if (value.typeId() != QMetaType::QString)
        return notANumber;
    // Looser than numberOf, as text after the digits is ignored: "12.7" gives 12, and "1e3" gives
    // 1 where numberOf gives 1000.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = leading.match(value.toString());
    if (!match.hasMatch())
        return notANumber;
    return match.captured(1).toDouble();
}

QString ResultDisplayRules::decimalText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-6 && magnitude < 1e21)
        return QString::number(value, 'f', QLocale::FloatingPointShortest);
    // Exponent form as JavaScript writes it: 1e-7, 1.5e+21.
    QString text = QString::number(value, 'e', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    // Skips the "e" and the sign. Qt pads the exponent to two digits, so "1e-07" loses its zero
    // here; the loop's bound keeps the last digit.
    qsizetype digits = e + 2;
    while (digits < text.size() - 1 && text.at(digits) == QLatin1Char('0'))
        text.remove(digits, 1);
    return text;
}

double ResultDisplayRules::shownDiopter(double value, int diopterPrecision)
{
    return DisplayRounding::roundDiopterShown(value, diopterPrecision);
}

double ResultDisplayRules::shownAxis(double value, int axisPrecision)
{
    const double whole = std::trunc(value);
    // Converting NaN, Infinity or a number too large for an int is undefined, so these return
    // before the cast, unstepped.
    if (!std::isfinite(whole) || std::fabs(whole) > 1e9)
        return whole;
    int axis = static_cast<int>(whole);
    DisplayRounding::roundAxis(axis, axisPrecision);
    return axisPrecision == 0 ? whole : axis;
}

double ResultDisplayRules::cornealPower(double radiusMm, int keratometryIndex)
{
    return DisplayRounding::keratometricConstant(keratometryIndex) / radiusMm;
}

ResultDisplayRules::Refraction ResultDisplayRules::shownRefraction(double s, double c, double a, double se,
                                                                   const Options &options)
{
    // 1.00 / -2.50 x 100 becomes -1.50 / 2.50 x 10. The sphere must take the old cylinder before
    // its sign changes. The spherical equivalent is the same in both notations, so se is left
    // alone. Without a cylinder the axis is not turned.
    if (options.cylinderNotation == 1 && c != 0.0) {
        s = s + c;
        c = -c;
        a = turnedAxis(a);
    }
    return {shownDiopter(s, options.diopterPrecision), shownDiopter(c, options.diopterPrecision),
            shownAxis(a, options.axisPrecision), shownDiopter(se, options.diopterPrecision)};
}

ResultDisplayRules::Keratometry ResultDisplayRules::shownKeratometry(double k1Mm, double k2Mm, double kAvgMm,
                                                                     double kCylAxis, const Options &options)
{
    // Recomputed from the radii and not stepped, as the device's own display shows them.
    const double k1 = cornealPower(k1Mm, options.keratometryIndex);
    const double k2 = cornealPower(k2Mm, options.keratometryIndex);
    const double kAvg = cornealPower(kAvgMm, options.keratometryIndex);
    // Negative when k1Mm is the larger radius, as the longer radius has the lower power. Two radii
    // of 0 give Infinity minus Infinity, which is NaN.
    double kCyl = k1 - k2;
    if (options.cylinderNotation == 1 && kCyl != 0.0) {
        kCyl = -kCyl;
        kCylAxis = turnedAxis(kCylAxis);
    }
    return {k1, k2, kAvg, kCyl, kCylAxis};
}

QVariantMap ResultDisplayRules::displayFields(const QVariantMap &row, const Options &options)
{
    // The results go out under the keys read here, so a row already merged with them must not come
    // back in: in plus cylinder a second pass would undo the transposition.
    const Refraction r = shownRefraction(field(row, "s"), field(row, "c"), field(row, "a"), field(row, "se"), options);
    QVariantMap out;
    out.insert(QStringLiteral("s"), decimalText(r.s));
    out.insert(QStringLiteral("c"), decimalText(r.c));
    out.insert(QStringLiteral("a"), decimalText(r.a));
    out.insert(QStringLiteral("se"), decimalText(r.se));
    if (options.deviceModel == 0)
        return out;
    const Keratometry k =
        shownKeratometry(field(row, "k1Mm"), field(row, "k2Mm"), field(row, "kAvgMm"), field(row, "kCylAxis"), options);
    // Stored as numbers, unlike the four texts above; numberOf reads either form.
    out.insert(QStringLiteral("k1Diopter"), k.k1);
    out.insert(QStringLiteral("k2Diopter"), k.k2);
    out.insert(QStringLiteral("kAvgDiopter"), k.kAvg);
    out.insert(QStringLiteral("kCylDiopter"), k.kCyl);
    out.insert(QStringLiteral("kCylAxis"), k.kCylAxis);
    return out;
}

bool ResultDisplayRules::isNumberType(const QVariant &value)
{
    // A bool is not listed, so numberOf gives NaN for it and not 1 or 0.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool ResultDisplayRules::isNone(const QVariant &value)
{
    // An empty text is still a value here.
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

bool ResultDisplayRules::hasRefraction(const QVariantMap &row)
{
    // NaN differs from 2, so a row without a readable measureMode counts as having refraction.
    return integerOf(row.value(QStringLiteral("measureMode"))) != 2;
}

bool ResultDisplayRules::hasKeratometry(const QVariantMap &row)
{
    // The error type must read as exactly 0: a missing one is NaN and rules keratometry out.
    return integerOf(row.value(QStringLiteral("measureMode"))) != 1 &&
           integerOf(row.value(QStringLiteral("kErrorType"))) == 0;
}

QVariantMap ResultDisplayRules::rowMetrics(const QVariantMap &row, int cylinderNotation, double prism)
{
    const bool refraction = hasRefraction(row);
    const double s = field(row, "s");
    const double c = field(row, "c");
    // Both are needed because one of the two meridians is their sum. S 1.00 with C -2.50 under
    // notation 0 gives hyperopia 1.00 and myopia -1.50; the plus form, -1.50 with 2.50, gives the
    // same pair.
    const bool readable = refraction && !std::isnan(s) && !std::isnan(c);
    // The more positive principal meridian is S in minus cylinder, S + C in plus cylinder.
    const double hyperopia = readable ? (cylinderNotation == 0 ? s : s + c) : 0.0;
    const double myopia = readable ? (cylinderNotation == 0 ? s + c : s) : 0.0;
    const double astigmatism = refraction && !std::isnan(c) ? std::fabs(c) : 0.0;
    const double k = field(row, "kCylDiopter");
    const double kAstigmatism = hasKeratometry(row) && !std::isnan(k) ? std::fabs(k) : 0.0;
    // rmshoa falls back to 0 when there is no value, so rmshoaAvailable is what tells that from a
    // true 0.
    const double rms = rmsHoa3mm(row);
    return QVariantMap{{QStringLiteral("hyperopia"), hyperopia},
                       {QStringLiteral("myopia"), myopia},
                       {QStringLiteral("astigmatism"), astigmatism},
                       {QStringLiteral("strabismus"), std::isnan(prism) ? 0.0 : prism},
                       {QStringLiteral("kAstigmatism"), kAstigmatism},
                       {QStringLiteral("rmshoa"), std::isnan(rms) ? 0.0 : rms},
                       {QStringLiteral("rmshoaAvailable"), !std::isnan(rms)}};
}

double ResultDisplayRules::rmsHoa3mm(const QVariantMap &row)
{
    if (!hasRefraction(row))
        return notANumber;
    const double pupil = field(row, "spotSize");
    // NaN needs its own test, since NaN < 3.0 is false. A smaller pupil holds no data for the
    // outer part of a 3 mm one.
    if (std::isnan(pupil) || pupil < 3.0)
        return notANumber;
    static const QString keys[] = {QStringLiteral("zk6"),  QStringLiteral("zk7"),  QStringLiteral("zk8"),
                                   QStringLiteral("zk9"),  QStringLiteral("zk10"), QStringLiteral("zk11"),
                                   QStringLiteral("zk12"), QStringLiteral("zk13"), QStringLiteral("zk14"),
                                   QStringLiteral("zk15"), QStringLiteral("zk16"), QStringLiteral("zk17"),
                                   QStringLiteral("zk18"), QStringLiteral("zk19")};
    const auto z = [&row](int index) {
        // keys starts at zk6 without gaps, hence index - 6. A missing or null coefficient counts
        // as 0, but an unreadable text gives NaN, which makes the whole RMS NaN if that
        // coefficient is used.
        const QVariant value = row.value(keys[index - 6]);
        return value.isNull() ? 0.0 : numberOf(value);
    };
    // The rescaling to the 3 mm pupil written out for these orders, its operations in the
    // screens' order so that every value is the same to the bit: order 3 takes order 5 of its
    // frequency into it with the factor sqrt(6 * 4) * (eps^2 - 1); order 4 has none beyond 5.
    const double epsilon = (3.0 / 2) / (pupil / 2);
    const double y = -1 + std::pow(epsilon, 2);
    const double third = std::pow(epsilon, 3);
    const double fourth = std::pow(epsilon, 4);
    const auto order3 = [&](double a3, double a5) {
        return third * (a3 + (0 + std::sqrt(24.0) * y * a5));
    };
    // Each order 3 term is paired with the order 5 term ten places on. zk15 has no order 3 partner
    // of its frequency and is not used.
    const double b[9] = {order3(z(6), z(16)),  order3(z(7), z(17)),  order3(z(8), z(18)),
                         order3(z(9), z(19)),  fourth * (z(10) + 0), fourth * (z(11) + 0),
                         fourth * (z(12) + 0), fourth * (z(13) + 0), fourth * (z(14) + 0)};
    double sumSquares = 0;
    for (const double term : b)
        sumSquares += term * term;
    return std::sqrt(sumSquares);
}
