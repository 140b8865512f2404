/*
 * Collects the next batch of results to upload and builds a full record from each. readUploadBatch
 * opens a transaction, notes the highest frame row ids, selects results joined with their patient
 * and hands each row to buildUploadRecord, which queries the frames over the same connection and
 * adds the patient's parts. Small helpers turn columns into optionals, with presentRecordValue
 * deciding what counts as absent. The ids and row id limits handed back are what UploadMarker
 * takes to mark the batch and bound its deletes.
 */
#include "UploadReader.h"

#include "DbColumns.h"
#include "FieldCipher.h"
#include "PatientAge.h"
#include "StoredDateTime.h"
#include "SyncQueries.h"
#include "UploadPayload.h"

#include "LogCategories.h"
#include <QDateTime>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// An absent value stays empty, so it cannot be mistaken for a measured 0.
std::optional<double> realOf(const QSqlRecord &rec, const char *name)
{
    const QVariant v = UploadReader::presentRecordValue(rec, QLatin1String(name));
    if (!v.isValid())
        return std::nullopt;
    return v.toDouble();
}

// Converts through double because toInt on text such as 12.0 fails and gives 0; the cast then
// drops a fraction, 12.7 giving 12.
std::optional<int> intOf(const QSqlRecord &rec, const char *name)
{
    const QVariant v = UploadReader::presentRecordValue(rec, QLatin1String(name));
    if (!v.isValid())
        return std::nullopt;
    return static_cast<int>(v.toDouble());
}

// For names put together at run time. The temporary byte array lives until the inner call returns,
// so the pointer stays valid.
std::optional<double> realOf(const QSqlRecord &rec, const QString &name)
{
    return realOf(rec, name.toLatin1().constData());
}

std::optional<int> intOf(const QSqlRecord &rec, const QString &name)
{
    return intOf(rec, name.toLatin1().constData());
}

// Unlike the number helpers, this keeps a stored dash as text; a missing column or NULL gives an
// empty string.
QString textOf(const QSqlRecord &rec, const char *name)
{
    const int i = rec.indexOf(QLatin1String(name));
    return i < 0 || rec.isNull(i) ? QString() : rec.value(i).toString();
}

// A table name cannot be bound as a parameter, so it goes into the text and comes from the
// callers' literals; the result id is bound.
bool runFrameQuery(QSqlQuery &q, const char *table, int resultsId, const char *errorTag)
{
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE results_id = ? ORDER BY nframe ASC;").arg(QLatin1String(table)));
    q.addBindValue(resultsId);
    if (!q.exec()) {
        qCWarning(lcDb) << errorTag << q.lastError().text();
        return false;
    }
    return true;
}

// Column names are made of stem, field and eye suffix: subjective with _right reads
// subjective_sphere_right and its four siblings.
UploadPrescription prescriptionOf(const QSqlRecord &rec, const QString &stem, const QString &suffix)
{
    UploadPrescription p;
    p.sphere = realOf(rec, stem + QStringLiteral("_sphere") + suffix);
    p.cylinder = realOf(rec, stem + QStringLiteral("_cylinder") + suffix);
    p.axis = intOf(rec, stem + QStringLiteral("_axis") + suffix);
    p.add = realOf(rec, stem + QStringLiteral("_add") + suffix);
    p.prism = realOf(rec, stem + QStringLiteral("_prism") + suffix);
    return p;
}

UploadVisualAcuity acuityOf(const QSqlRecord &rec, const QString &stem, const QString &suffix, const char *type)
{
    UploadVisualAcuity a;
    a.rxType = QLatin1String(type);
    a.nearVa = realOf(rec, stem + QStringLiteral("_va_near") + suffix);
    a.farVa = realOf(rec, stem + QStringLiteral("_va_far") + suffix);
    // The binocular columns carry no eye suffix, so records of either eye read the same two
    // columns.
    a.nearBino = realOf(rec, stem + QStringLiteral("_va_near_bino"));
    a.farBino = realOf(rec, stem + QStringLiteral("_va_far_bino"));
    return a;
}

