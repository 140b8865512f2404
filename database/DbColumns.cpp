/*
 * Supplies the column names of result records, the results table and the patients table as string
 * lists, built anew on each call with no state kept. The patient columns come from PatientFields,
 * so a change there reaches both names() and patientsColumns(). The result columns are written out
 * separately in names() and resultsColumns(), so a column that belongs to both has to be added in
 * both places.
 */
#include "DbColumns.h"

#include "PatientFields.h"

namespace {
// Turns the literals into QStrings that own their text. QLatin1String maps each byte to one
// character, so the names must stay within Latin-1; a UTF-8 name with other characters would come
// out garbled.
QStringList fromLatin1(std::initializer_list<const char *> names)
{
    QStringList out;
    // size() is unsigned while reserve() takes Qt's signed qsizetype, hence the cast.
    out.reserve(static_cast<qsizetype>(names.size()));
    for (const char *n : names)
        out << QLatin1String(n);
    return out;
}

// The patient columns a result record carries after its own: all but the study ID it has
// already, the name and the country.
QStringList patientColumnsOfRecord()
{
    // Works on a copy of the list, so patientsColumns() still returns the three names taken out
    // here. removeOne() drops the first match and does nothing when the name is absent. From
    // study_ID, patient_name, country and a further column, only the further one is left.
    QStringList out = PatientFields::columns();
    for (const char *c : {"study_ID", "patient_name", "country"})
        out.removeOne(QLatin1String(c));
    return out;
}
} // namespace

QStringList DbColumns::names()
{
    // The fixed names come first and the patient columns follow, so a new patient column does not
    // shift the positions of the fixed part. The two lists are joined without a look for
    // duplicates: study_ID stands in the fixed part, and would appear twice if
    // patientColumnsOfRecord() did not remove it.
    return fromLatin1({"id",
                       "device_result_id",
                       "device_serial_number",
                       "patient_id",
                       "reset_index",
                       "last_datetime",
                       "study_ID",
                       "uploaded",
                       "datetime",
                       "eye",
                       "measurement_number",
                       "nframe",
                       "acq_time",
                       "abe_cam_frame_rate",
                       "ker_cam_frame_rate",
                       "k_distance",
                       "sphere",
                       "cylinder",
                       "axis",
                       "se",
                       "m",
                       "j0",
                       "j45",
                       "pupil",
                       "x_center",
                       "y_center",
                       "num_spots",
                       "m_chern",
                       "zk1",
                       "zk2",
                       "zk3",
                       "zk4",
                       "zk5",
                       "zk6",
                       "zk7",
                       "zk8",
                       "zk9",
                       "zk10",
                       "zk11",
                       "zk12",
                       "zk13",
                       "zk14",
                       "zk15",
                       "zk16",
                       "zk17",
                       "zk18",
                       "zk19",
                       "zk20",
                       "zk21",
                       "k_error_type",
                       "k2_mm",
                       "k1_mm",
                       "k1_diopter",
                       "k2_diopter",
                       "k1_axis",
                       "k2_axis",
                       "k_avg_mm",
                       "k_avg_diopter",
                       "k_cyl_diopter",
                       "k_cyl_axis",
                       "k_pupil",
                       "k_pupil_max",
                       "k_pupil_min",
                       "k_pupil_std",
                       "measure_mode",
                       "softwareVersion",
                       "is_fogging",
                       "expected_abe_count",
                       "expected_ker_count",
                       "custom_id"}) +
           patientColumnsOfRecord();
}

QStringList DbColumns::resultsColumns()
{
    // Not a reordered copy of the fixed part of names(): pdf_counter is only here, while
    // last_datetime and nframe are only there. The order differs as well, for instance k1_mm comes
    // before k2_mm here and after it there, so a position in one list must not be used in the
    // other. Look columns up by name.
    return fromLatin1({"id",
                       "device_serial_number",
                       "patient_id",
                       "datetime",
                       "eye",
                       "measurement_number",
                       "acq_time",
                       "abe_cam_frame_rate",
                       "ker_cam_frame_rate",
                       "k_distance",
                       "uploaded",
                       "sphere",
                       "cylinder",
                       "axis",
                       "se",
                       "k_error_type",
                       "k1_mm",
                       "k2_mm",
                       "k1_diopter",
                       "k2_diopter",
                       "k1_axis",
                       "k2_axis",
                       "k_avg_mm",
                       "k_avg_diopter",
                       "k_cyl_diopter",
                       "k_cyl_axis",
                       "k_pupil",
                       "k_pupil_max",
                       "k_pupil_min",
                       "k_pupil_std",
                       "m",
                       "j0",
                       "j45",
                       "pupil",
                       "x_center",
                       "y_center",
                       "num_spots",
                       "m_chern",
                       "zk1",
                       "zk2",
                       "zk3",
                       "zk4",
                       "zk5",
                       "zk6",
                       "zk7",
                       "zk8",
                       "zk9",
                       "zk10",
                       "zk11",
                       "zk12",
                       "zk13",
                       "zk14",
                       "zk15",
                       "zk16",
                       "zk17",
                       "zk18",
                       "zk19",
                       "zk20",
                       "zk21",
                       "measure_mode",
                       "reset_index",
                       "softwareVersion",
                       "pdf_counter",
                       "is_fogging",
                       "study_ID",
                       "custom_id",
                       "device_result_id",
                       "expected_abe_count",
                       "expected_ker_count"});
}

QStringList DbColumns::patientsColumns()
{
    // The whole list, with the name and the country that names() leaves out.
    return PatientFields::columns();
}
