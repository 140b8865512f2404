#pragma once

#include "ResultGroups.h"
#include "ResultRowBuilder.h"

#include <QJsonArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlQuery;

// The patient log's two tabs, the add-result dialog's unassigned groups, the serial-number
// filter and the result groups of one study patient. Every text of the caller is bound or
// compared in memory; none becomes statement text.
class PatientLogQueries
{
public:
    static QJsonArray getFilteredRecords(const QString &basePath, bool patientsTab, const QString &filter,
                                         const QString &connectedSN, int connectedResetIdx, const QString &snFilter,
                                         const QString &dateFrom, const QString &dateTo);
    // The same rows as variant maps, the form QML receives (no JSON round trip).
    static QVariantList getFilteredRecordRows(const QString &basePath, bool patientsTab, const QString &filter,
                                              const QString &connectedSN, int connectedResetIdx,
                                              const QString &snFilter, const QString &dateFrom, const QString &dateTo);
    static QJsonArray getUnassignedFilteredRecords(const QString &basePath, const QString &filter);
    static QStringList getDistinctSerialNumbers(const QString &basePath, const QString &dateFrom,
                                                const QString &dateTo);
    // {patientId, serialNumber, resetIndex} per group of that study ID, oldest first; an empty
    // list for "" or "-" (a page without study ID lists nobody's results).
    static QVariantList getInfoRowsByStudyId(const QString &basePath, const QString &plainStudyId);

    // True when search (already lower-cased) is empty or one field, lower-cased, contains it.
    static bool matchesSearch(const QString &search, const QStringList &fields);

    // Prepares, binds and runs s on q, read once front to back.
    static bool run(QSqlQuery &q, const BoundStatement &s);
    // The results tab's groups (of one serial number unless snFilter is empty), newest first.
    static bool readResultGroups(QSqlDatabase db, const QString &snFilter, QList<ResultGroup> *groups);
    // The Device ID column's text: the device's patient number, at least four digits ("0042").
    static QString deviceIdText(int patientId);
};