// The names the payload can find in resultValues: a column left out here goes out as null even
// when the row holds it. Built once, on first use, from 30 fixed names and zk1 to zk21, 51 in all.
const QStringList &resultNumberColumns()
{
    static const QStringList cols = [] {
        QStringList c{QStringLiteral("abe_cam_frame_rate"),
                      QStringLiteral("ker_cam_frame_rate"),
                      QStringLiteral("acq_time"),
                      QStringLiteral("k_distance"),
                      QStringLiteral("sphere"),
                      QStringLiteral("cylinder"),
                      QStringLiteral("axis"),
                      QStringLiteral("k1_mm"),
                      QStringLiteral("k2_mm"),
                      QStringLiteral("k1_diopter"),
                      QStringLiteral("k2_diopter"),
                      QStringLiteral("k1_axis"),
                      QStringLiteral("k2_axis"),
                      QStringLiteral("k_avg_mm"),
                      QStringLiteral("k_avg_diopter"),
                      QStringLiteral("k_cyl_diopter"),
                      QStringLiteral("k_cyl_axis"),
                      QStringLiteral("k_pupil"),
                      QStringLiteral("k_pupil_max"),
                      QStringLiteral("k_pupil_min"),
                      QStringLiteral("k_pupil_std"),
                      QStringLiteral("m"),
                      QStringLiteral("j0"),
                      QStringLiteral("j45"),
                      QStringLiteral("pupil"),
                      QStringLiteral("x_center"),
                      QStringLiteral("y_center"),
                      QStringLiteral("num_spots"),
                      QStringLiteral("m_chern"),
                      QStringLiteral("is_fogging")};
        for (int i = 1; i <= 21; ++i)
            c << QStringLiteral("zk%1").arg(i);
        return c;
    }();
    return cols;
}

} // namespace

QVariant UploadReader::presentRecordValue(const QSqlRecord &record, const QString &fieldName)
{
    const int i = record.indexOf(fieldName);
    if (i < 0 || record.isNull(i))
        return QVariant();
    const QVariant v = record.value(i);
    if (!v.isValid() || v.isNull())
        return QVariant();
    // The check runs on the text form, so a dash counts as absent while a stored 0 passes and
    // keeps its original type.
    const QString text = v.toString();
    if (text.isEmpty() || text == QLatin1String("-"))
        return QVariant();
    return v;
}

// Text that gives no valid date-time leaves the result empty, which the payload shows as null and
// the measure key as 0.
std::optional<qint64> UploadReader::parseStoredDateTime(const QString &text)
{
    const QDateTime when = StoredDateTime::read(text);
    if (!when.isValid())
        return std::nullopt;
    return when.toMSecsSinceEpoch();
}

// The match is exact: OD selects the right-eye columns, and any other text, an empty one or lower
// case included, the left ones.
QString UploadReader::eyeColumnSuffix(const QString &eye)
{
    return eye == QLatin1String("OD") ? QStringLiteral("_right") : QStringLiteral("_left");
}

QList<AberrometryFrame> UploadReader::fetchAberrometryFrames(QSqlDatabase db, int resultsId)
{
    QList<AberrometryFrame> out;
    QSqlQuery q(db);
    if (!runFrameQuery(q, "aberrometry_db", resultsId, "[DbController] ERROR fetching aberrometry_db frames:"))
        return out;
    while (q.next()) {
        const QSqlRecord r = q.record();
        AberrometryFrame f;
        f.nframe = intOf(r, "nframe");
        f.m = realOf(r, "m");
        f.j0 = realOf(r, "j0");
        f.j45 = realOf(r, "j45");
        f.m_chern = realOf(r, "m_chern");
        f.pupil = realOf(r, "pupil");
        f.x_center = realOf(r, "x_center");
        f.y_center = realOf(r, "y_center");
        f.num_spots = intOf(r, "num_spots");
        out << f;
    }
    return out;
}

