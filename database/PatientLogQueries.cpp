/*
 * Runs the patient log's queries and turns their rows into JSON objects or QML values. Result rows
 * are grouped into series by readResultGroups(); a series is checked against dates and search text
 * only afterwards, because its date is that of its latest result and its study ID is stored
 * enciphered. forEachFilteredRecord() does this work for both output forms and hands each record
 * to a callback. When the database does not open or a query fails, the public lists come back
 * empty, just as when nothing matches.
 */
#include "PatientLogQueries.h"

#include "DbConnection.h"
#include "FieldCipher.h"
#include "PatientLogSql.h"
#include "ResultGroups.h"
#include "StoredDateTime.h"
#include "TurnReadConnection.h"

#include <QJsonObject>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <QVariantMap>

#include <algorithm>

namespace {

// One row of either tab, before it becomes the caller's JSON or QML value.
struct LogRecord
{
    // The patients tab fills only the study ID, the name and the date; the other members go out
    // with these defaults.
    int patientId = 0;
    QString patientName;
    QString date;
    int resetIndex = 0;
    QString serialNumber;
    QString studyId;
    bool connected = false;
};

QJsonObject toJson(const LogRecord &r)
{
    QJsonObject o;
    o.insert(QStringLiteral("patientId"), r.patientId);
    o.insert(QStringLiteral("patientName"), r.patientName);
    o.insert(QStringLiteral("date"), r.date);
    o.insert(QStringLiteral("resetIndex"), r.resetIndex);
    o.insert(QStringLiteral("serialNumber"), r.serialNumber);
    o.insert(QStringLiteral("studyID"), r.studyId);
    o.insert(QStringLiteral("isConnected"), r.connected);
    return o;
}

QVariantMap toVariantMap(const LogRecord &r)
{
    // The keys in their map order, each appended at the end without a search.
    QVariantMap m;
    // QMap keeps its keys sorted, and the end is the right hint only while each key sorts after
    // the one before. A new key belongs at its sorted place in this list.
    m.insert(m.cend(), QStringLiteral("date"), r.date);
    m.insert(m.cend(), QStringLiteral("isConnected"), r.connected);
    m.insert(m.cend(), QStringLiteral("patientId"), r.patientId);
    m.insert(m.cend(), QStringLiteral("patientName"), r.patientName);
    m.insert(m.cend(), QStringLiteral("resetIndex"), r.resetIndex);
    m.insert(m.cend(), QStringLiteral("serialNumber"), r.serialNumber);
    m.insert(m.cend(), QStringLiteral("studyID"), r.studyId);
    return m;
}

} // namespace

// Binds by position, so the values must be in the order of the statement's placeholders. After
// true the query stands before its first row, and callers can only step forward with next().
bool PatientLogQueries::run(QSqlQuery &q, const BoundStatement &s)
{
    // Read once front to back: a scrollable query keeps a copy of every row it has passed.
    q.setForwardOnly(true);
    if (!q.prepare(s.statement))
        return false;
    for (const QVariant &v : s.values)
        q.addBindValue(v);
    return q.exec();
}

bool PatientLogQueries::readResultGroups(QSqlDatabase db, const QString &snFilter, QList<ResultGroup> *groups)
{
    // The output list is written only once the query has run, so after false it still holds what
    // the caller put in.
    QSqlQuery q(db);
    if (!PatientLogQueries::run(q, PatientLogSql::resultRows(snFilter)))
        return false;
    QList<ResultGroups::Row> rows;
    while (q.next()) {
        ResultGroups::Row r;
        // Read by position: the columns PatientLogSql::resultRows() selects must keep this order.
        r.id = q.value(0).toLongLong();
        r.patientId = q.value(1).toInt();
        r.serialNumber = q.value(2).toString();
        r.resetIndex = q.value(3).toInt();
        r.dateTime = q.value(4).toString();
        r.studyId = q.value(5).toString();
        r.customId = q.value(6).toString();
        rows << r;
    }
    *groups = ResultGroups::group(rows);
    ResultGroups::sortNewestFirst(*groups);
    return true;
}

QString PatientLogQueries::deviceIdText(int patientId)
{
    // At least four digits: 7 gives "0007", 12345 stays as it is.
    return QString::number(patientId).rightJustified(4, QLatin1Char('0'));
}

