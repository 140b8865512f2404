#pragma once

#include "NativeStatement.h"
#include "ScreeningMeasurement.h"
#include "ScreeningRecords.h"
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QList>

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <vector>

// One batch screening run on a thread of its own: per row the patient's age and prisms, one
// result series of both eyes, the derived screening values and one pass/fail per row index.
class ScreeningWorker : public QObject
{
    Q_OBJECT

public:
    // A row passes, fails, or has nothing to judge (a patient without any result).
    enum Outcome { Failed = 0, Passed = 1, NoOutcome = 2 };

    explicit ScreeningWorker(QObject *parent = nullptr);
    ~ScreeningWorker() override;

    // Set by the controller before the worker moves to its thread.
    QVariantMap config;
    ScreeningRecords records;
    bool allRecordsMode = false;
    QString dbPath;
    int cylinderNotation = 0;
    int diopterPrecision = 0;
    int axisPrecision = 0;
    int keratometryIndex = 0;
    // Checked before each row; the controller sets it to end the run early.
    std::shared_ptr<std::atomic<bool>> cancelFlag = std::make_shared<std::atomic<bool>>(false);

    QString connectionName() const { return m_connectionName; }

signals:
    // The outcomes of rows, in their order, a batch at a time: outcomes[i] is the row indexes[i]'s.
    void resultsReady(const QList<int> &indexes, const QList<int> &outcomes);
    void finished();
    void error(QString message);

public slots:
    void run();

private:
    void report(int index, Outcome outcome);
    void flushResults();
    struct SeriesKey
    {
        int patientId = -1; // -1: no series
        QString serialNumber;
        int resetIndex = -1;
    };
    struct PatientInfo
    {
        double ageMonths = 60.0;
        double prismOD = 0.0;
        double prismOS = 0.0;
    };
    // "dd/MM/yyyy HH:mm..." as the SQL orders it, yyyyMMdd HH:mm, of an ASCII date: at most 13
    // characters, compared as the SQL compares texts.
    struct DateKey
    {
        char text[13] = {};
        int size = 0;
        static DateKey of(QByteArrayView dateTime);
        bool operator<(const DateKey &other) const;
    };
    // One series of a study as fetchLastRecord groups its rows.
    struct StudySeries
    {
        qint64 patientId;
        QString serialNumber;
        qint64 resetIndex;
        bool dated = false; // false: no row with a date (the SQL's NULL maximum)
        DateKey newest;
    };
    struct Study
    {
        bool plain = true; // false: a row the grouping does not take; the statement decides
        std::vector<StudySeries> series;
    };
    // Adds the current row (patient_id, device_serial_number, reset_index, datetime from column
    // first on); false for a row of other storage classes or characters than the grouping takes.
    static bool addStudyRow(std::vector<StudySeries> &series, const NativeStatement &rows, int first);
    // Every study's series from one read of the table, when that reads fewer rows than the
    // per-record statements would.
    void scanStudies(const QSqlDatabase &db);
    SeriesKey fetchLastRecord(const QString &encStudyId);
    PatientInfo fetchPatientInfo(const QString &encStudyId);
    // The newest measurement of each eye of one series into m_newest; false for an eye without one.
    void loadResults(int patientId, const QString &serialNumber, int resetIndex, bool found[2]);

    QString m_connectionName;
    QString m_passphrase;
    QDate m_today; // of the run's start, for every row's age
    QList<int> m_pendingIndexes;
    QList<int> m_pendingOutcomes;
    QElapsedTimer m_sinceFlush;
    struct Column
    {
        int position; // in the results query; -1 for the series' own columns, taken from the key
        int key;      // ScreeningMeasurement key, or SerialNumberKey
    };
    QList<Column> m_columns; // the measurement's columns the table has; the others stay 0
    int m_eyeColumn = 0;
    ScreeningMeasurement m_newest[2]; // of each eye (OD, OS) of the current record
    bool m_studiesScanned = false;
    QHash<QString, Study> m_studies; // by enciphered study ID
    // Prepared once per batch on the batch's connection and run once per row.
    NativeStatement m_lastRecordQuery;
    NativeStatement m_studyRowsQuery;
    NativeStatement m_patientQuery;
    NativeStatement m_resultsQuery;
};
