/*
 * Builds a patient data folder that the database tests can run against, in a temporary directory
 * or in a folder the caller names. All paths derive from root(), so the folder choice is made in
 * one place. build() runs its steps in a fixed order: create the database, insert the results
 * rows, create the patients, assign result series to them, and last fill in the patients' fields
 * by UPDATE. The statements written here go through exec() or patientValue(), which open a
 * connection of their own for every call. The stored values are constants, since expected exports
 * are compared with them byte for byte.
 */
#pragma once

#include "DatabaseInitializer.h"
#include "DbConnection.h"
#include "FieldCipher.h"
#include "PatientOperations.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QtTest>

// A data folder with patients/ (the database made by the application's own initialisation)
// and settings/, filled with a small fixed set of patients and result series:
//   ZV100001 p1 r1 -> 00001 (31/01/2024 .. 01/02/2024, month end)
//   ZV100001 p2 r1 unassigned (31/12/2024 .. 01/01/2025, year end)
//   ZV100001 p7 r2 -> 00002 (both eyes in one minute)
//   N0000002 p1 r1 unassigned (seconds in the date-time), N0000002 p3 r1 -> 00001
// Patient 00001 holds a comma, a quote, a line break and a leading "=" in its fields.
class PatientFixture
{
public:
    // root: an existing data folder (the controller's) instead of a temporary one.
    explicit PatientFixture(const QString &dataFolder = QString())
        : m_given(dataFolder)
    {
        // SQLite creates a missing database file but not a missing folder, so this folder has to
        // exist before initialise() runs. mkpath also makes the parents, here patients/.
        QDir().mkpath(base() + QStringLiteral("/Databases"));
        QDir().mkpath(root() + QStringLiteral("/settings"));
    }
    // A given folder takes precedence and stays on disk after the fixture is gone; the temporary
    // directory is made either way and then simply holds nothing.
    QString root() const { return m_given.isEmpty() ? m_root.path() : m_given; }
    QString base() const { return root() + QStringLiteral("/patients"); }
    QString file() const { return DbConnection::patientDatabaseFile(base()); }

    // Patients are looked up by comparing study_ID with a freshly enciphered ID, so the fixture
    // depends on equal plain text giving equal enciphered text.
    static QString enc(const QString &plain) { return FieldCipher::encryptField(plain, FieldCipher::passphrase()); }

    // An empty status is the success case; a status text means the initialisation did not succeed.
    bool initialise() const { return DatabaseInitializer::run(base()).status.isEmpty(); }

