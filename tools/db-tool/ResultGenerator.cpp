/*
 * Fills a patient database with synthetic, repeatable data: every value is computed from a running
 * number, never drawn at random. The database is initialised first, then patients, results and
 * each patient's newest result date are written in one transaction. The dates come last because
 * they are looked up from the inserted results.
 */
#include "ResultGenerator.h"

#include "DatabaseInitializer.h"
#include "DbColumns.h"
#include "DbConnection.h"
#include "FieldCipher.h"
#include "StoredDateTime.h"

#include <QDir>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

bool ResultGenerator::generate(const QString &basePath, int results, int patientCount)
{
    QDir().mkpath(basePath + QStringLiteral("/Databases"));
    if (!DatabaseInitializer::run(basePath).status.isEmpty())
        return false;
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("generator"));
    if (!conn.open() || !conn.begin())
        return false;
    const QString passphrase = FieldCipher::passphrase();
    const QStringList &enciphered = FieldCipher::encryptedPatientFields();
    // Each series writes two rows, OD and OS, so 100 results make 50 series and an odd count loses
    // one. A negative patient count selects the default of a quarter of the results, here 25,
    // which gives every patient exactly one series; 0 means no patients.
    const int seriesCount = results / 2;
    const int patients = patientCount >= 0 ? patientCount : results / 4;

    QStringList patientColumns;
    for (const QString &c : DbColumns::patientsColumns()) {
        // Left out because the closing update fills it from the results.
        if (c != QLatin1String("last_datetime"))
            patientColumns << c;
    }
    QStringList marks;
    for (qsizetype i = 0; i < patientColumns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery patient(conn.db());
    patient.prepare(QStringLiteral("INSERT INTO patients (%1) VALUES (%2)")
                        .arg(patientColumns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (int p = 0; p < patients; ++p) {
        for (const QString &c : patientColumns) {
            QString value;
            if (c == QLatin1String("study_ID"))
                value = QStringLiteral("%1").arg(p + 1, 5, 10, QLatin1Char('0'));
            else if (c == QLatin1String("patient_birthday"))
                value = QStringLiteral("%1/%2/20%3").arg(1 + p % 28).arg(1 + p % 12).arg(10 + p % 10);
            else if (c == QLatin1String("patient_gender") || c == QLatin1String("correction_given"))
                value = QString::number(p % 2);
            else if (c.contains(QLatin1String("prism")))
                value = QString::number((p % 5) * 0.5);
            else
                value = QStringLiteral("%1 %2, \"x\"").arg(c).arg(p);
            // Values bind by position, so this loop must follow the same column list as the
            // statement. After exec, binding starts again at the first placeholder.
            patient.addBindValue(enciphered.contains(c) ? FieldCipher::encryptField(value, passphrase) : value);
        }
        if (!patient.exec())
            return false;
    }

    QSqlQuery result(conn.db());
    result.prepare(QStringLiteral(
        "INSERT INTO results (device_serial_number, patient_id, reset_index, datetime, eye, measurement_number, "
        "sphere, cylinder, axis, se, k_error_type, k1_mm, k2_mm, k1_diopter, k2_diopter, k1_axis, k2_axis, k_avg_mm, "
        "k_avg_diopter, k_cyl_diopter, k_cyl_axis, pupil, zk7, zk8, zk13, measure_mode, study_ID) VALUES "
        "(?,?,?,?,?,?,?,?,?,?,0,7.5,7.8,45,43.27,10,100,7.65,44.12,-1.73,10,?,?,?,?,0,?)"));
    for (int s = 0; s < seriesCount; ++s) {
        const QString serial = s % 2 ? QStringLiteral("N0000002") : QStringLiteral("ZV100001");
        // Even series go to patients in order, s = 4 to 00003; the others stay NULL, that is
        // unassigned. The closing update compares stored text, so the enciphered number must come
        // out identical to the one in the patients table.
        const QVariant studyId = s % 2 == 0 && s / 2 < patients
                                     ? QVariant(FieldCipher::encryptField(
                                           QStringLiteral("%1").arg(s / 2 + 1, 5, 10, QLatin1Char('0')), passphrase))
                                     : QVariant();
        // Day-first text does not sort by time, since 28/01/2020 comes after 01/02/2020. The
        // closing update therefore orders by a key built from it.
        const QString datetime = QStringLiteral("%1/%2/20%3 %4:%5")
                                     .arg(1 + s % 28, 2, 10, QLatin1Char('0'))
                                     .arg(1 + s % 12, 2, 10, QLatin1Char('0'))
                                     .arg(20 + s % 6)
                                     .arg(s % 24, 2, 10, QLatin1Char('0'))
                                     .arg(s % 60, 2, 10, QLatin1Char('0'));
        for (const char *eye : {"OD", "OS"}) {
            const double sphere = -4.0 + (s % 33) * 0.25;
            const double cylinder = -0.25 * (s % 9);
            // The order must match the 15 placeholders, with the fixed keratometry values in
            // between. For s = 10: sphere -1.5, cylinder -0.25, axis 70, equivalent -1.625.
            for (const QVariant &v : QVariantList{serial, s / 2 + 1, 1 + s % 3, datetime, QLatin1String(eye), 1, sphere,
                                                  cylinder, (s * 7) % 181, sphere + cylinder / 2, 3.0 + (s % 5),
                                                  0.01 * (s % 7), -0.02, 0.03, studyId})
                result.addBindValue(v);
            if (!result.exec())
                return false;
        }
    }
    // Each patient's newest result, as the assignment would have left it.
    if (!conn.exec(QStringLiteral("UPDATE patients SET last_datetime = COALESCE((SELECT r.datetime FROM results r "
                                  "WHERE r.study_ID = patients.study_ID ORDER BY %1 DESC LIMIT 1), '-')")
                       .arg(StoredDateTime::sqlKey(QStringLiteral("r.datetime")))))
        return false;
    // Patients without a result have '-' as their date by now. Success is reported only if the
    // commit itself succeeds.
    return conn.commit();
}
