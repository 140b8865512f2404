#pragma once

#include "ScreeningMeasurement.h"

#include <QVariantList>

// The screening values derived from the measurements of one result series (both eyes): the
// display notation and rounding of the run, then hyperopia, myopia, astigmatism, the binocular
// differences, strabismus, corneal astigmatism and the RMS of the higher-order aberrations.
// Each operation replaces every element of the given list by its updated copy.
class ScreeningMetrics
{
public:
    ScreeningMetrics(int cylinderNotation, int diopterPrecision, int axisPrecision);

    void setDisplayConfiguration(QVariantList &measurements) const;
    void calculateHyperopia(QVariantList &measurements) const;
    void calculateMyopia(QVariantList &measurements) const;
    void calculateAstigmatism(QVariantList &measurements) const;
    void calculateAnisometropia(QVariantList &os, QVariantList &od) const;
    void calculateStrabismus(QVariantList &measurements, double prism) const;
    void calculatekAstigmatism(QVariantList &measurements) const;
    void calculatekAnisometropia(QVariantList &os, QVariantList &od) const;
    void calculateRmsHoa(QVariantList &measurements) const;

    // All of the above in the batch's order.
    void deriveAll(QVariantList &od, QVariantList &os, double prismOD, double prismOS) const;
    // deriveAll() on lists of at most one measurement each, held by key index (null: an eye
    // without one), every key of the list's map present.
    void deriveAll(ScreeningMeasurement *od, ScreeningMeasurement *os, double prismOD, double prismOS) const;

private:
    int m_cylinderNotation;
    int m_diopterPrecision;
    int m_axisPrecision;
};
