#pragma once

#include "ScreeningMeasurement.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>

class NativeStatement;

class CsvScreeningSource;
class QSqlQuery;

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
// the series verdict. Missing or NULL columns read as 0 or "".
class ScreeningRows
{
public:
    // The columns screening reads from one exported row, as QVariant::toInt/toDouble/toString
    // read them.
    struct Row
    {
        int patientId = 0;
        QString serialNumber;
        int resetIndex = 0;
        QString eye;
        int measurementNumber = 0;
        int measureMode = 0;
        int kErrorType = 0;
        double pupil = 0, sphere = 0, cylinder = 0, axis = 0, se = 0;
        double kCylDiopter = 0, kAvgMm = 0, k1Mm = 0, k2Mm = 0, k1Axis = 0, k2Axis = 0;
        std::array<double, 21> zk{}; // columns zk1 .. zk21
        double prismRight = 0, prismLeft = 0;
        QString birthday;

        // A map by column name.
        static Row fromMap(const QVariantMap &row);
    };

    // Positions of the Row columns in a query, resolved once; the first column of a name wins.
    class Columns
    {
    public:
        explicit Columns(const QStringList &names);
        // Every column name a Row is read from.
        static QStringList names();
        Row read(const QSqlQuery &q) const;
        Row read(const NativeStatement &q) const;

    private:
        template <class Query> Row readFrom(const Query &q) const;
        int at(const char *name) const;
        QStringList m_names;
        int m_patientId, m_serial, m_reset, m_eye, m_number, m_mode, m_kError;
        int m_pupil, m_sphere, m_cylinder, m_axis, m_se;
        int m_kCyl, m_kAvgMm, m_k1Mm, m_k2Mm, m_k1Axis, m_k2Axis;
        std::array<int, 21> m_zk{};
        int m_prismRight, m_prismLeft, m_birthday;
    };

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
    QVariantMap buildScreeningMap(const Row &row) const;
    // The values of buildScreeningMap() by key index.
    ScreeningMeasurement measurement(const Row &row) const;
    static void addRmsHoa(QVariantMap &map);

    // "patient_id|device_serial_number|reset_index".
    static QString seriesText(const QVariantMap &row);
    static QString seriesText(const Row &row);

    // Rows: every results column plus subjective_prism_right, subjective_prism_left and the
    // deciphered patient_birthday. Categories are evaluated only when active.
    PrePass prePass(const QList<QVariantMap> &rows, const QStringList &activeCategories,
                    const CsvScreeningSource &screening, const QDate &today) const;
    PrePass prePass(const QList<Row> &rows, const QStringList &activeCategories, const CsvScreeningSource &screening,
                    const QDate &today) const;

    // The map evaluated for one exported row and the age to pass with it.
    QVariantMap rowEvaluationMap(const QVariantMap &row, const PrePass &pre, int *ageMonths) const;
    QVariantMap rowEvaluationMap(const Row &row, const PrePass &pre, int *ageMonths) const;
    ScreeningMeasurement rowMeasurement(const Row &row, const PrePass &pre, int *ageMonths) const;

private:
    static void addRmsHoa(ScreeningMeasurement &m, const Row &row);
    Options m_options;
};
