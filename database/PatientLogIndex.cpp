/*
 * Reads one tab of the patient log into memory, deciphered, and answers filters and searches from
 * there without going back to the database. read() fills the rows and their shared text pool,
 * buildText() can then add one lower-cased byte text, and scan() searches that text when it is
 * there and the rows otherwise. After rows are added or replaced buildText() has to run again,
 * since scan() only compares the number of starts with the number of rows. A scan can end early,
 * at a match limit or a changed generation, and be taken up again at the position it reports.
 */
#include "PatientLogIndex.h"

#include "DbConnection.h"
#include "FieldCipher.h"
#include "PatientLogQueries.h"
#include "PatientLogSql.h"
#include "ResultGroups.h"

#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cstring>

namespace {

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

// Empties the output first, so a failed read leaves no rows of an earlier one. The search text is
// not built here; until the caller runs buildText(), scan() compares field by field.
bool PatientLogIndex::read(const QString &basePath, bool patientsTab, Data *out)
{
    *out = Data();
    // The thread's ID in the name keeps two threads from asking for the same connection; a Qt SQL
    // connection belongs to the thread that created it.
    const QString name =
        QStringLiteral("patientDB_logIndex_%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    DbConnection conn(DbConnection::patientDatabaseFile(basePath), name, DbConnection::BulkPragmas);
    if (!conn.open())
        return false;
    const QString passphrase = FieldCipher::passphrase();
    QHash<QString, Data::Span> distinct;
    QSqlQuery q(conn.db());
    if (patientsTab) {
        if (!PatientLogQueries::run(q, PatientLogSql::patientsTab(QString(), QString())))
            return false;
        while (q.next()) {
            PatientLogEntry e;
            e.studyId = FieldCipher::decryptField(q.value(0).toString(), passphrase);
            e.patientName = FieldCipher::decryptField(q.value(1).toString(), passphrase);
            e.dateTime = q.value(2).toString();
            out->append(e, &distinct);
        }
        out->pool.squeeze();
        return true;
    }
    QList<ResultGroup> groups;
    if (!PatientLogQueries::readResultGroups(conn.db(), QString(), &groups))
        return false;
    out->rows.reserve(groups.size());
    // Enciphered study IDs repeat (both eyes, every series of a patient): each is deciphered once.
    QHash<QString, QString> plain;
    // Results are listed without a name. The rows share this one text, which append() puts into
    // the pool once.
    const QString unnamed = QStringLiteral("-");
    for (const ResultGroup &g : std::as_const(groups)) {
        PatientLogEntry e;
        auto it = plain.constFind(g.studyId);
        if (it == plain.cend())
            it = plain.insert(g.studyId, FieldCipher::decryptField(g.studyId, passphrase));
        e.studyId = it.value();
        e.patientName = unnamed;
        e.serialNumber = g.serialNumber;
        e.customId = g.customId;
        e.dateTime = g.latestDateTime;
        e.patientId = g.patientId;
        e.resetIndex = g.resetIndex;
        out->append(e, &distinct);
    }
    out->rows.squeeze();
    out->pool.squeeze();
    return true;
}

namespace {

// The stored "dd/MM/yyyy ..." date-time within the "yyyy-MM-dd" bounds, without a copy.
bool withinBounds(QStringView dateTime, const QString &dateFrom, const QString &dateTo)
{
    if (dateFrom.isEmpty() && dateTo.isEmpty())
        return true;
    // Too short to pick ten characters from, so the general routine decides.
    if (dateTime.size() < 10)
        return ResultGroups::withinBounds(dateTime.toString(), dateFrom, dateTo);
    // Puts the date into year, month, day order, where comparing text compares dates: "05/03/2024
    // 10:15" becomes "2024-03-05". Both bounds are inclusive.
    const QChar iso[10] = {dateTime[6], dateTime[7], dateTime[8],      dateTime[9], QLatin1Char('-'),
                           dateTime[3], dateTime[4], QLatin1Char('-'), dateTime[0], dateTime[1]};
    const QStringView date(iso, 10);
    if (!dateFrom.isEmpty() && date.compare(dateFrom) < 0)
        return false;
    if (!dateTo.isEmpty() && date.compare(dateTo) > 0)
        return false;
    return true;
}

bool matchesSearch(const PatientLogIndex::Data &d, int i, bool patientsTab, const QString &search,
                   Qt::CaseSensitivity cs)
{
    // The fields compared here must be the ones buildText() writes, or a search would find other
    // rows once the text is built.
    const PatientLogIndex::Data::Row &r = d.rows.at(i);
    if (d.view(r.studyId).contains(search, cs) || d.view(r.dateTime).contains(search, cs))
        return true;
    if (patientsTab)
        return d.view(r.patientName).contains(search, cs);
    return d.view(r.serialNumber).contains(search, cs) || d.view(r.customId).contains(search, cs) ||
           PatientLogQueries::deviceIdText(r.patientId).contains(search, cs);
}

// The bounds of the filter, its search aside.
bool withinFilter(const PatientLogIndex::Data &d, int i, bool patientsTab, const PatientLogIndex::Filter &f)
{
    const PatientLogIndex::Data::Row &r = d.rows.at(i);
    // Rows read for the patients tab carry no serial number, so this filter is for results only.
    // It wants the whole serial number, case included.
    if (!patientsTab && !f.serialNumber.isEmpty() && d.view(r.serialNumber) != f.serialNumber)
        return false;
    return withinBounds(d.view(r.dateTime), f.dateFrom, f.dateTo);
}

} // namespace

// Copies the texts out of the pool, so the entry stays usable after the index is gone.
PatientLogEntry PatientLogIndex::Data::entry(int i) const
{
    const Row &r = rows.at(i);
    PatientLogEntry e;
    e.studyId = view(r.studyId).toString();
    e.patientName = view(r.patientName).toString();
    e.serialNumber = view(r.serialNumber).toString();
    e.customId = view(r.customId).toString();
    e.dateTime = view(r.dateTime).toString();
    e.patientId = r.patientId;
    e.resetIndex = r.resetIndex;
    return e;
}

// Must spell a row's key as the static key() spells it for the entry, or a row could not be found
// again by its key; change the two together.
QString PatientLogIndex::Data::key(int i, bool patientsTab) const
{
    const Row &r = rows.at(i);
    if (patientsTab)
        return view(r.studyId).toString();
    return QStringLiteral("%1|%2|%3").arg(r.patientId).arg(view(r.serialNumber)).arg(r.resetIndex);
}

// Use one hash for all rows of a Data and for no other, since its spans are positions in this
// pool.
void PatientLogIndex::Data::append(const PatientLogEntry &e, QHash<QString, Span> *distinct)
{
    const auto shared = [this, distinct](const QString &text) {
        auto it = distinct->constFind(text);
        if (it == distinct->cend()) {
            // Taken before the text is added, so the pool's size is where it will start: with 10
            // characters in the pool, a text of 4 gets {10, 4}. Being offsets, spans stay right
            // when the pool is reallocated.
            it = distinct->insert(text, Span{int(pool.size()), int(text.size())});
            pool += text;
        }
        return it.value();
    };
    Row r;
    r.studyId = shared(e.studyId);
    r.patientName = shared(e.patientName);
    r.serialNumber = shared(e.serialNumber);
    r.customId = shared(e.customId);
    // Date-times seldom repeat: each takes its own place.
    r.dateTime = Span{int(pool.size()), int(e.dateTime.size())};
    pool += e.dateTime;
    r.patientId = e.patientId;
    r.resetIndex = e.resetIndex;
    rows.append(r);
}

PatientLogIndex::Data PatientLogIndex::Data::of(const QVector<PatientLogEntry> &entries)
{
    // Lays out entries already in memory as read() does, in the order given and likewise without
    // the search text.
    Data d;
    QHash<QString, Span> distinct;
    d.rows.reserve(entries.size());
    for (const PatientLogEntry &e : entries)
        d.append(e, &distinct);
    return d;
}

bool PatientLogIndex::matches(const Data &data, int i, bool patientsTab, const Filter &f)
{
    // The bounds come first, being cheaper than the search. The built text is not used, so this
    // works before buildText() too.
    if (!withinFilter(data, i, patientsTab, f))
        return false;
    return f.search.isEmpty() || matchesSearch(data, i, patientsTab, f.search, caseOf(f.search));
}

void PatientLogIndex::buildText(Data *data, bool patientsTab)
{
    data->text.clear();
    data->starts.clear();
    // One more than the rows: the last element is the end of the text. Two rows of 30 and 25 bytes
    // give {0, 30, 55}.
    data->starts.reserve(data->size() + 1);
    const auto add = [data](QStringView field) {
        data->text += field.toString().toLower().toUtf8();
        // The zero byte ends the field, so "bc" is not found where one field ends in "b" and the
        // next begins with "c".
        data->text += '\0';
    };
    for (const Data::Row &r : std::as_const(data->rows)) {
        data->starts.append(data->text.size());
        add(data->view(r.studyId));
        add(data->view(r.dateTime));
        if (patientsTab) {
            add(data->view(r.patientName));
        } else {
            add(data->view(r.serialNumber));
            add(data->view(r.customId));
            add(PatientLogQueries::deviceIdText(r.patientId));
        }
    }
    data->starts.append(data->text.size());
    // Grown by appends: the slack would stay for as long as the index.
    data->text.squeeze();
}

QVector<int> PatientLogIndex::scan(const Data &data, bool patientsTab, const Filter &f, int from, int limit,
                                   const std::atomic<int> *cancel, int generation, int *end)
{
    const int n = data.size();
    // With nothing to search for, or a text not built for this number of rows, each row is tested
    // by its fields.
    if (f.search.isEmpty() || data.starts.size() != n + 1) {
        QVector<int> out;
        const Qt::CaseSensitivity cs = caseOf(f.search);
        int i = from;
        for (; i < n; ++i) {
            if (limit >= 0 && out.size() >= limit)
                break;
            // Checked at every 1024th row to keep the loop fast. Relaxed order is enough, as the
            // counter only says whether to go on.
            if ((i & 1023) == 0 && cancel && cancel->load(std::memory_order_relaxed) != generation)
                break;
            if (withinFilter(data, i, patientsTab, f) &&
                (f.search.isEmpty() || matchesSearch(data, i, patientsTab, f.search, cs)))
                out.append(i);
        }
        // The first row not yet tested, so a later call can start there; equal to the row count
        // when the scan ran to the end.
        if (end)
            *end = i;
        return out;
    }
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
        // Counts finds and not rows, since each pass jumps straight to the next row holding the
        // search.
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
        // The first start past the find belongs to the following row, so the one before it is the
        // row wanted: with starts {0, 30, 55}, a find at 34 stops at index 2 and gives row 1.
        // Earlier rows are left out, as the search began at row i.
        i = int(std::upper_bound(data.starts.cbegin() + i, data.starts.cend(), offset) - data.starts.cbegin()) - 1;
        if (withinFilter(data, i, patientsTab, bounds))
            out.append(i);
        // On to the next row even if this one holds the search again, so it is listed once.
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
    // Patient 12 with serial number "A7" and reset index 0 gives "12|A7|0".
    return QStringLiteral("%1|%2|%3").arg(e.patientId).arg(e.serialNumber).arg(e.resetIndex);
}
