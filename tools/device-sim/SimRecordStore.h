#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QVector>

class QRandomGenerator;

// The device's measurement store: records with the fields of the binary measurement record, and
// the "results" object of the state report derived from them (the current patient's records).
// The device's database holds good measurements only: a failed one is an entry of the state
// report with no record id, no measurement number and no frames, never answered on the DB port.
class SimRecordStore
{
public:
    struct Entry
    {
        // Keys of the measurement record (id, patient_id, datetime, eye, ...); of a failed
        // measurement only patient_id, datetime and eye.
        QJsonObject record;
        int errorType = 0; // 0: a good measurement; otherwise the failed element's errorType
        bool failed() const { return errorType != 0; }
        // The frames the device holds, flat rows in the order of the encoder's fields. The record's
        // "temporal_rxs_count"/"temporal_ker_count" announce how many there should be.
        QVector<double> abe, ker;
        int abeCount() const;
        int kerCount() const;
    };

    // Frames a new measurement gets: a count drawn from [min, max].
    struct FrameCounts
    {
        int abeMin = 80, abeMax = 80, kerMin = 170, kerMax = 170;
    };

    int patientId() const { return m_patientId; }
    int resetIndex() const { return m_resetIndex; }
    void setResetIndex(int index) { m_resetIndex = index; }
    void setPatientId(int id) { m_patientId = id; }
    void setSoftwareVersion(const QString &version) { m_softwareVersion = version; }
    const QList<Entry> &entries() const { return m_entries; }
    // Changes through this reference rebuild the lookup index at the next lookup.
    QList<Entry> &entries()
    {
        m_indexed = false;
        return m_entries;
    }
    void setFrameCounts(const FrameCounts &counts) { m_counts = counts; }
    const FrameCounts &frameCounts() const { return m_counts; }

    // Adds the next measurement of the current patient on "OD" or "OS"; false for another eye.
    // A good one takes the id after lastRecordId() and the next measurement number of its eye.
    // Values vary with `rng` when given (else they follow the measurement number); frame counts
    // come from the arguments when not negative, else from frameCounts().
    bool addMeasurement(const QString &eye, bool failed, const QDateTime &when, int errorType = 1,
                        QRandomGenerator *rng = nullptr, int abeFrames = -1, int kerFrames = -1);
    // Overrides record columns of the last measurement added (a profile's "record" object).
    void overrideLast(const QJsonObject &fields);
    // The record id of the newest good measurement (0 when none).
    qint64 lastRecordId() const;
    // The record of one measurement, or null.
    const Entry *find(int patientId, const QString &eye, int measurementNumber) const;
    // The record with the lowest id above `id`, or null; `more` tells whether others follow.
    const Entry *nextAfter(qint64 id, bool *more) const;
    // Drops frames from the end of a record's held frames (its record still announces all).
    bool holdFewer(int id, int fewerAbe, int fewerKer);
    // The next patient: the results of the state report start empty.
    void newPatient() { ++m_patientId; }
    // Erase with factory reset: no records, the series starts again under a higher reset index.
    void erase();

    QJsonObject results() const;
    // The state element of an entry; `goodIndex` is its place among the good measurements of
    // its patient and eye, from 0, as the device numbers them (failed ones take no number), and
    // `resultNumber` its place among all of them, from 1.
    static QJsonObject element(const Entry &entry, int goodIndex, int resultNumber);
    // Both places of the entry at `at`, and its state element.
    QPair<int, int> numbersOf(qsizetype at) const;
    QJsonObject elementOf(qsizetype at) const;
    int goodIndexOf(qsizetype at) const { return numbersOf(at).first; }

private:
    // Lookups by measurement key and by record id, so that a request costs the same at any size.
    void ensureIndex() const;
    void indexEntry(qsizetype at) const;
    static QString keyOf(int patientId, const QString &eye, int measurementNumber);

    QList<Entry> m_entries;
    mutable bool m_indexed = false;
    mutable QHash<QString, qsizetype> m_byKey;        // the first entry of each key
    mutable QVector<QPair<qint64, qsizetype>> m_byId; // (record id, entry), ascending
    mutable QHash<QString, int> m_lastNumber;         // highest measurement number per patient and eye
    int m_patientId = 1;
    int m_resetIndex = 1;
    FrameCounts m_counts;
    QString m_softwareVersion = QStringLiteral("8.1.0");
};
