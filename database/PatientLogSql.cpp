/*
 * Builds SQL text together with the values for its placeholders and runs nothing itself. Two of
 * the four statements go through withDateBounds, which sets a date test between the caller's head
 * and tail; the other two carry their own conditions.
 */
#include "PatientLogSql.h"

namespace {

// A null text binds as NULL, which no "? = ''" test accepts: the caller's "no bound" is "".
QString bound(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

BoundStatement withDateBounds(const QString &head, const QString &column, const QString &tail, const QString &dateFrom,
                              const QString &dateTo)
{
    const QString iso = PatientLogSql::isoDateOf(column);
    BoundStatement s;
    // Each date is bound twice, once for the '' test that switches the bound off and once for the
    // comparison. arg() applies to the middle piece alone, so head and tail are not searched for
    // %1.
    s.statement = head + QStringLiteral(" WHERE (? = '' OR %1 >= ?) AND (? = '' OR %1 <= ?) ").arg(iso) + tail;
    s.values = {bound(dateFrom), bound(dateFrom), bound(dateTo), bound(dateTo)};
    return s;
}

} // namespace

QString PatientLogSql::isoDateOf(const QString &column)
{
    // "05/03/2024 10:15" becomes "2024-03-05", so comparing the texts follows the calendar. The
    // column name becomes statement text, since a placeholder can stand for a value but not for a
    // column.
    return QStringLiteral("SUBSTR(%1,7,4)||'-'||SUBSTR(%1,4,2)||'-'||SUBSTR(%1,1,2)").arg(column);
}

BoundStatement PatientLogSql::patientsTab(const QString &dateFrom, const QString &dateTo)
{
    return withDateBounds(QStringLiteral("SELECT study_ID, patient_name, last_datetime FROM patients"),
                          QStringLiteral("last_datetime"), QStringLiteral("ORDER BY rowid DESC"), dateFrom, dateTo);
}

BoundStatement PatientLogSql::resultRows(const QString &snFilter)
{
    BoundStatement s;
    s.statement = QStringLiteral("SELECT id, patient_id, device_serial_number, reset_index, datetime, study_ID, "
                                 "custom_id FROM results WHERE (? = '' OR device_serial_number = ?) ORDER BY id");
    s.values = {bound(snFilter), bound(snFilter)};
    return s;
}

BoundStatement PatientLogSql::distinctSerialNumbers(const QString &dateFrom, const QString &dateTo)
{
    return withDateBounds(QStringLiteral("SELECT DISTINCT device_serial_number FROM results"),
                          QStringLiteral("datetime"), QStringLiteral("ORDER BY device_serial_number"), dateFrom,
                          dateTo);
}

BoundStatement PatientLogSql::studyRows(const QString &encStudyId)
{
    BoundStatement s;
    s.statement = QStringLiteral("SELECT patient_id, device_serial_number, reset_index, datetime FROM results "
                                 "WHERE study_ID = ? ORDER BY id");
    s.values = {encStudyId};
    return s;
}
