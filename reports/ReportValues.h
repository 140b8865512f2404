#pragma once

#include <QDate>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The value conversions and small rules of the patient report, free of painting and threads.
class ReportValues
{
public:
    // Visual acuity arrives as logMAR text; "-" for a missing, blank or non-numeric value.
    static QString logMarToDecimal(const QVariant &value);
    static QString logMarToSnellen(int numerator, const QVariant &value);
    // Rewrites one value into the report notation (0 decimal, 2 Snellen 20, 3 Snellen 6);
    // any other notation leaves it as it is.
    static QVariant toNotation(int vaNotation, const QVariant &value);

    // A prescription element as a number; false when it is "-", empty or no number.
    static bool prescriptionNumber(const QVariant &value, double *number);
    // The spherical equivalent of a glasses prescription, rounded to 0.25 D, two decimals;
    // an empty text when both sphere and cylinder are missing (the given value stays).
    static QString glassesSphericalEquivalent(const QVariant &sphere, const QVariant &cylinder);
    // -2 no report SE, -1 no glasses SE, 0 agrees (difference below the threshold), 1 does not.
    static int agreementCode(const QVariantMap &measurement, const QVariant &glassesSe, double threshold);

    // A measurement's "dateTime", stored with or without seconds; invalid when neither.
    static QDateTime measurementDateTime(const QVariant &value);
    // The software version of the report: the later of two measurements (left when equal).
    static QString reportSoftwareVersion(const QVariantMap &od, const QVariantMap &os);

    // Footer device lines, left eye first; the model by DeviceModelRule.
    static QString deviceModel(const QString &serialNumber);
    static QString footerModelLine(const QString &serialOS, const QString &serialOD);
    static QString footerSerialLine(const QString &serialOS, const QString &serialOD);

    // An eye that gets a wavefront page: a measurement not in keratometry-only mode from a
    // device whose serial number begins with "K".
    static bool hasAberrometry(const QVariantMap &measurement);
    // Keratometry, as ShownResult has it: a measurement of the keratometry model in a mode that
    // measures it and without a keratometry error.
    static bool hasKeratometry(const QVariantMap &measurement);

    // The store logo's drawn size in device units: 1 mm per pixel, shrunk to fit 50 x 30 mm.
    static QSize storeLogoDrawnSize(const QSize &pixelSize, double dotsPerMm);
};
