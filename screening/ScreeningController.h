#pragma once

#include "ScreeningRecords.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QVariantList>

#include <atomic>
#include <memory>

class ScreeningWorker;
class ZvScreening;

// Batch screening of stored records (context property "screeningController"). Every batch has
// a run id; the signals carry it and only the current run's signals are passed on, so rows of
// a replaced batch never reach the new one.
class ScreeningController : public QObject
{
    Q_OBJECT

public:
    ScreeningController(ZvScreening *screening, QObject *parent = nullptr);
    // Ends a running batch (at most the row in progress) before the thread goes.
    ~ScreeningController() override;

    QString dbPath() const { return m_dbPath; }
    int currentRunId() const { return m_runId; }

signals:
    void resultReady(int index, bool passed, int runId);
    // The row has nothing to judge (a patient without any result): neither passed nor failed.
    void noOutcome(int index, int runId);
    void finished(int runId);
    void errorOccurred(QString msg, int runId);

public:
    // Starts a batch against a copy of the current configuration and returns its run id at
    // once; a batch still running is asked to stop, without waiting for it.
    Q_INVOKABLE int startScreening(const QVariantList &records, bool allRecordsMode, int cylinderNotation,
                                   int diopterPrecision, int axisPrecision, int keratometryIndex);
    // The same over rows the run reads as it gets to them (a list model's whole query).
    Q_INVOKABLE int startScreeningRows(const ScreeningRecords &records, bool allRecordsMode, int cylinderNotation,
                                       int diopterPrecision, int axisPrecision, int keratometryIndex);
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void setDbPath(const QString &path);

private:
    struct Run
    {
        QPointer<QThread> thread;
        std::shared_ptr<std::atomic<bool>> cancelFlag;
    };

    void forgetThread(QThread *thread);

    ZvScreening *m_screening = nullptr;
    QThread *m_thread = nullptr;
    ScreeningWorker *m_worker = nullptr;
    QString m_dbPath;
    int m_runId = 0;
    std::shared_ptr<std::atomic<bool>> m_cancelFlag;
    // Every batch thread not yet finished, the current one included.
    QList<Run> m_runs;
};
