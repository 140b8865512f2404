/*
 * Both start calls end in startScreeningRows, which stores its arguments and returns a new run id
 * without evaluating a record.
 */
#include "FakeScreeningController.h"

FakeScreeningController::FakeScreeningController(QObject *parent)
    : QObject(parent)
{}

int FakeScreeningController::startScreening(const QVariantList &records, bool allRecordsMode, int cylinderNotation,
                                            int diopterPrecision, int axisPrecision, int keratometryIndex)
{
    return startScreeningRows(ScreeningRecords(records), allRecordsMode, cylinderNotation, diopterPrecision,
                              axisPrecision, keratometryIndex);
}

int FakeScreeningController::startScreeningRows(const ScreeningRecords &records, bool allRecordsMode,
                                                int cylinderNotation, int diopterPrecision, int axisPrecision,
                                                int keratometryIndex)
{
    ++m_runs;
    // Ids rise from 1 and survive reset(): after runs 1 and 2 and a reset, the next start returns
    // 3 while runs reads 1.
    ++m_lastRunId;
    m_lastRecords = records;
    m_lastAllRecordsMode = allRecordsMode;
    m_lastOptions = {cylinderNotation, diopterPrecision, axisPrecision, keratometryIndex};
    // Emitted after the fields are set, so a handler reads the new run whole.
    emit runsChanged();
    return m_lastRunId;
}

void FakeScreeningController::reset()
{
    m_runs = 0;
    m_lastRecords = ScreeningRecords();
    m_lastOptions.clear();
    emit runsChanged();
}
