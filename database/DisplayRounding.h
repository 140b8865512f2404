#pragma once

// Rounding and cylinder notation of displayed and exported values, driven by the unit display
// options. Two forms exist: the display form (CSV columns) and the measurement-map form (the
// maps that screening evaluates). They differ only where noted.
class DisplayRounding
{
public:
    // Display form. Rounds half away from zero to 1/4 D (precision 0 and unknown values),
    // 1/8 D (1) or 1/100 D (2), a decimal half as the half it is (1.005 at 1/100 D gives 1.01);
    // a negative value that rounds to zero stays negative zero.
    static double roundDiopter(double &value, int diopterPrecision);
    // roundDiopter of a value the caller keeps, for the screens.
    static double roundDiopterShown(double value, int diopterPrecision);
    // 1 degree (0), 10 degrees (2), otherwise 5 degrees; nothing is wrapped.
    static void roundAxis(int &axis, int axisPrecision);
    // Plus-cylinder form when cylinderNotation is 1 and the cylinder is not 0 (90 becomes 180).
    static void transposeCylinder(double &sphere, double &cylinder, int &axis, double &sphericalEquivalent,
                                  int cylinderNotation);
    static void transposeKeratometricCylinder(double &cylinder, int &axis, int cylinderNotation);
    // Corneal power in diopters for a radius in millimetres (single precision; 0 mm gives 0).
    static float keratometricPower(float radiusMm, int keratometryIndex);

    // Measurement-map form.
    // Like roundDiopter, but zero is always positive zero.
    static double roundDiopterMap(double value, int diopterPrecision);
    static double roundAxisMap(double axis, int axisPrecision);
    // Sphere and cylinder as above; the axis gains 90 below 90 and loses 90 otherwise (90
    // becomes 0). A cylinder that is not a number counts as not 0. The spherical equivalent
    // is not touched.
    static void transposeCylinderMap(double &sphere, double &cylinder, double &axis, int cylinderNotation);
    // Only the sign of the corneal cylinder changes.
    static void transposeKeratometricCylinderMap(double &cylinder, int cylinderNotation);
    // Double precision; a radius of 0 or below gives 0.
    static double keratometricPowerMap(double radiusMm, int keratometryIndex);

    // 1000 x (n - 1) for the keratometric index chosen by keratometryIndex (337.5 for unknown).
    static double keratometricConstant(int keratometryIndex);
    // 4, 8 or 100.
    static int diopterScale(int diopterPrecision);
};
