#include "PatientReads.h"

#include "DbConnection.h"
#include "FieldCipher.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

QVariantMap rowByName(const QSqlQuery &q)
{
    QVariantMap row;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (!row.contains(name))
            row.insert(name, q.value(i));
    }
    return row;
}

} // namespace

QVariantList PatientReads::getAllPatients(const QString &basePath)
{
    QVariantList out;
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_getAllPatients"));
    if (!conn.open())
        return out;
    const QString passphrase = FieldCipher::passphrase();
    QSqlQuery q(conn.db());
    if (!q.exec(QStringLiteral("SELECT study_ID, patient_name FROM patients ORDER BY rowid DESC")))
        return out;
    while (q.next()) {
        QVariantMap entry;
        entry.insert(QStringLiteral("StudyId"), FieldCipher::decryptField(q.value(0).toString(), passphrase));
        entry.insert(QStringLiteral("PatientName"), FieldCipher::decryptField(q.value(1).toString(), passphrase));
        out << entry;
    }
    return out;
}

int PatientReads::getAndUpdateQuickstart(const QString &basePath)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_qs"));
    if (!conn.open())
        return 0;
    QSqlDatabase db = conn.db();
    {
        QSqlQuery count(db);
        if (count.exec(QStringLiteral("SELECT COUNT(*) FROM quickstart")) && count.next() &&
            count.value(0).toInt() == 0) {
            count.finish();
            QSqlQuery insert(db);
            insert.exec(QStringLiteral("INSERT INTO quickstart (new_user) VALUES (1)"));
        }
    }
    int result = 0;
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT new_user FROM quickstart LIMIT 1")) && q.next())
            result = q.value(0).toInt();
    }
    if (result != 0) {
        QSqlQuery u(db);
        u.exec(QStringLiteral("UPDATE quickstart SET new_user = 0"));
    }
    return result;
}

QVariantMap PatientReads::getPatient(const QString &basePath, const QString &plainStudyId)
{
    QVariantMap out;
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_getPatient"));
    if (!conn.open())
        return out;
    const QString passphrase = FieldCipher::passphrase();
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT * FROM patients WHERE study_ID = ?"));
    q.addBindValue(FieldCipher::encryptField(plainStudyId, passphrase));
    if (!q.exec() || !q.next())
        return out;
    const QStringList &enciphered = FieldCipher::encryptedPatientFields();
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        const QString text = q.value(i).toString();
        out.insert(name, enciphered.contains(name) ? FieldCipher::decryptField(text, passphrase) : text);
    }
    return out;
}

