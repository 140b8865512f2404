#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class CsvScreeningSource;

// The binocular values of one measurement taking part in its series' pairing.
struct BinocularMetrics
{
    double anisometropia = 0.0;
    bool anisometropiaAvailable = false;
    double kAnisometropia = 0.0;
    bool kAnisometropiaAvailable = false;
    double prismRight = 0.0;
    double prismLeft = 0.0;
};

struct ScreeningGroupVerdict
{
    bool passed = true;
    bool hasMeasurements = false;
};

// The screening measurement maps of exported result rows and the per-series values the export
// needs: RMS of the higher-order aberrations at 3 mm, pairing of both eyes, age in months and
// the series verdict. Rows are maps by column name; missing or NULL columns read as 0 or "".
class ScreeningRows
{
public:
    struct Options
    {
        int cylinderNotation = 0;
        int diopterPrecision = 0;
        int axisPrecision = 0;
        int keratometryIndex = 3;
    };

    // The result of the pre-pass over the exported rows.
    struct PrePass
    {
        QHash<QString, BinocularMetrics> binocular; // series|eye|measurement number
        QHash<QString, int> ageMonths;              // series
        QHash<QString, ScreeningGroupVerdict> verdicts;
    };

    explicit ScreeningRows(const Options &options);

    QVariantMap buildScreeningMap(const QVariantMap &row) const;
    static void addRmsHoa(QVariantMap &map);

    // "patient_id|device_serial_number|reset_index".
    static QString seriesText(const QVariantMap &row);

    // Rows: every results column plus subjective_prism_right, subjective_prism_left and the
    // deciphered patient_birthday. Categories are evaluated only when active.
    PrePass prePass(const QList<QVariantMap> &rows, const QStringList &activeCategories,
                    const CsvScreeningSource &screening, const QDate &today) const;

    // The map evaluated for one exported row and the age to pass with it.
    QVariantMap rowEvaluationMap(const QVariantMap &row, const PrePass &pre, int *ageMonths) const;

private:
    Options m_options;
};
