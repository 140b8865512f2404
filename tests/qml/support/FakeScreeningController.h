/*
 * Gives QML a controller that remembers its last run instead of computing one. A start call
 * overwrites the stored arguments, and the read-only properties expose them for a test to compare.
 * The signals that carry results have no emitter in the class, so a run stays open until a test
 * raises them with the id it was given.
 */
#pragma once

#include "ScreeningRecords.h"

#include <QObject>
#include <QVariantList>

// Stands in for the batch screening controller (context property "screeningController") in
// the QML tests and scenes: startScreening only records the run and answers its id; the test
// emits the run's reports itself.
class FakeScreeningController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int runs READ runs NOTIFY runsChanged)
    Q_PROPERTY(int lastRunId READ lastRunId NOTIFY runsChanged)
    Q_PROPERTY(QVariantList lastRecords READ lastRecords NOTIFY runsChanged)
    Q_PROPERTY(bool lastAllRecordsMode READ lastAllRecordsMode NOTIFY runsChanged)
    Q_PROPERTY(QVariantList lastOptions READ lastOptions NOTIFY runsChanged)

public:
    explicit FakeScreeningController(QObject *parent = nullptr);

    int runs() const { return m_runs; }
    int lastRunId() const { return m_lastRunId; }
    // Converts the stored rows back to a plain list on every read, so QML sees the same form
    // whichever start call was used.
    QVariantList lastRecords() const { return m_lastRecords.toList(); }
    bool lastAllRecordsMode() const { return m_lastAllRecordsMode; }
    QVariantList lastOptions() const { return m_lastOptions; }

    Q_INVOKABLE int startScreening(const QVariantList &records, bool allRecordsMode, int cylinderNotation,
                                   int diopterPrecision, int axisPrecision, int keratometryIndex);
    Q_INVOKABLE int startScreeningRows(const ScreeningRecords &records, bool allRecordsMode, int cylinderNotation,
                                       int diopterPrecision, int axisPrecision, int keratometryIndex);
    Q_INVOKABLE void reset();

signals:
    void resultReady(int index, bool passed, int runId);
    void noOutcome(int index, int runId);
    void finished(int runId);
    void errorOccurred(QString msg, int runId);
    // Shared NOTIFY of all the properties: one emission makes bindings on any of them read again.
    void runsChanged();

private:
    int m_runs = 0;
    // 0 means that no run has started yet.
    int m_lastRunId = 0;
    ScreeningRecords m_lastRecords;
    bool m_lastAllRecordsMode = false;
    // Holds cylinder notation, diopter precision, axis precision and keratometry index, in that
    // order; empty before the first run and after reset().
    QVariantList m_lastOptions;
};