QList<KeratometryFrame> UploadReader::fetchKeratometryFrames(QSqlDatabase db, int resultsId)
{
    QList<KeratometryFrame> out;
    QSqlQuery q(db);
    if (!runFrameQuery(q, "keratometry_db", resultsId, "[DbController] ERROR fetching keratometry_db frames:"))
        return out;
    while (q.next()) {
        const QSqlRecord r = q.record();
        KeratometryFrame f;
        f.nframe = intOf(r, "nframe");
        f.distance = realOf(r, "distance");
        f.hint = realOf(r, "hint");
        f.hext = realOf(r, "hext");
        f.ext_std = realOf(r, "ext_std");
        f.or_center_x = realOf(r, "or_center_x");
        f.or_center_y = realOf(r, "or_center_y");
        f.ir_center_x = realOf(r, "ir_center_x");
        f.ir_center_y = realOf(r, "ir_center_y");
        f.kavg = realOf(r, "kavg");
        f.k1 = realOf(r, "k1");
        f.k2 = realOf(r, "k2");
        f.angle = intOf(r, "angle");
        out << f;
    }
    return out;
}

// Reads keratometry_db again, since the pupil values sit in the same rows as the keratometry ones.
// Deleting such a row after the upload removes both, and lastKeratometryId covers the pupil frames
// too.
QList<PupilFrame> UploadReader::fetchPupilFrames(QSqlDatabase db, int resultsId)
{
    QList<PupilFrame> out;
    QSqlQuery q(db);
    if (!runFrameQuery(q, "keratometry_db", resultsId,
                       "[DbController] ERROR fetching pupil frames from keratometry_db:"))
        return out;
    while (q.next()) {
        const QSqlRecord r = q.record();
        PupilFrame f;
        f.nframe = intOf(r, "nframe");
        f.pupil_size = realOf(r, "pupil_size");
        f.pupil_x_center = realOf(r, "pupil_x_center");
        f.pupil_y_center = realOf(r, "pupil_y_center");
        out << f;
    }
    return out;
}

// Expects a row of the joined select in readUploadBatch and an open connection for further
// queries, which during a batch run inside its transaction. The passphrase deciphers patient
// fields; today is the day the age is computed for.
UploadRecord UploadReader::buildUploadRecord(QSqlDatabase db, const QSqlRecord &row, const QString &passphrase,
                                             const QDate &today)
{
    UploadRecord r;
    r.deviceSn = textOf(row, "device_serial_number");
    r.patientId = intOf(row, "patient_id");
    r.datetimeMs = parseStoredDateTime(textOf(row, "datetime"));
    r.eye = textOf(row, "eye");
    r.measurementNumber = intOf(row, "measurement_number");
    const QString version = textOf(row, "softwareVersion");
    r.softwareVersion = version.isEmpty() ? QStringLiteral("-") : version;
    for (const QString &c : resultNumberColumns()) {
        const QVariant v = presentRecordValue(row, c);
        if (v.isValid())
            r.resultValues.insert(c, v);
    }

    // r.* comes first in the select and a lookup by name takes the first match, so this is the
    // results row's id even if a later column shares the name.
    const int id = row.value(QStringLiteral("id")).toInt();
    r.aberrometryFrames = fetchAberrometryFrames(db, id);
    r.keratometryFrames = fetchKeratometryFrames(db, id);
    r.pupilFrames = fetchPupilFrames(db, id);

    // The alias is NULL when the left join found no patient. Study ID, prescriptions, acuity and
    // profile then stay unset, and the record goes out with its measurement alone.
    const QVariant patientStudyId = presentRecordValue(row, QStringLiteral("patient_study_ID"));
    if (patientStudyId.isValid()) {
        r.studyId = patientStudyId.toString();
        // Depends on r.eye being set above: the row holds the columns of both eyes, and the suffix
        // picks those of this measurement.
        const QString suffix = eyeColumnSuffix(r.eye);
        r.subjective = prescriptionOf(row, QStringLiteral("subjective"), suffix);
        r.glasses = prescriptionOf(row, QStringLiteral("glasses"), suffix);
        r.visualAcuity << acuityOf(row, QStringLiteral("glasses"), suffix, "GLASSES")
                       << acuityOf(row, QStringLiteral("subjective"), suffix, "SUBJECTIVE");

        UploadPatientInfo p;
        const QString last = textOf(row, "last_datetime");
        p.lastDatetime = last.isEmpty() ? QStringLiteral("-") : last;
        // Counts every result of the study ID, uploaded or not, matching the ID in its stored
        // form. If the query fails, measurements stays empty.
        QSqlQuery count(db);
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM results WHERE study_ID = ?;"));
        count.addBindValue(r.studyId);
        if (count.exec() && count.next())
            p.measurements = count.value(0).toInt();
        // An absent field is not handed to the cipher and gives an empty string.
        auto decrypted = [&](const char *col) {
            const QVariant v = presentRecordValue(row, QLatin1String(col));
            return v.isValid() ? FieldCipher::decryptField(v.toString(), passphrase).trimmed() : QString();
        };
        p.country = decrypted("country");
        // The birthday serves to compute the age and is not itself put into the record.
        p.age = PatientAge::years(decrypted("patient_birthday"), today);
        p.gender = intOf(row, "patient_gender");
        p.ethnicity = decrypted("patient_ethnicity");
        p.eyeHealthConditions = textOf(row, "eye_health_conditions");
        const QString other = textOf(row, "other_eye_health_conditions");
        p.otherEyeHealthConditions = other.isEmpty() ? QStringLiteral("-") : other;
        p.correctionGiven = intOf(row, "correction_given");
        r.patientInfo = p;
    }
    // Has to follow the patient block: computed before studyId is set, the key would have an empty
    // study segment.
    r.measureKey = UploadPayload::measureKey(r);
    return r;
}

