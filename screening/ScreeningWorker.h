#pragma once

#include "NativeStatement.h"
#include "ScreeningRecords.h"
#include <QDate>
#include <QElapsedTimer>
#include <QList>

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <memory>

// One batch screening run on a thread of its own: per row the patient's age and prisms, one
// result series of both eyes, the derived screening values and one pass/fail per row index.
class ScreeningWorker : public QObject
{
    Q_OBJECT

public:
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
    // The pass/fail of rows, in their order, a batch at a time: passed[i] is the row indexes[i]'s.
    void resultsReady(const QList<int> &indexes, const QList<bool> &passed);
    void finished();
    void error(QString message);

public slots:
    void run();

private:
    void report(int index, bool passed);
    void flushResults();
    QVariantMap fetchLastRecord(const QString &encStudyId);
    QVariantMap fetchPatientInfo(const QString &encStudyId);
    // The newest measurement of each eye of one series (an empty list for an eye without one).
    void loadResults(int patientId, const QString &serialNumber, int resetIndex, QVariantList &od, QVariantList &os);

    QString m_connectionName;
    QString m_passphrase;
    QDate m_today; // of the run's start, for every row's age
    QList<int> m_pendingIndexes;
    QList<bool> m_pendingPassed;
    QElapsedTimer m_sinceFlush;
    QList<int> m_columnIndexes; // per measurement-map column: its position in the results query, or -1
    int m_eyeColumn = 0;
    QVariantList m_rowValues[2]; // the newest row of each eye (OD, OS) of the current record
    // Prepared once per batch on the batch's connection and run once per row.
    NativeStatement m_lastRecordQuery;
    NativeStatement m_studyRowsQuery;
    NativeStatement m_patientQuery;
    NativeStatement m_resultsQuery;
};
