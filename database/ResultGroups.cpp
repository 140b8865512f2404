#include "ResultGroups.h"

#include "StoredDateTime.h"

#include <QHash>

#include <algorithm>

namespace {
// A series: patient id, serial number and reset index, compared field by field (no text to build).
struct SeriesKey
{
    int patientId;
    QString serialNumber;
    int resetIndex;
    bool operator==(const SeriesKey &o) const
    {
        return patientId == o.patientId && resetIndex == o.resetIndex && serialNumber == o.serialNumber;
    }
};

size_t qHash(const SeriesKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.patientId, k.serialNumber, k.resetIndex);
}
} // namespace

QList<ResultGroup> ResultGroups::group(const QList<Row> &rowsInIdOrder)
{
    QList<ResultGroup> groups;
    // The time of the row each group's study ID comes from.
    QList<QString> tiedAt;
    QHash<SeriesKey, qsizetype> index;
    index.reserve(rowsInIdOrder.size());
    for (const Row &r : rowsInIdOrder) {
        const SeriesKey key{r.patientId, r.serialNumber, r.resetIndex};
        auto it = index.find(key);
        if (it == index.end()) {
            ResultGroup g;
            g.patientId = r.patientId;
            g.serialNumber = r.serialNumber;
            g.resetIndex = r.resetIndex;
            g.latestDateTime = r.dateTime;
            g.studyId = r.studyId;
            g.customId = r.customId;
            g.maxId = r.id;
            g.firstDateTime = r.dateTime;
            index.insert(key, groups.size());
            groups << g;
            tiedAt << r.dateTime;
            continue;
        }
        ResultGroup &g = groups[*it];
        g.maxId = std::max(g.maxId, r.id);
        if (StoredDateTime::isLater(r.dateTime, g.latestDateTime)) {
            g.latestDateTime = r.dateTime;
            g.customId = r.customId;
        }
        // A result just copied is tied to the series' patient only after it is stored: until then
        // the series keeps the patient of its results that are.
        QString &tiedTime = tiedAt[*it];
        if (!r.studyId.isEmpty() && (g.studyId.isEmpty() || StoredDateTime::isLater(r.dateTime, tiedTime))) {
            g.studyId = r.studyId;
            tiedTime = r.dateTime;
        }
    }
    return groups;
}

void ResultGroups::sortNewestFirst(QList<ResultGroup> &groups)
{
    std::stable_sort(groups.begin(), groups.end(),
                     [](const ResultGroup &a, const ResultGroup &b) { return a.maxId > b.maxId; });
}

QString ResultGroups::datePart(const QString &dateTime)
{
    const qsizetype blank = dateTime.indexOf(QLatin1Char(' '));
    return blank < 0 ? dateTime : dateTime.left(blank);
}

QString ResultGroups::isoDate(const QString &dateTime)
{
    return dateTime.mid(6, 4) + QLatin1Char('-') + dateTime.mid(3, 2) + QLatin1Char('-') + dateTime.mid(0, 2);
}

bool ResultGroups::withinBounds(const QString &dateTime, const QString &dateFrom, const QString &dateTo)
{
    if (dateFrom.isEmpty() && dateTo.isEmpty())
        return true;
    const QString iso = isoDate(dateTime);
    if (!dateFrom.isEmpty() && iso < dateFrom)
        return false;
    if (!dateTo.isEmpty() && iso > dateTo)
        return false;
    return true;
}
