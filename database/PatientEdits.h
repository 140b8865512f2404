#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The edits of a patient's record the pages save as the user confirms them, the detaching of
// a result series, the study-ID check and the PDF counter. Patients are addressed by their
// plain study ID, looked up enciphered. Each edit returns whether it was stored.
class PatientEdits
{
public:
    // field: a patients column spelled exactly, or the interface's name of a text, name or flag
    // field (PatientFields); the table's spelling is written.
    static bool updatePatientField(const QString &basePath, const QString &field, const QString &value,
                                   const QString &plainStudyId);
    static bool updatePatientAddress(const QString &basePath, const QVariantMap &address, const QString &plainStudyId);
    static bool updatePatientEyeConditions(const QString &basePath, const QVariantList &conditions,
                                           const QString &plainStudyId);
    // At least 8 rows {"OD", "OS", "Bino"}; fewer change nothing.
    static bool updatePatientGlasses(const QString &basePath, const QVariantList &data, const QString &plainStudyId);
    static bool updatePatientPrescription(const QString &basePath, const QVariantList &data,
                                          const QString &plainStudyId);
    static bool updatePatientVaUncorrected(const QString &basePath, const QString &od, const QString &os,
                                           const QString &bino, const QString &plainStudyId);
    // Moves the patient and its results to a new study ID in one transaction; false (nothing
    // changed) when the new ID is empty or taken or the old one unknown.
    static bool updatePatientStudyId(const QString &basePath, const QString &newPlainId, const QString &oldPlainId);
    static bool studyIdExistsInPatients(const QString &basePath, const QString &plainStudyId);
    // Detaches the series holding a measurement of that date-time, only when exactly one
    // series has one; false otherwise.
    static bool unassignResult(const QString &basePath, const QString &date);
    // Detaches the given series when it holds a measurement of that date-time.
    static bool unassignResult(const QString &basePath, const QString &date, int patientId, const QString &serialNumber,
                               int resetIndex);
    static bool updatePdfCounter(const QString &basePath, int patientId, const QString &serialNumber, int resetIndex,
                                 const QString &datetime, const QString &eye, const QString &measureMode,
                                 const QString &softwareVersion);

    // The address text: the five entries joined with ";".
    static QString addressText(const QVariantMap &address);
    static QString conditionsText(const QVariantList &conditions);
};