// Appends to records and ids in step, without clearing them, so callers pass empty lists if
// positions are to match. On failure the lists and framesRead stay as they were. framesRead may be
// null, the two lists may not.
bool UploadReader::readUploadBatch(QSqlDatabase db, const QString &passphrase, const QDate &today,
                                   QList<UploadRecord> *records, QList<int> *ids, UploadFramesRead *framesRead,
                                   int limit)
{
    // The patients columns under their own names, the study ID aliased; the frame rule sits
    // before the LIMIT so results still being fetched never hold back complete ones.
    QStringList patientCols;
    // The results table has a study_ID too, so the patient's needs an alias to be found by name.
    // In the other branch arg replaces both places: country becomes p."country" AS "country".
    for (const QString &c : DbColumns::patientsColumns()) {
        if (c == QLatin1String("study_ID"))
            patientCols << QStringLiteral("p.study_ID AS patient_study_ID");
        else
            patientCols << QStringLiteral("p.\"%1\" AS \"%1\"").arg(c);
    }
    const QString sql = QStringLiteral("SELECT r.*, %1 FROM results r LEFT JOIN patients p ON p.study_ID = r.study_ID "
                                       "WHERE r.uploaded <> 1 AND NOT %2 "
                                       "ORDER BY r.id ASC LIMIT %3;")
                            .arg(patientCols.join(QStringLiteral(", ")), SyncQueries::framesPendingSql())
                            .arg(limit);
    // Without the read transaction a frame stored between two of the queries could be counted
    // or read by one and not by another.
    if (!db.transaction()) {
        qCWarning(lcDb) << "[DbController] ERROR reading upload batch:" << db.lastError().text();
        return false;
    }
    QList<QSqlRecord> rows;
    UploadFramesRead read;
    bool ok = false;
    {
        QSqlQuery marks(db);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Read in the same transaction as the batch, so the limits cover the frame rows the later
        // queries see. COALESCE turns the NULL of an empty table into 0.
        if (!marks.exec(QStringLiteral("SELECT (SELECT COALESCE(MAX(id), 0) FROM aberrometry_db), "
                                       "(SELECT COALESCE(MAX(id), 0) FROM keratometry_db)")) ||
            !marks.next()) {
            qCWarning(lcDb) << "[DbController] ERROR reading upload batch:" << marks.lastError().text();
        } else if (!q.exec(sql)) {
            qCWarning(lcDb) << "[DbController] ERROR reading upload batch:" << q.lastError().text();
        } else {
            read.lastAberrometryId = marks.value(0).toLongLong();
            read.lastKeratometryId = marks.value(1).toLongLong();
            // Rows are copied out first, so both statements are finished when the block ends,
            // before the frame queries and the commit run on this connection.
            while (q.next())
                rows << q.record();
            ok = true;
        }
    }
    if (ok) {
        for (const QSqlRecord &row : rows) {
            records->append(buildUploadRecord(db, row, passphrase, today));
            ids->append(row.value(QStringLiteral("id")).toInt());
        }
    }
    // Also reached after a failed query, so that path ends the transaction as well.
    db.commit(); // nothing was written
    if (ok && framesRead)
        *framesRead = read;
    return ok;
}
