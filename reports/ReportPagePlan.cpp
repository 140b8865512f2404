/*
 * Turns the section switches into an ordered page list and into section tops on the results page.
 * pages() asks resultsLayout() whether the simulation still fits, so for the same flags the two
 * agree on where it goes. Neither keeps state.
 */
#include "ReportPagePlan.h"

QList<ReportPagePlan::Page> ReportPagePlan::pages(const Flags &flags, bool leftEyeAberrometry, bool rightEyeAberrometry)
{
    QList<Page> list;
    if (flags.patientInfo)
        list.append({Kind::Patient, 0});
    if (flags.refraction || flags.keratometry || flags.visualAcuity || flags.screening)
        list.append({Kind::Results, 0});
    if (resultsLayout(flags).visualAcuityOwnPage)
        list.append({Kind::Simulation, 0});
    if (flags.wavefrontMaps) {
        // The ordinal counts pages, not sides: with one eye measured, whichever it is, the only
        // wavefront page has ordinal 1.
        const int eyes = (leftEyeAberrometry ? 1 : 0) + (rightEyeAberrometry ? 1 : 0);
        for (int ordinal = 1; ordinal <= eyes; ++ordinal)
            list.append({Kind::Wavefront, ordinal});
    }
    if (flags.zernikeCoefs)
        list.append({Kind::Zernike, 0});
    if (flags.screening)
        list.append({Kind::Screening, 0});
    return list;
}

ReportPagePlan::ResultsLayout ReportPagePlan::resultsLayout(const Flags &flags)
{
    ResultsLayout layout;
    double y = 38;
    if (flags.screening) {
        layout.screeningSummary = 38;
        y = 56;
    }
    if (flags.refraction) {
        layout.refraction = y;
        y += 63;
    }
    if (flags.keratometry) {
        layout.keratometry = y;
        y += flags.refraction ? 73 : 80;
    }
    if (flags.visualAcuity) {
        // With screening, refraction and keratometry on, y is 56 + 63 + 73 = 192, and 192 + 85 =
        // 277 exceeds 259, so it gets its own page. Without screening y is 174, and 174 + 85 = 259
        // just fits.
        if (y + simulationHeight > lowestSimulationBottom)
            layout.visualAcuityOwnPage = true;
        else
            layout.visualAcuity = y;
    }
    return layout;
}
