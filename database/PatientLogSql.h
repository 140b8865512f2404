#pragma once

#include "ResultRowBuilder.h"

#include <QString>

// The statements of the patient log with their bound values (positional, in placeholder order).
// Date bounds are "yyyy-MM-dd" or "" for none; stored date-times are compared after reordering
// into that form.
class PatientLogSql
{
public:
    // SQL for "yyyy-MM-dd" of a stored "dd/MM/yyyy ..." column named by the code.
    static QString isoDateOf(const QString &column);

    // study_ID, patient_name, last_datetime of the patients within the bounds, newest first.
    static BoundStatement patientsTab(const QString &dateFrom, const QString &dateTo);
    // id, patient_id, device_serial_number, reset_index, datetime, study_ID, custom_id of every
    // result (of serial snFilter unless ""), in id order: the rows the result groups are made of.
    static BoundStatement resultRows(const QString &snFilter);
    // The distinct serial numbers of the results within the bounds, sorted.
    static BoundStatement distinctSerialNumbers(const QString &dateFrom, const QString &dateTo);
    // patient_id, device_serial_number, reset_index, datetime of the results of one stored
    // (enciphered) study ID, in id order.
    static BoundStatement studyRows(const QString &encStudyId);
};
