#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// The device's measurement store: records with the fields of the binary measurement record, and
// the "results" object of the state report derived from them (the current patient's records).
class SimRecordStore
{
public:
    struct Entry
    {
        QJsonObject record; // keys of the measurement record (id, patient_id, datetime, eye, ...)
        int errorType = 0;  // 0: a good measurement; otherwise the failed element's errorType
    };

    int patientId() const { return m_patientId; }
    int resetIndex() const { return m_resetIndex; }
    void setResetIndex(int index) { m_resetIndex = index; }
    void setPatientId(int id) { m_patientId = id; }
    void setSoftwareVersion(const QString &version) { m_softwareVersion = version; }
    const QList<Entry> &entries() const { return m_entries; }

    // Adds the next measurement of the current patient on "OD" or "OS"; false for another eye.
    bool addMeasurement(const QString &eye, bool failed, const QDateTime &when, int errorType = 1);
    // The next patient: the results of the state report start empty.
    void newPatient() { ++m_patientId; }
    // Erase with factory reset: no records, the series starts again under a higher reset index.
    void erase();

    QJsonObject results() const;
    static QJsonObject element(const Entry &entry);

private:
    QList<Entry> m_entries;
    int m_patientId = 1;
    int m_resetIndex = 1;
    QString m_softwareVersion = QStringLiteral("8.1.0");
};
