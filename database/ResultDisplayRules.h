#pragma once

#include <QVariant>
#include <QVariantMap>

// The result rows of the patient pages as the screens show them: one row of a device result
// (its fields as the page's rows hold them, decimal texts or numbers) stepped by the unit display
// options and given its own screening metrics. The steps are DisplayRounding's, in its screen form.
class ResultDisplayRules
{
public:
    struct Options
    {
        int diopterPrecision = -1;
        int axisPrecision = -1;
        int cylinderNotation = -1;
        int keratometryIndex = -1;
        int deviceModel = 0;
    };

    // A number, or the text of a decimal number; NaN for anything else (empty text, words, null).
    static double numberOf(const QVariant &value);
    // The integer a field reads as (a number truncated, a text's leading digits); NaN for none.
    static double integerOf(const QVariant &value);
    // The text a row keeps: the shortest decimal, no plus sign, 0 for either zero, NaN and
    // Infinity as such.
    static QString decimalText(double value);

    static double shownDiopter(double value, int diopterPrecision);
    // Truncated to whole degrees first, then stepped; a value that is no finite number stays.
    static double shownAxis(double value, int axisPrecision);
    // Corneal power of a radius in mm; a radius of 0 gives Infinity, as the screens always had.
    static double cornealPower(double radiusMm, int keratometryIndex);

    // The fields `row` changes to be shown: s, c, a, se as texts, and on a keratometry device
    // (model not 0) the corneal powers and cylinder recomputed from the radii, unstepped.
    static QVariantMap displayFields(const QVariantMap &row, const Options &options);
    // The metrics of the row alone, from its shown values: hyperopia, myopia, astigmatism,
    // strabismus (the eye's subjective prism), kAstigmatism, rmshoa and rmshoaAvailable.
    static QVariantMap rowMetrics(const QVariantMap &row, int cylinderNotation, double prism);
    // RMS of the Zernike orders 3 and 4 at a 3 mm pupil; NaN without refraction, for a pupil
    // under 3 mm or one that is no number.
    static double rmsHoa3mm(const QVariantMap &row);

    // A value held as a number of any width, not a text.
    static bool isNumberType(const QVariant &value);
    // No value at all: a key the row lacks (or one holding undefined) or null.
    static bool isNone(const QVariant &value);

    static bool hasRefraction(const QVariantMap &row);
    static bool hasKeratometry(const QVariantMap &row);

    // The shown values in numbers, for the pages that keep a result's values as numbers; NaN
    // stays NaN. The refraction is transposed first, then stepped.
    struct Refraction
    {
        double s, c, a, se;
    };
    static Refraction shownRefraction(double s, double c, double a, double se, const Options &options);
    // Corneal powers from the radii, unstepped, and the corneal cylinder in the notation.
    struct Keratometry
    {
        double k1, k2, kAvg, kCyl, kCylAxis;
    };
    static Keratometry shownKeratometry(double k1Mm, double k2Mm, double kAvgMm, double kCylAxis,
                                        const Options &options);
};