QVariantMap PatientReads::measurementMap(const QVariantMap &row)
{
    // QVariantMap keeps its keys sorted; the page reads by key, so only the set matters here.
    QVariantMap m;
    m.insert(QStringLiteral("display"), true);
    m.insert(QStringLiteral("goodResultNumber"), row.value(QStringLiteral("measurement_number")));
    m.insert(QStringLiteral("s"), row.value(QStringLiteral("sphere")));
    m.insert(QStringLiteral("c"), row.value(QStringLiteral("cylinder")));
    m.insert(QStringLiteral("a"), row.value(QStringLiteral("axis")));
    m.insert(QStringLiteral("se"), row.value(QStringLiteral("se")));
    m.insert(QStringLiteral("dateTime"), row.value(QStringLiteral("datetime")));
    m.insert(QStringLiteral("kErrorType"), row.value(QStringLiteral("k_error_type")));
    static const char *const pairs[][2] = {
        {"k1Mm", "k1_mm"},
        {"k2Mm", "k2_mm"},
        {"k1Diopter", "k1_diopter"},
        {"k2Diopter", "k2_diopter"},
        {"k1Axis", "k1_axis"},
        {"k2Axis", "k2_axis"},
        {"kAvgMm", "k_avg_mm"},
        {"kAvgDiopter", "k_avg_diopter"},
        {"kCylDiopter", "k_cyl_diopter"},
        {"kCylAxis", "k_cyl_axis"},
        {"kPupilSize", "k_pupil"},
        {"kPupilSizeMax", "k_pupil_max"},
        {"kPupilSizeMin", "k_pupil_min"},
        {"kPupilSizeSTD", "k_pupil_std"},
        {"spotSize", "pupil"},
    };
    for (const auto &p : pairs)
        m.insert(QLatin1String(p[0]), row.value(QLatin1String(p[1])));
    for (int i = 0; i <= 20; ++i)
        m.insert(QStringLiteral("zk%1").arg(i), row.value(QStringLiteral("zk%1").arg(i + 1)));
    m.insert(QStringLiteral("serialNumber"), row.value(QStringLiteral("device_serial_number")));
    m.insert(QStringLiteral("measureMode"), row.value(QStringLiteral("measure_mode")));
    m.insert(QStringLiteral("softwareVersion"), row.value(QStringLiteral("softwareVersion")));
    m.insert(QStringLiteral("patientId"), row.value(QStringLiteral("patient_id")));
    m.insert(QStringLiteral("resetIndex"), row.value(QStringLiteral("reset_index")));
    m.insert(QStringLiteral("isFoggingResult"), row.value(QStringLiteral("is_fogging")));
    m.insert(QStringLiteral("screeningAvailable"), true);
    for (const char *k : {"hyperopia", "myopia", "astigmatism", "anisometropia", "strabismus", "kAnisometropia",
                          "kAstigmatism", "rmshoa"})
        m.insert(QLatin1String(k), 0);
    for (const char *k : {"anisometropiaAvailable", "kAnisometropiaAvailable", "rmshoaAvailable"})
        m.insert(QLatin1String(k), false);
    return m;
}

QVariantList PatientReads::getResultsForEye(const QString &basePath, const QString &eye, int patientId,
                                            const QString &serialNumber, int resetIndex)
{
    QVariantList out;
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_resultsForEye"));
    if (!conn.open())
        return out;
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT * FROM results WHERE patient_id=? AND eye=? AND device_serial_number=? AND "
                             "reset_index=? ORDER BY id"));
    q.addBindValue(patientId);
    q.addBindValue(eye);
    q.addBindValue(serialNumber);
    q.addBindValue(resetIndex);
    if (!q.exec())
        return out;
    while (q.next())
        out.prepend(measurementMap(rowByName(q)));
    return out;
}

QString PatientReads::getStudyIdForPatient(const QString &basePath, const QString &serialNumber, int patientId,
                                           int resetIndex)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_studyIdForPatient"));
    if (!conn.open())
        return QStringLiteral("-");
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT study_ID FROM results WHERE device_serial_number = ? AND patient_id = ? AND "
                             "reset_index = ? LIMIT 1"));
    q.addBindValue(serialNumber);
    q.addBindValue(patientId);
    q.addBindValue(resetIndex);
    if (!q.exec() || !q.next())
        return QStringLiteral("-");
    return FieldCipher::decryptField(q.value(0).toString(), FieldCipher::passphrase());
}

bool PatientReads::isStudyResultAssignedToPatient(const QString &basePath, const QString &plainStudyId)
{
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_check"));
    if (!conn.open())
        return false;
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM results WHERE study_ID = ?"));
    q.addBindValue(FieldCipher::encryptField(plainStudyId, FieldCipher::passphrase()));
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

QString PatientReads::csvValueOrDash(const QString &value, const QString &column, bool blankDetail)
{
    if (!blankDetail)
        return value;
    static const QSet<QString> detail = [] {
        QSet<QString> s;
        for (const char *c : {"k_pupil", "k_pupil_max", "k_pupil_min", "k_pupil_std", "pupil", "x_center", "y_center",
                              "num_spots", "m_chern", "measure_mode"})
            s.insert(QLatin1String(c));
        for (int i = 1; i <= 21; ++i)
            s.insert(QStringLiteral("zk%1").arg(i));
        return s;
    }();
    return detail.contains(column) ? QStringLiteral("-") : value;
}
