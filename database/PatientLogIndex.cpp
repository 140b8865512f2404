#include "PatientLogIndex.h"

#include "DbConnection.h"
#include "FieldCipher.h"
#include "PatientLogSql.h"
#include "ResultGroups.h"

#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The results tab's Device ID column: the device's patient number, at least four digits ("0042").
QString deviceIdText(int patientId)
{
    return QString::number(patientId).rightJustified(4, QLatin1Char('0'));
}

bool run(QSqlQuery &q, const BoundStatement &s)
{
    q.setForwardOnly(true);
    if (!q.prepare(s.statement))
        return false;
    for (const QVariant &v : s.values)
        q.addBindValue(v);
    return q.exec();
}

// A search without letters has no case: the plain comparison gives the same answer, much faster.
Qt::CaseSensitivity caseOf(const QString &search)
{
    for (const QChar c : search) {
        if (c.isLetter())
            return Qt::CaseInsensitive;
    }
    return Qt::CaseSensitive;
}

} // namespace

bool PatientLogIndex::read(const QString &basePath, bool patientsTab, QVector<PatientLogEntry> *out)
{
    out->clear();
    const QString name =
        QStringLiteral("patientDB_logIndex_%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), name, DbConnection::BulkPragmas);
    if (!conn.open())
        return false;
    const QString passphrase = FieldCipher::passphrase();
    QSqlQuery q(conn.db());
    if (patientsTab) {
        if (!run(q, PatientLogSql::patientsTab(QString(), QString())))
            return false;
        while (q.next()) {
            PatientLogEntry e;
            e.studyId = FieldCipher::decryptField(q.value(0).toString(), passphrase);
            e.patientName = FieldCipher::decryptField(q.value(1).toString(), passphrase);
            e.dateTime = q.value(2).toString();
            out->append(e);
        }
        return true;
    }
    if (!run(q, PatientLogSql::resultRows(QString())))
        return false;
    QList<ResultGroups::Row> rows;
    while (q.next()) {
        ResultGroups::Row r;
        r.id = q.value(0).toLongLong();
        r.patientId = q.value(1).toInt();
        r.serialNumber = q.value(2).toString();
        r.resetIndex = q.value(3).toInt();
        r.dateTime = q.value(4).toString();
        r.studyId = q.value(5).toString();
        r.customId = q.value(6).toString();
        rows << r;
    }
    q.finish();
    QList<ResultGroup> groups = ResultGroups::group(rows);
    rows.clear();
    ResultGroups::sortNewestFirst(groups);
    out->reserve(groups.size());
    // Enciphered study IDs repeat (both eyes, every series of a patient): each is deciphered once,
    // and every repeated text of the index shares one copy.
    QHash<QString, QString> plain;
    QHash<QString, QString> serials;
    const QString unnamed = QStringLiteral("-");
    for (const ResultGroup &g : groups) {
        PatientLogEntry e;
        auto it = plain.constFind(g.studyId);
        if (it == plain.cend())
            it = plain.insert(g.studyId, FieldCipher::decryptField(g.studyId, passphrase));
        e.studyId = it.value();
        e.patientName = unnamed;
        auto serial = serials.constFind(g.serialNumber);
        if (serial == serials.cend())
            serial = serials.insert(g.serialNumber, g.serialNumber);
        e.serialNumber = serial.value();
        e.customId = g.customId;
        e.dateTime = g.latestDateTime;
        e.patientId = g.patientId;
        e.resetIndex = g.resetIndex;
        out->append(e);
    }
    return true;
}

void PatientLogIndex::releaseFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool PatientLogIndex::matches(const PatientLogEntry &e, bool patientsTab, const Filter &f)
{
    if (!patientsTab && !f.serialNumber.isEmpty() && e.serialNumber != f.serialNumber)
        return false;
    if (!ResultGroups::withinBounds(e.dateTime, f.dateFrom, f.dateTo))
        return false;
    if (f.search.isEmpty())
        return true;
    return matchesSearch(e, patientsTab, f.search, caseOf(f.search));
}

bool PatientLogIndex::matchesSearch(const PatientLogEntry &e, bool patientsTab, const QString &search,
                                    Qt::CaseSensitivity cs)
{
    if (e.studyId.contains(search, cs) || e.dateTime.contains(search, cs))
        return true;
    if (patientsTab)
        return e.patientName.contains(search, cs);
    return e.serialNumber.contains(search, cs) || e.customId.contains(search, cs) ||
           deviceIdText(e.patientId).contains(search, cs);
}

QVector<int> PatientLogIndex::scan(const QVector<PatientLogEntry> &entries, bool patientsTab, const Filter &f, int from,
                                   int limit, const std::atomic<int> *cancel, int generation, int *end)
{
    QVector<int> out;
    int i = from;
    Filter bounds = f;
    bounds.search.clear();
    const Qt::CaseSensitivity cs = caseOf(f.search);
    const int n = entries.size();
    for (; i < n; ++i) {
        if (limit >= 0 && out.size() >= limit)
            break;
        if ((i & 1023) == 0 && cancel && cancel->load(std::memory_order_relaxed) != generation)
            break;
        const PatientLogEntry &e = entries[i];
        if (matches(e, patientsTab, bounds) && (f.search.isEmpty() || matchesSearch(e, patientsTab, f.search, cs)))
            out.append(i);
    }
    if (end)
        *end = i;
    return out;
}

void PatientLogIndex::buildText(Data *data, bool patientsTab)
{
    data->text.clear();
    data->starts.clear();
    data->starts.reserve(data->entries.size() + 1);
    const auto add = [data](const QString &field) {
        data->text += field.toLower().toUtf8();
        data->text += '\0';
    };
    for (const PatientLogEntry &e : std::as_const(data->entries)) {
        data->starts.append(data->text.size());
        add(e.studyId);
        add(e.dateTime);
        if (patientsTab) {
            add(e.patientName);
        } else {
            add(e.serialNumber);
            add(e.customId);
            add(deviceIdText(e.patientId));
        }
    }
    data->starts.append(data->text.size());
    // Grown by appends: the slack would stay for as long as the index.
    data->text.squeeze();
}

QVector<int> PatientLogIndex::scan(const Data &data, bool patientsTab, const Filter &f, int from, int limit,
                                   const std::atomic<int> *cancel, int generation, int *end)
{
    const int n = data.entries.size();
    if (f.search.isEmpty() || data.starts.size() != n + 1)
        return scan(data.entries, patientsTab, f, from, limit, cancel, generation, end);
    // Lower-cased as the fields were: a match in the text is a match in one field (no field
    // holds the zero byte, no search either).
    const QByteArray needle = f.search.toLower().toUtf8();
    Filter bounds = f;
    bounds.search.clear();
    const char *const begin = data.text.constData();
    const char *const stop = begin + data.text.size();
    QVector<int> out;
    int i = from;
    int checks = 0;
    while (i < n) {
        if (limit >= 0 && out.size() >= limit)
            break;
        if ((++checks & 255) == 0 && cancel && cancel->load(std::memory_order_relaxed) != generation)
            break;
        // glibc's memmem compares many bytes a step: a search that finds few rows reads the whole
        // text at memory speed.
        const char *from = begin + data.starts.at(i);
        const auto *found =
            static_cast<const char *>(memmem(from, size_t(stop - from), needle.constData(), size_t(needle.size())));
        const char *at = found ? found : stop;
        if (at == stop) {
            i = n;
            break;
        }
        // The entry whose fields hold the find.
        const int offset = int(at - begin);
        i = int(std::upper_bound(data.starts.cbegin() + i, data.starts.cend(), offset) - data.starts.cbegin()) - 1;
        if (matches(data.entries.at(i), patientsTab, bounds))
            out.append(i);
        ++i;
    }
    if (end)
        *end = i;
    return out;
}

QString PatientLogIndex::key(const PatientLogEntry &e, bool patientsTab)
{
    if (patientsTab)
        return e.studyId;
    return QStringLiteral("%1|%2|%3").arg(e.patientId).arg(e.serialNumber).arg(e.resetIndex);
}
