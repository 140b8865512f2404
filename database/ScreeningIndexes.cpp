/*
 * Creates two indexes on the results table of an open database, one statement at a time.
 */
#include "ScreeningIndexes.h"

#include <QSqlQuery>

QStringList ScreeningIndexes::statements()
{
    return {
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_results_series_eye ON results(patient_id, eye, "
                       "device_serial_number, reset_index)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_results_study_id ON results(study_ID)"),
    };
}

bool ScreeningIndexes::ensure(QSqlDatabase &db)
{
    bool ok = true;
    for (const QString &sql : statements()) {
        QSqlQuery q(db);
        // exec() stands left of &&, so a failed statement does not keep the next one from running.
        ok = q.exec(sql) && ok;
    }
    return ok;
}
