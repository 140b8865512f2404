#include "SimRecordStore.h"

namespace {

// Deterministic values per measurement so that tests can predict what the device reports.
double rounded(double v)
{
    return qRound(v * 100.0) / 100.0;
}

} // namespace

bool SimRecordStore::addMeasurement(const QString &eye, bool failed, const QDateTime &when, int errorType)
{
    if (eye != QLatin1String("OD") && eye != QLatin1String("OS"))
        return false;
    int number = 1;
    for (const Entry &e : m_entries)
        if (e.record.value("patient_id").toInt() == m_patientId && e.record.value("eye").toString() == eye)
            number = qMax(number, e.record.value("measurement_number").toInt() + 1);
    const int id = m_entries.isEmpty() ? 1 : m_entries.last().record.value("id").toInt() + 1;
    const double sphere = rounded(-0.25 * number - (eye == QLatin1String("OS") ? 0.5 : 0.0));
    const double cylinder = rounded(-0.25 * (number % 3));
    const int axis = (number * 35) % 180;
    QJsonObject r{{"id", id},
                  {"patient_id", m_patientId},
                  {"datetime", when.toString(QStringLiteral("dd/MM/yyyy HH:mm"))},
                  {"eye", eye},
                  {"measurement_number", number},
                  {"acq_time", 10},
                  {"abe_cam_frame_rate", 30},
                  {"ker_cam_frame_rate", 30},
                  {"sphere", sphere},
                  {"cylinder", cylinder},
                  {"axis", axis},
                  {"se", rounded(sphere + cylinder / 2.0)},
                  {"m", rounded(sphere + cylinder / 2.0)},
                  {"j0", 0.1},
                  {"j45", -0.05},
                  {"pupil", 4.5},
                  {"x_center", 0.0},
                  {"y_center", 0.0},
                  {"num_spots", 900},
                  {"m_chern", 0.0},
                  {"k_error_type", 0},
                  {"k1_mm", 7.8},
                  {"k2_mm", 7.6},
                  {"k1_diopter", 43.25},
                  {"k2_diopter", 44.5},
                  {"k1_axis", 10},
                  {"k2_axis", 100},
                  {"k_avg_mm", 7.7},
                  {"k_avg_diopter", 43.75},
                  {"k_cyl_diopter", -1.25},
                  {"k_cyl_axis", 10},
                  {"k_pupil", 4.5},
                  {"k_pupil_max", 5.0},
                  {"k_pupil_min", 4.0},
                  {"k_pupil_std", 0.25},
                  {"measure_mode", 0},
                  {"reset_index", m_resetIndex},
                  {"softwareVersion", m_softwareVersion.left(5)},
                  {"distance", 12.0},
                  {"is_fogging", 0},
                  {"temporal_rxs_count", 0},
                  {"temporal_ker_count", 0}};
    for (int n = 1; n <= 21; ++n)
        r.insert(QStringLiteral("zk%1").arg(n), n == 4 ? 0.12 : 0.0);
    m_entries.append(Entry{r, failed ? qMax(1, errorType) : 0});
    return true;
}

void SimRecordStore::erase()
{
    m_entries.clear();
    ++m_resetIndex;
}

QJsonObject SimRecordStore::element(const Entry &entry)
{
    const QJsonObject &r = entry.record;
    const QString dateTime = QDateTime::fromString(r.value("datetime").toString(), QStringLiteral("dd/MM/yyyy HH:mm"))
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const int number = r.value("measurement_number").toInt();
    if (entry.errorType != 0)
        return {{"display", number}, {"resultNumber", number}, {"errorType", entry.errorType}, {"dateTime", dateTime}};
    QJsonObject e{{"display", number},
                  {"resultNumber", number},
                  {"goodResultNumber", number},
                  {"errorType", 0},
                  {"s", r.value("sphere")},
                  {"c", r.value("cylinder")},
                  {"a", r.value("axis")},
                  {"se", r.value("se")},
                  {"dateTime", dateTime},
                  {"kErrorType", r.value("k_error_type")},
                  {"k1Mm", r.value("k1_mm")},
                  {"k2Mm", r.value("k2_mm")},
                  {"k1Diopter", r.value("k1_diopter")},
                  {"k2Diopter", r.value("k2_diopter")},
                  {"k1Axis", r.value("k1_axis")},
                  {"k2Axis", r.value("k2_axis")},
                  {"kAvgMm", r.value("k_avg_mm")},
                  {"kAvgDiopter", r.value("k_avg_diopter")},
                  {"kCylinder_D", r.value("k_cyl_diopter")},
                  {"kCylinder_A", r.value("k_cyl_axis")},
                  {"kPupilSize", r.value("k_pupil")},
                  {"kPupilSizeMax", r.value("k_pupil_max")},
                  {"kPupilSizeMin", r.value("k_pupil_min")},
                  {"kPupilSizeStd", r.value("k_pupil_std")},
                  {"spotSize", r.value("num_spots")},
                  {"distance", r.value("distance")},
                  {"measure_mode", r.value("measure_mode")},
                  {"softwareVersion", r.value("softwareVersion")},
                  {"isFoggingResult", r.value("is_fogging").toInt() != 0}};
    for (int n = 0; n <= 20; ++n)
        e.insert(QStringLiteral("z%1").arg(n), r.value(QStringLiteral("zk%1").arg(n + 1)));
    return e;
}

QJsonObject SimRecordStore::results() const
{
    QJsonArray right, left;
    for (const Entry &e : m_entries) {
        if (e.record.value("patient_id").toInt() != m_patientId)
            continue;
        (e.record.value("eye").toString() == QLatin1String("OD") ? right : left).append(element(e));
    }
    return {{"patientID", m_patientId}, {"rightEye", right}, {"leftEye", left}};
}
