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

    enum class Kind { Patient, Results, Wavefront, Zernike, Screening };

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
    };

    static QList<Page> pages(const Flags &flags, bool leftEyeAberrometry, bool rightEyeAberrometry);
    static ResultsLayout resultsLayout(const Flags &flags);
};
