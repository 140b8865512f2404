#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// Creating study patients, attaching result series to them, deleting patients and series and
// emptying the database. Each call has its own connection; the changing ones run in one
// transaction and report whether it committed.
class PatientOperations
{
public:
    // The generated study ID inserted, or "" when nothing was inserted.
    static QString addPatient(const QString &basePath);
    // plainStudyId as typed (or a generated one when empty); "" when it could not be inserted.
    static QString createPatient(const QString &basePath, const QString &plainStudyId);

    static bool assignResultToPatient(const QString &basePath, const QString &plainStudyId, int patientId,
                                      const QString &serialNumber, int resetIndex);
    static bool dbDeletePatient(const QString &basePath, const QString &plainStudyId);
    static bool dbDeleteRecord(const QString &basePath, int patientId, const QString &serialNumber, int resetIndex);
    static bool dbRestore(const QString &basePath);

    // last_datetime of one patient = its chronologically latest result, "-" without results.
    static bool refreshLastDatetime(QSqlDatabase db, const QString &encStudyId);

    // The text at key of element index as a map; "-" when empty or missing.
    static QString valueOrDash(const QVariantList &list, int index, const QString &key);
};