    void setScreeningMode(bool on) const
    {
        // The file is rewritten whole, so after this call the switch is the single setting in it
        // and anything a test wrote there before is gone.
        QFile f(root() + QStringLiteral("/settings/settings.ini"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(on ? "[SCREENING]\nSCREENING_MODE=true\n" : "[SCREENING]\nSCREENING_MODE=false\n");
    }

    // Runs one statement, with binds filling the ? marks from left to right. The result says that
    // the statement ran, not that it touched a row: an UPDATE whose WHERE matches nothing still
    // returns true.
    bool exec(const QString &sql, const QVariantList &binds = {}) const
    {
        DbConnection conn(file(), QStringLiteral("fixture"));
        if (!conn.open())
            return false;
        // Declared after conn and therefore destroyed before it, because a Qt query should not
        // outlive its connection.
        QSqlQuery q(conn.db());
        q.prepare(sql);
        for (const QVariant &b : binds)
            q.addBindValue(b);
        if (!q.exec()) {
            qWarning() << "fixture statement failed:" << q.lastError().text() << sql;
            return false;
        }
        return true;
    }

    // A patient's stored value of `column` (enciphered as stored), invalid when none is read.
    QVariant patientValue(const QString &column, const QString &plainId) const
    {
        DbConnection conn(file(), QStringLiteral("probe"));
        if (!conn.open())
            return {};
        QSqlQuery q(conn.db());
        // A column name cannot be bound in SQL and is put into the text, so it must be a literal
        // from the test; the ID is bound.
        q.prepare(QStringLiteral("SELECT %1 FROM patients WHERE study_ID=?").arg(column));
        q.addBindValue(enc(plainId));
        return q.exec() && q.next() ? q.value(0) : QVariant();
    }

    // One results row; columns not given keep their defaults.
    bool result(const QVariantMap &columns) const
    {
        QStringList names, marks;
        QVariantList values;
        // Names, marks and values grow in the same pass, which keeps each value under its own
        // column. QVariantMap iterates by key, so {eye: OD, axis: 90} becomes (axis,eye) VALUES
        // (?,?) with 90, OD.
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        return exec(QStringLiteral("INSERT INTO results (%1) VALUES (%2)").arg(names.join(','), marks.join(',')),
                    values);
    }

    static QVariantMap measurement(const QString &serial, int patient, int reset, const QString &eye, int number,
                                   const QString &datetime, double sphere, double cylinder, int axis)
    {
        // The spherical equivalent follows from the arguments, for example -1.0 + -2.0 / 2 = -2.0.
        // The keratometry is the same in each row, while zk7 grows with the number (0.05, then
        // 0.10), so repeated measurements of one eye differ in it.
        QVariantMap m{{"device_serial_number", serial},
                      {"patient_id", patient},
                      {"reset_index", reset},
                      {"eye", eye},
                      {"measurement_number", number},
                      {"datetime", datetime},
                      {"sphere", sphere},
                      {"cylinder", cylinder},
                      {"axis", axis},
                      {"se", sphere + cylinder / 2.0},
                      {"k_error_type", 0},
                      {"k1_mm", 7.5},
                      {"k2_mm", 7.8},
                      {"k1_diopter", 45.0},
                      {"k2_diopter", 43.27},
                      {"k1_axis", 10},
                      {"k2_axis", 100},
                      {"k_avg_mm", 7.65},
                      {"k_avg_diopter", 44.12},
                      {"k_cyl_diopter", -1.73},
                      {"k_cyl_axis", 10},
                      {"k_pupil", 3.5},
                      {"pupil", 6.0},
                      {"num_spots", 120},
                      {"zk7", 0.05 * number},
                      {"zk8", -0.02},
                      {"zk13", 0.03},
                      {"measure_mode", 0},
                      {"softwareVersion", "1.2.3"},
                      {"device_result_id", number}};
        return m;
    }

    // The whole fixture; false when a step failed.
    bool build() const
    {
        if (!initialise())
            return false;
        const QString zv = QStringLiteral("ZV100001"), n = QStringLiteral("N0000002");
        // Ten rows in five series. Tests count on these numbers, for example four rows for patient
        // 00001 and four unassigned, so a new row changes their expectations as well as the golden
        // files.
        QList<QVariantMap> rows{
            measurement(zv, 1, 1, "OD", 1, "31/01/2024 10:00", -1.0, -2.0, 90),
            measurement(zv, 1, 1, "OS", 1, "31/01/2024 10:01", -1.5, -0.5, 175),
            measurement(zv, 1, 1, "OD", 2, "01/02/2024 09:00", -1.125, -1.875, 92),
            measurement(zv, 2, 1, "OD", 1, "31/12/2024 23:59", 0.126, 0.0, 0),
            measurement(zv, 2, 1, "OS", 1, "01/01/2025 00:01", 1.0, -2.0, 30),
            measurement(zv, 7, 2, "OD", 1, "15/03/2025 12:00", -3.0, -0.25, 45),
            measurement(zv, 7, 2, "OS", 1, "15/03/2025 12:00", -0.5, -0.75, 135),
            measurement(n, 1, 1, "OD", 1, "01/12/2025 08:30:00", 0.5, -1.0, 10),
            measurement(n, 1, 1, "OS", 1, "01/12/2025 08:31:00", 0.75, -1.25, 170),
            measurement(n, 3, 1, "OD", 1, "10/06/2025 10:00", 2.0, -0.5, 88),
        };
        // The rows are addressed by position: 5 and 6 are the OD and OS rows of patient 7, and a
        // row inserted before them would move these changes to another series.
        rows[5].insert("custom_id", "CUST-77");
        rows[6].insert("measure_mode", 2);
        for (const QVariantMap &r : rows) {
            if (!result(r))
                return false;
        }
        // The patients have to exist before series can be assigned to them. 00003 gets no series
        // and so stands for a patient without results.
        if (PatientOperations::createPatient(base(), "00001").isEmpty() ||
            PatientOperations::createPatient(base(), "00002").isEmpty() ||
            PatientOperations::createPatient(base(), "00003").isEmpty())
            return false;
        // The number after the study ID is the device's patient number, followed by the serial
        // number and the reset index; the three together name one series.
        if (!PatientOperations::assignResultToPatient(base(), "00001", 1, zv, 1) ||
            !PatientOperations::assignResultToPatient(base(), "00002", 7, zv, 2) ||
            !PatientOperations::assignResultToPatient(base(), "00001", 3, n, 1))
            return false;
        // Personal texts are stored enciphered, while gender, prisms and the correction flag are
        // plain. The birthdays use both accepted spellings, 2020-06-15 and 31/12/2020.
        return exec(QStringLiteral("UPDATE patients SET patient_name=?, patient_birthday=?, patient_gender=1, "
                                   "patient_occupation=?, patient_address=?, country=?, additional_comments=?, "
                                   "subjective_prism_right='1.5', subjective_prism_left='0.5', correction_given=1 "
                                   "WHERE study_ID=?"),
                    {enc("John Smith"), enc("2020-06-15"), enc("=HYPERLINK(\"http://x\")"),
                     enc("Main St, 5;\"Flat\" 2;1000;Town;BE"), enc("BE"), enc("line one\nline two"), enc("00001")}) &&
               exec(QStringLiteral("UPDATE patients SET patient_name=?, patient_birthday=? WHERE study_ID=?"),
                    {enc("Ann Lee"), enc("31/12/2020"), enc("00002")}) &&
               exec(QStringLiteral("UPDATE patients SET patient_name=? WHERE study_ID=?"),
                    {enc("Nobody"), enc("00003")});
    }

private:
    QString m_given;
    // Deletes its folder when the fixture is destroyed, and makes the fixture non-copyable.
    QTemporaryDir m_root;
};
