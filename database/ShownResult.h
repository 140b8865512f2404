#pragma once

#include <QString>
#include <QVariantMap>

// What one result shows, the one description every page and file reads: which quantities the
// result has and the text of each. The cards and their copy text, the detailed results page, the
// Log's pages, the text export, the CSV, the report and the DICOM request ask it, so a result reads
// alike wherever it appears.
//
// Presence: refraction unless the result was taken in keratometry-only mode; keratometry only for
// the keratometry model (DeviceModelRule), in a mode that measures it, without a keratometry
// error; an axis only beside a cylinder that shows as non-zero; an acuity only with a value.
// Text: diopters with two decimals, a "+" on the signed ones (sphere, cylinder, equivalent,
// corneal cylinder) above zero, " D"; radii with two decimals and " mm"; axes in whole degrees
// with the degree sign; "-" for a quantity the result does not have.
class ShownResult
{
public:
    enum Quantity {
        Sphere,
        Cylinder,
        Axis,
        SphericalEquivalent,
        K1,
        K1Axis,
        K2,
        K2Axis,
        KMean,
        KCylinder,
        KCylinderAxis,
        FarAcuity,
        NearAcuity,
        QuantityCount
    };

    struct Options
    {
        int diopterPrecision = -1;
        int axisPrecision = -1;
        int cylinderNotation = -1;
        int keratometryIndex = -1;
        // 0: radii in mm, else corneal powers in D.
        int keratometryUnit = 0;
        // The row holds the values as a page shows them (stepped, in the notation): taken as
        // they stand. Otherwise they are the stored or device values, stepped here.
        bool shownValues = false;
    };

    static constexpr const char *degreeSign = "\u00B0";

    // One result row in the pages' keys: serialNumber, measureMode, kErrorType, s, c, a, se,
    // k1Mm, k2Mm, kAvgMm, k1Diopter, k2Diopter, kAvgDiopter, kCylDiopter, k1Axis, k2Axis,
    // kCylAxis, vaf, van. Numbers may come as their decimal text.
    static ShownResult of(const QVariantMap &row, const Options &options);

    // ProjectEnums::Model of the serial number, and its name.
    int model() const { return m_model; }
    QString modelName() const { return m_modelName; }
    bool keratometryModel() const { return m_keratometryModel; }
    bool hasRefraction() const { return m_refraction; }
    bool hasKeratometry() const { return m_keratometry; }
    // The keratometry model's error code (0 for none, always 0 for the base model).
    int keratometryError() const { return m_kErrorType; }

    bool has(Quantity q) const { return m_present[q]; }
    // The shown number; NaN for a quantity the result does not have.
    double number(Quantity q) const { return m_number[q]; }
    QString text(Quantity q) const { return m_text[q]; }

    // The key of a quantity in the description's map: s, c, a, se, k1, a1, k2, a2, km, kc, ka, vaf, van.
    static QString key(Quantity q);
    // {model, modelName, keratometryModel, refraction, keratometry, keratometryError, texts: {key: text},
    // present: {key: bool}, numbers: {key: number or null}}, for the pages' rules.
    QVariantMap toMap() const;

    // A number written as the description writes a quantity of that kind (two decimals, sign,
    // unit; whole degrees); "-" for no finite number.
    static QString diopterText(double value, bool signedValue);
    static QString millimetreText(double value);
    static QString axisText(double value);
    // An axis beside its cylinder: "-" when the cylinder shows as zero or is no number.
    static bool axisShown(double cylinder);
    // A result's date and time as the pages and files write it, "dd/MM/yyyy HH:mm", from the
    // stored text (with or without seconds) or the device's "yyyy-MM-dd HH:mm:ss"; any other
    // text as it stands.
    static QString dateText(const QString &dateTime);

private:
    void set(Quantity q, bool present, double number, const QString &text);

    int m_model = 0;
    QString m_modelName;
    bool m_keratometryModel = false;
    bool m_refraction = false;
    bool m_keratometry = false;
    int m_kErrorType = 0;
    bool m_present[QuantityCount] = {};
    double m_number[QuantityCount] = {};
    QString m_text[QuantityCount];
};
