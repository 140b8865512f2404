#pragma once

#include <QList>

// Which pages a report has and where the results page puts its sections (millimetres).
class ReportPagePlan
{
public:
    struct Flags
    {
        bool patientInfo = true;
        bool refraction = true;
        bool keratometry = true;
        bool visualAcuity = true;
        bool wavefrontMaps = true;
        bool zernikeCoefs = true;
        bool screening = true;
    };

    // Simulation: the visual-acuity simulation on a page of its own, when the results page is too
    // full for it (its lower image row would cover the legend and the footer).
    enum class Kind { Patient, Results, Simulation, Wavefront, Zernike, Screening };

    struct Page
    {
        Kind kind = Kind::Patient;
        int wavefrontOrdinal = 0; // 1 or 2 on wavefront pages
    };

    // Results-page tops; a negative value means the section is not drawn.
    struct ResultsLayout
    {
        double screeningSummary = -1;
        double refraction = -1;
        double keratometry = -1;
        double visualAcuity = -1;
        bool visualAcuityOwnPage = false;
    };

    // The simulation's drawn extent below its top and the lowest top that keeps it clear of
    // the legend and the footer; on a page of its own it starts at simulationOwnPageTop.
    static constexpr double simulationHeight = 85;
    static constexpr double lowestSimulationBottom = 259;
    static constexpr double simulationOwnPageTop = 38;

    static QList<Page> pages(const Flags &flags, bool leftEyeAberrometry, bool rightEyeAberrometry);
    static ResultsLayout resultsLayout(const Flags &flags);
};
