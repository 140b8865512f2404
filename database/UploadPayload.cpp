/*
 * Turns one upload record into nested JSON: identifying fields at the top, then refraction,
 * keratometry and pupil objects with a frames_data array each, and the patient's parts last.
 * Results columns pass through put and column, which look them up by name and choose the number
 * type; optional struct fields pass through num. The top-level keys are the same for every record,
 * so a missing part shows as null, a dash or an empty string or array, not as a missing key.
 */
#include "UploadPayload.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

// A measured 0 stays the number 0; just an empty optional becomes null.
QJsonValue num(const std::optional<double> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// Separate from the double overload so that whole numbers enter the JSON as integers.
QJsonValue num(const std::optional<int> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// A results column typed as the payload wants it; absent gives null.
QJsonValue column(const UploadRecord &r, const char *name, bool integer)
{
    // The reader leaves columns without a usable value out of the map, and the lookup then yields
    // an invalid QVariant.
    const QVariant v = r.resultValues.value(QLatin1String(name));
    if (!v.isValid())
        return QJsonValue(QJsonValue::Null);
    // Goes through double so that a number stored as text with a fraction still converts; the cast
    // cuts toward zero, 29.97 giving 29.
    if (integer)
        return QJsonValue(static_cast<qint64>(v.toDouble()));
    return QJsonValue(v.toDouble());
}

// Key and column are passed apart because they differ in places: K_distance is read from
// k_distance, and both camera rates go out as frame_rate.
void put(QJsonObject &o, const char *key, const UploadRecord &r, const char *col, bool integer)
{
    o.insert(QLatin1String(key), column(r, col, integer));
}

// Fields are converted one by one, so a prescription with just a sphere still carries the other
// four keys, as null.
QJsonObject prescription(const UploadPrescription &p)
{
    QJsonObject o;
    o.insert(QStringLiteral("sphere"), num(p.sphere));
    o.insert(QStringLiteral("cylinder"), num(p.cylinder));
    o.insert(QStringLiteral("axis"), num(p.axis));
    o.insert(QStringLiteral("add"), num(p.add));
    o.insert(QStringLiteral("prism"), num(p.prism));
    return o;
}

} // namespace

// Missing numbers count as 0 and missing text leaves an empty segment: time 1700000000000, device
// A1, no study, patient 7 and number 2 give 1700000000000#A1##7#2. The five-string arg fills all
// places in one pass, so a percent sign inside a value is not taken for a place.
QString UploadPayload::measureKey(const UploadRecord &r)
{
    return QStringLiteral("%1#%2#%3#%4#%5")
        .arg(QString::number(r.datetimeMs.value_or(0)), r.deviceSn, r.studyId, QString::number(r.patientId.value_or(0)),
             QString::number(r.measurementNumber.value_or(0)));
}

QJsonObject UploadPayload::buildUploadMeasurement(const UploadRecord &r)
{
    QJsonObject o;
    // The reader sets the key already; a record that arrives without one gets it computed here
    // from the same fields.
    o.insert(QStringLiteral("measure_key"), r.measureKey.isEmpty() ? measureKey(r) : r.measureKey);
    o.insert(QStringLiteral("device_sn"), r.deviceSn);
    o.insert(QStringLiteral("study_id"), r.studyId);
    o.insert(QStringLiteral("patient_id"), num(r.patientId));
    // num has no 64-bit overload, and epoch milliseconds such as 1700000000000 do not fit an int.
    o.insert(QStringLiteral("datetime"),
             r.datetimeMs ? QJsonValue(static_cast<qint64>(*r.datetimeMs)) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("eye"), r.eye);
    o.insert(QStringLiteral("measurement_number"), num(r.measurementNumber));
    o.insert(QStringLiteral("softwareVersion"), r.softwareVersion.isEmpty() ? QStringLiteral("-") : r.softwareVersion);

    QJsonObject refraction;
    put(refraction, "frame_rate", r, "abe_cam_frame_rate", true);
    put(refraction, "acq_time", r, "acq_time", true);
    put(refraction, "sphere", r, "sphere", false);
    put(refraction, "cylinder", r, "cylinder", false);
    put(refraction, "axis", r, "axis", true);
    for (const char *c : {"m", "j0", "j45", "pupil", "x_center", "y_center"})
        put(refraction, c, r, c, false);
    put(refraction, "num_spots", r, "num_spots", true);
    put(refraction, "m_chern", r, "m_chern", false);
    put(refraction, "is_fogging", r, "is_fogging", true);
    // Columns zk1 to zk21 keep their names as keys. The byte array owns the characters that both
    // pointers passed to put refer to.
    for (int i = 1; i <= 21; ++i) {
        const QByteArray key = QStringLiteral("zk%1").arg(i).toLatin1();
        put(refraction, key.constData(), r, key.constData(), false);
    }
    QJsonArray abeFrames;
    // Frames keep the order of the list, which the reader sorts by nframe. Some keys differ from
    // the fields: pupil goes out as spot_size, the centre as spot_center_x and spot_center_y.
    for (const AberrometryFrame &f : r.aberrometryFrames) {
        QJsonObject fo;
        fo.insert(QStringLiteral("frame"), num(f.nframe));
        fo.insert(QStringLiteral("m"), num(f.m));
        fo.insert(QStringLiteral("j0"), num(f.j0));
        fo.insert(QStringLiteral("j45"), num(f.j45));
        fo.insert(QStringLiteral("m_chern"), num(f.m_chern));
        fo.insert(QStringLiteral("spot_size"), num(f.pupil));
        fo.insert(QStringLiteral("spot_center_x"), num(f.x_center));
        fo.insert(QStringLiteral("spot_center_y"), num(f.y_center));
        fo.insert(QStringLiteral("num_spots"), num(f.num_spots));
        abeFrames.append(fo);
    }
    // Inserted after the loop because insert stores a copy; frames appended later would not show
    // up in it.
    refraction.insert(QStringLiteral("frames_data"), abeFrames);
    o.insert(QStringLiteral("refraction"), refraction);

    QJsonObject keratometry;
    put(keratometry, "frame_rate", r, "ker_cam_frame_rate", true);
    // acq_time is one results column, repeated in the refraction, keratometry and pupil objects.
    put(keratometry, "acq_time", r, "acq_time", true);
    for (const char *c : {"k1_mm", "k2_mm", "k1_diopter", "k2_diopter"})
        put(keratometry, c, r, c, false);
    put(keratometry, "k1_axis", r, "k1_axis", true);
    put(keratometry, "k2_axis", r, "k2_axis", true);
    for (const char *c : {"k_avg_mm", "k_avg_diopter", "k_cyl_diopter"})
        put(keratometry, c, r, c, false);
    put(keratometry, "k_cyl_axis", r, "k_cyl_axis", true);
    put(keratometry, "K_distance", r, "k_distance", false);
    QJsonArray kerFrames;
    for (const KeratometryFrame &f : r.keratometryFrames) {
        QJsonObject fo;
        fo.insert(QStringLiteral("frame"), num(f.nframe));
        fo.insert(QStringLiteral("distance"), num(f.distance));
        fo.insert(QStringLiteral("hint"), num(f.hint));
        fo.insert(QStringLiteral("hext"), num(f.hext));
        fo.insert(QStringLiteral("ext_Std"), num(f.ext_std));
        fo.insert(QStringLiteral("or_center_x"), num(f.or_center_x));
        fo.insert(QStringLiteral("or_center_y"), num(f.or_center_y));
        fo.insert(QStringLiteral("ir_center_x"), num(f.ir_center_x));
        fo.insert(QStringLiteral("ir_center_y"), num(f.ir_center_y));
        fo.insert(QStringLiteral("kavg"), num(f.kavg));
        fo.insert(QStringLiteral("k1"), num(f.k1));
        fo.insert(QStringLiteral("k2"), num(f.k2));
        fo.insert(QStringLiteral("angle"), num(f.angle));
        kerFrames.append(fo);
    }
    keratometry.insert(QStringLiteral("frames_data"), kerFrames);
    o.insert(QStringLiteral("keratometry"), keratometry);

    QJsonObject pupil;
    // The pupil object takes the ker_cam rate, as its frames are read from the keratometry table.
    put(pupil, "frame_rate", r, "ker_cam_frame_rate", true);
    put(pupil, "acq_time", r, "acq_time", true);
    for (const char *c : {"k_pupil", "k_pupil_max", "k_pupil_min", "k_pupil_std"})
        put(pupil, c, r, c, false);
    QJsonArray pupilFrames;
    for (const PupilFrame &f : r.pupilFrames) {
        QJsonObject fo;
        fo.insert(QStringLiteral("frame"), num(f.nframe));
        fo.insert(QStringLiteral("pupil_size"), num(f.pupil_size));
        fo.insert(QStringLiteral("x_center"), num(f.pupil_x_center));
        fo.insert(QStringLiteral("y_center"), num(f.pupil_y_center));
        pupilFrames.append(fo);
    }
    pupil.insert(QStringLiteral("frames_data"), pupilFrames);
    o.insert(QStringLiteral("pupil"), pupil);

    // Null as a whole when there is no prescription; one that is present with empty fields becomes
    // an object of nulls instead.
    o.insert(QStringLiteral("subjective"),
             r.subjective ? QJsonValue(prescription(*r.subjective)) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("glasses"),
             r.glasses ? QJsonValue(prescription(*r.glasses)) : QJsonValue(QJsonValue::Null));

    // Stays an empty array without a patient; otherwise the reader supplies the glasses entry
    // first and the subjective one second.
    QJsonArray va;
    for (const UploadVisualAcuity &e : r.visualAcuity) {
        QJsonObject vo;
        vo.insert(QStringLiteral("rx_type"), e.rxType);
        vo.insert(QStringLiteral("near"), num(e.nearVa));
        vo.insert(QStringLiteral("far"), num(e.farVa));
        vo.insert(QStringLiteral("near_bino"), num(e.nearBino));
        vo.insert(QStringLiteral("far_bino"), num(e.farBino));
        va.append(vo);
    }
    o.insert(QStringLiteral("visualAcuity"), va);

    // An empty last_datetime or other_eye_health_conditions goes out as a dash, while country,
    // ethnicity and eye_health_conditions stay empty strings.
    if (r.patientInfo) {
        const UploadPatientInfo &p = *r.patientInfo;
        QJsonObject po;
        po.insert(QStringLiteral("last_datetime"), p.lastDatetime.isEmpty() ? QStringLiteral("-") : p.lastDatetime);
        po.insert(QStringLiteral("measurements"), num(p.measurements));
        po.insert(QStringLiteral("country"), p.country);
        po.insert(QStringLiteral("age"), num(p.age));
        po.insert(QStringLiteral("patient_gender"), num(p.gender));
        po.insert(QStringLiteral("patient_ethnicity"), p.ethnicity);
        po.insert(QStringLiteral("eye_health_conditions"), p.eyeHealthConditions);
        po.insert(QStringLiteral("other_eye_health_conditions"),
                  p.otherEyeHealthConditions.isEmpty() ? QStringLiteral("-") : p.otherEyeHealthConditions);
        po.insert(QStringLiteral("correction_given"), num(p.correctionGiven));
        o.insert(QStringLiteral("patientInfo"), po);
    } else {
        o.insert(QStringLiteral("patientInfo"), QJsonValue(QJsonValue::Null));
    }
    return o;
}
