#include "DisplayRounding.h"

#include <cmath>
#include <limits>

namespace {

double roundHalfAway(double x)
{
    return x >= 0.0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}

int axisStep(int axisPrecision)
{
    if (axisPrecision == 0)
        return 1;
    return axisPrecision == 2 ? 10 : 5;
}

// Saturating double-to-int32 truncation: the cast alone is undefined outside the range.
double truncateToInt32(double count)
{
    if (std::isnan(count))
        return count;
    if (count >= 2147483647.0)
        return 2147483647.0;
    if (count <= -2147483648.0)
        return -2147483648.0;
    return static_cast<double>(static_cast<int>(count));
}

// A whole number of steps back to diopters: the double nearest to the quotient at 1/100 D.
double diopterOfSteps(double count, int scale)
{
    if (scale == 100)
        return count / 100.0;
    return count * (scale == 8 ? 0.125 : 0.25);
}

// The whole steps of `scaled` (a value times its scale), half away from zero. A decimal half
// such as 1.005 at 1/100 D lies a rounding error below the half in binary; the user reads the
// decimal, so a product within 1e-9 of a half counts as that half, on screen and in the files.
double stepsOf(double scaled)
{
    const double halves = std::round(scaled * 2.0);
    if (std::fabs(scaled * 2.0 - halves) < 1e-9)
        scaled = halves / 2.0;
    return std::round(scaled); // half away from zero
}

} // namespace

int DisplayRounding::diopterScale(int diopterPrecision)
{
    if (diopterPrecision == 1)
        return 8;
    if (diopterPrecision == 2)
        return 100;
    return 4;
}

double DisplayRounding::roundDiopter(double &value, int diopterPrecision)
{
    const int scale = diopterScale(diopterPrecision);
    value = diopterOfSteps(stepsOf(value * scale), scale);
    return value;
}

double DisplayRounding::roundDiopterShown(double value, int diopterPrecision)
{
    return roundDiopter(value, diopterPrecision);
}

void DisplayRounding::roundAxis(int &axis, int axisPrecision)
{
    const int step = axisStep(axisPrecision);
    if (step == 1)
        return;
    axis = static_cast<int>(roundHalfAway(static_cast<double>(axis) / step)) * step;
}

void DisplayRounding::transposeCylinder(double &sphere, double &cylinder, int &axis, double &sphericalEquivalent,
                                        int cylinderNotation)
{
    if (cylinderNotation != 1 || cylinder == 0.0)
        return;
    sphere += cylinder;
    cylinder = -cylinder;
    axis = axis + 90 > 180 ? axis - 90 : axis + 90;
    sphericalEquivalent = sphere + cylinder / 2.0;
}

void DisplayRounding::transposeKeratometricCylinder(double &cylinder, int &axis, int cylinderNotation)
{
    if (cylinderNotation != 1 || cylinder == 0.0)
        return;
    cylinder = -cylinder;
    axis = axis + 90 > 180 ? axis - 90 : axis + 90;
}

float DisplayRounding::keratometricPower(float radiusMm, int keratometryIndex)
{
    if (radiusMm == 0.0f)
        return 0.0f;
    return static_cast<float>(keratometricConstant(keratometryIndex)) / radiusMm;
}

double DisplayRounding::roundDiopterMap(double value, int diopterPrecision)
{
    const int scale = diopterScale(diopterPrecision);
    const double count = truncateToInt32(stepsOf(value * scale));
    const double result = count / scale;
    return result == 0.0 ? 0.0 : result; // positive zero
}

double DisplayRounding::roundAxisMap(double axis, int axisPrecision)
{
    const int step = axisStep(axisPrecision);
    const double r = std::trunc(roundHalfAway(axis / step));
    return r * step + 0.0;
}

void DisplayRounding::transposeCylinderMap(double &sphere, double &cylinder, double &axis, int cylinderNotation)
{
    if (cylinderNotation != 1 || cylinder == 0.0)
        return;
    sphere += cylinder;
    cylinder = -cylinder;
    axis = axis < 90.0 ? axis + 90.0 : axis - 90.0;
}

void DisplayRounding::transposeKeratometricCylinderMap(double &cylinder, int cylinderNotation)
{
    if (cylinderNotation == 1 && cylinder != 0.0)
        cylinder = -cylinder;
}

double DisplayRounding::keratometricPowerMap(double radiusMm, int keratometryIndex)
{
    return radiusMm > 0.0 ? keratometricConstant(keratometryIndex) / radiusMm : 0.0;
}

double DisplayRounding::keratometricConstant(int keratometryIndex)
{
    switch (keratometryIndex) {
    case 0:
        return 331.5;
    case 1:
        return 332.0;
    case 2:
        return 336.0;
    case 3:
        return 337.5;
    case 4:
        return 338.0;
    default:
        return 337.5;
    }
}