// Only the fields are lower-cased here, so the search must come in lower case already; "Ab" would
// match nothing. One field containing it is enough, and an empty search matches every row.
bool PatientLogQueries::matchesSearch(const QString &search, const QStringList &fields)
{
    if (search.isEmpty())
        return true;
    return std::any_of(fields.begin(), fields.end(), [&](const QString &f) { return f.toLower().contains(search); });
}

namespace {

// Both tabs' rows, filtered, in the order the page lists them.
template <typename Emit>
void forEachFilteredRecord(const QString &basePath, bool patientsTab, const QString &filter, const QString &connectedSN,
                           const QString &snFilter, const QString &dateFrom, const QString &dateTo, Emit emitRecord)
{
    // Named after the thread, so that calls on two threads do not ask for the same connection.
    const QString name =
        QStringLiteral("patientDB_filter_%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), name, DbConnection::BulkPragmas);
    if (!conn.open())
        return;
    const QString passphrase = FieldCipher::passphrase();
    const QString search = filter.toLower();

    // A patient has one stored date-time, so the date bounds go into the query. The search has to
    // wait until study ID and name are deciphered. The serial filter and the connected device play
    // no part on this tab.
    if (patientsTab) {
        QSqlQuery q(conn.db());
        if (!PatientLogQueries::run(q, PatientLogSql::patientsTab(dateFrom, dateTo)))
            return;
        while (q.next()) {
            LogRecord r;
            r.studyId = FieldCipher::decryptField(q.value(0).toString(), passphrase);
            r.patientName = FieldCipher::decryptField(q.value(1).toString(), passphrase);
            const QString last = q.value(2).toString();
            if (!PatientLogQueries::matchesSearch(search, {r.studyId, r.patientName, last}))
                continue;
            // The search above saw the whole date-time, so a time of day can match although only
            // the date is handed on.
            r.date = ResultGroups::datePart(last);
            emitRecord(r);
        }
        return;
    }

    QList<ResultGroup> groups;
    if (!PatientLogQueries::readResultGroups(conn.db(), snFilter, &groups))
        return;
    const QString unnamed = QStringLiteral("-");
    for (const ResultGroup &g : groups) {
        // The bounds apply to the latest result of a series, which is known only after grouping.
        // Testing them before deciphering spares that work for the series left out.
        if (!ResultGroups::withinBounds(g.latestDateTime, dateFrom, dateTo))
            continue;
        LogRecord r;
        r.studyId = FieldCipher::decryptField(g.studyId, passphrase);
        // No list to build for the usual empty search.
        if (!search.isEmpty() &&
            !PatientLogQueries::matchesSearch(search, {r.studyId, g.serialNumber, g.customId, g.latestDateTime,
                                                       PatientLogQueries::deviceIdText(g.patientId)}))
            continue;
        r.patientId = g.patientId;
        r.patientName = unnamed;
        r.date = ResultGroups::datePart(g.latestDateTime);
        r.resetIndex = g.resetIndex;
        r.serialNumber = g.serialNumber;
        // With no connected serial number nothing is marked; without the first test, series stored
        // with an empty one would be.
        r.connected = !connectedSN.isEmpty() && connectedSN == g.serialNumber;
        emitRecord(r);
    }
}

} // namespace

QJsonArray PatientLogQueries::getFilteredRecords(const QString &basePath, bool patientsTab, const QString &filter,
                                                 const QString &connectedSN, int connectedResetIdx,
                                                 const QString &snFilter, const QString &dateFrom,
                                                 const QString &dateTo)
{
    Q_UNUSED(connectedResetIdx) // every group of the connected device is highlighted
    QJsonArray out;
    forEachFilteredRecord(basePath, patientsTab, filter, connectedSN, snFilter, dateFrom, dateTo,
                          [&out](const LogRecord &r) { out.append(toJson(r)); });
    return out;
}

// Gives the same rows in the same order as getFilteredRecords(), as variant maps. Both go through
// forEachFilteredRecord(), so a filter rule changed there holds for both.
QVariantList PatientLogQueries::getFilteredRecordRows(const QString &basePath, bool patientsTab, const QString &filter,
                                                      const QString &connectedSN, int connectedResetIdx,
                                                      const QString &snFilter, const QString &dateFrom,
                                                      const QString &dateTo)
{
    Q_UNUSED(connectedResetIdx)
    QVariantList out;
    forEachFilteredRecord(basePath, patientsTab, filter, connectedSN, snFilter, dateFrom, dateTo,
                          [&out](const LogRecord &r) { out.append(toVariantMap(r)); });
    return out;
}

QJsonArray PatientLogQueries::getUnassignedFilteredRecords(const QString &basePath, const QString &filter)
{
    QJsonArray out;
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_unassigned_filter"));
    if (!conn.open())
        return out;
    QList<ResultGroup> groups;
    if (!PatientLogQueries::readResultGroups(conn.db(), QString(), &groups))
        return out;
    const QString passphrase = FieldCipher::passphrase();
    const QString search = filter.toLower();
    for (const ResultGroup &g : groups) {
        // Deciphered before the test, because what makes a series unassigned is a plain study ID
        // that is empty or "-".
        const QString studyId = FieldCipher::decryptField(g.studyId, passphrase);
        if (!studyId.isEmpty() && studyId != QLatin1String("-"))
            continue;
        const QString date = ResultGroups::datePart(g.latestDateTime);
        // Searches the date without its time, and not the custom ID, so it covers less than the
        // search in forEachFilteredRecord(). The patient number is padded as in deviceIdText(), 7
        // to "0007".
        if (!matchesSearch(search,
                           {g.serialNumber, QStringLiteral("%1").arg(g.patientId, 4, 10, QLatin1Char('0')), date}))
            continue;
        // The connected flag is left false, as this list is not given a connected device.
        LogRecord r;
        r.patientId = g.patientId;
        r.patientName = QStringLiteral("-");
        r.date = date;
        r.resetIndex = g.resetIndex;
        r.serialNumber = g.serialNumber;
        r.studyId = studyId;
        out.append(toJson(r));
    }
    return out;
}

QStringList PatientLogQueries::getDistinctSerialNumbers(const QString &basePath, const QString &dateFrom,
                                                        const QString &dateTo)
{
    QStringList out;
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_serialNumbers"));
    if (!conn.open())
        return out;
    QSqlQuery q(conn.db());
    if (!PatientLogQueries::run(q, PatientLogSql::distinctSerialNumbers(dateFrom, dateTo)))
        return out;
    // Handed on as read: nothing here sorts or drops repeats, so both are up to the statement.
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QVariantList PatientLogQueries::getInfoRowsByStudyId(const QString &basePath, const QString &plainStudyId)
{
    QVariantList out;
    // Neither value names a patient; getUnassignedFilteredRecords() takes both as having no study
    // ID.
    if (plainStudyId.isEmpty() || plainStudyId == QLatin1String("-"))
        return out;
    TurnReadConnection conn(DbConnection::patientDatabaseFile(basePath), QStringLiteral("patientDB_infoByStudyId"));
    if (!conn.open())
        return out;
    QSqlQuery q(conn.db());
    // The stored IDs are enciphered, so the plain one is enciphered too and looked up in that
    // form. This relies on encryptField() giving the same text for the same ID each time.
    if (!PatientLogQueries::run(
            q, PatientLogSql::studyRows(FieldCipher::encryptField(plainStudyId, FieldCipher::passphrase()))))
        return out;
    QList<ResultGroups::Row> rows;
    qint64 order = 0;
    while (q.next()) {
        ResultGroups::Row r;
        // Column 0 is the patient number here and no row ID is read, so the rows are numbered 1,
        // 2, 3 as they arrive, which gives group() the query's order to go by.
        r.id = ++order;
        r.patientId = q.value(0).toInt();
        r.serialNumber = q.value(1).toString();
        r.resetIndex = q.value(2).toInt();
        r.dateTime = q.value(3).toString();
        rows << r;
    }
    QList<ResultGroup> groups = ResultGroups::group(rows);
    // Oldest series first, by its first measurement. The stored text starts with the day, so as
    // plain text "01/02/2024" would come before "31/01/2024"; the chronological key avoids that.
    // The stable sort leaves series with equal keys in the order group() gave them.
    std::stable_sort(groups.begin(), groups.end(), [](const ResultGroup &a, const ResultGroup &b) {
        return StoredDateTime::chronologicalKey(a.firstDateTime) < StoredDateTime::chronologicalKey(b.firstDateTime);
    });
    for (const ResultGroup &g : groups) {
        // These three values identify a series, the same ones PatientLogIndex::key() joins for a
        // result row. The measurements themselves are not returned.
        QVariantMap key;
        key.insert(QStringLiteral("patientId"), g.patientId);
        key.insert(QStringLiteral("serialNumber"), g.serialNumber);
        key.insert(QStringLiteral("resetIndex"), g.resetIndex);
        out << key;
    }
    return out;
}
