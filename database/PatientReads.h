#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What the patient pages read of patients and stored results. The calls of one event-loop turn
// on the GUI thread share a connection (TurnReadConnection), elsewhere each call has its own; a
// database that cannot be opened gives the call's empty result.
class PatientReads
{
public:
    // {"StudyId", "PatientName"} per patient, newest first, both deciphered.
    static QVariantList getAllPatients(const QString &basePath);
    // 1 once per database (the first-use tutorial), then 0.
    static int getAndUpdateQuickstart(const QString &basePath);
    // Every patients column as text by its name, the enciphered ones deciphered; {} when absent.
    static QVariantMap getPatient(const QString &basePath, const QString &plainStudyId);
    // The patient under the interface's names (PatientFields::keyed), the fields of no patient
    // when absent; "" and "-" name none and read nothing.
    static QVariantMap getPatientFields(const QString &basePath, const QString &plainStudyId);
    // One measurement map per stored row of that series and eye, highest id first.
    static QVariantList getResultsForEye(const QString &basePath, const QString &eye, int patientId,
                                         const QString &serialNumber, int resetIndex);
    // A text that changes with the stored rows getResultsForEye gives for each of `series`
    // ({"patientId", "serialNumber", "resetIndex"} maps, in the order given), "OD" then "OS"
    // for each: equal texts, equal answers. "" when the database cannot be read. For the pages'
    // check that a reload leaves their results as they were, without converting the rows.
    static QString getResultsFingerprint(const QString &basePath, const QVariantList &series);
    // The rows getResultsForEye gives for each of `series` (as for getResultsFingerprint) in one
    // compact answer: {"keys": the measurement map's keys in its order, "OD": [...], "OS": [...]},
    // each eye's rows one after another (the series in the order given, each highest id first),
    // a row the values of `keys` in that order, as the map holds them. {} when the database
    // cannot be read. A page of many rows turns it into objects faster than the maps.
    static QVariantMap getResultsTable(const QString &basePath, const QVariantList &series);
    // The deciphered study ID of the series' first row; "-" without rows.
    static QString getStudyIdForPatient(const QString &basePath, const QString &serialNumber, int patientId,
                                        int resetIndex);
    static bool isStudyResultAssignedToPatient(const QString &basePath, const QString &plainStudyId);

    // The measurement map of one results row given by column name (the page's keys, neutral
    // screening values).
    static QVariantMap measurementMap(const QVariantMap &row);

    // "-" for the 31 detail columns a model without aberrometry cannot measure, when blankDetail.
    static QString csvValueOrDash(const QString &value, const QString &column, bool blankDetail);
};
