/*
 * Shows a filtered list of patients or series to a view, while a single worker thread reads and
 * scans the index. Three numberings meet here: a row of the view indexes m_matches, whose value
 * indexes the rows of m_entries. A query raises m_generation, scans, and passes its matches to
 * receive(), which replaces the rows first and appends the rest later; results of an older
 * generation are not shown. Ticks and outcomes are kept by key, so they survive a new query, while
 * the reports of a screening run are held by index as long as the rows still match the run.
 */
#include "patients/PatientLogModel.h"

#include "FreeHeap.h"
#include "ResultGroups.h"

#include <QMetaObject>
#include <QVariantMap>

#include <algorithm>

PatientLogModel::PatientLogModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // One reader at a time: a superseded query stops at its next check and a second reader would
    // only compete with it for the disk.
    m_pool.setMaxThreadCount(1);
    // Every start() of the timer begins the delay again, so a burst of keystrokes leads to one
    // query after the last of them.
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(150);
    connect(&m_searchTimer, &QTimer::timeout, this, &PatientLogModel::start);
}

PatientLogModel::~PatientLogModel()
{
    // The workers post to this object: none may outlive it.
    ++*m_generation;
    m_pool.waitForDone();
}

void PatientLogModel::setBasePath(const QString &basePath)
{
    if (basePath == m_basePath)
        return;
    m_basePath = basePath;
    // Only the kept indexes are dropped: the shown rows stay until the next query.
    invalidate();
}

void PatientLogModel::setSource(Source source)
{
    m_source = std::move(source);
    invalidate();
}

void PatientLogModel::setSearchDelay(int ms)
{
    if (ms == m_searchTimer.interval())
        return;
    m_searchTimer.setInterval(std::max(0, ms));
    emit searchDelayChanged();
}

int PatientLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

bool PatientLogModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_shown < m_matches.size();
}

void PatientLogModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        fetchAll();
}

// Turns a view row into an index into m_entries->rows, or -1 when the row is not shown. With
// m_matches {0, 3, 7}, row 1 gives 3. The other methods rely on this check before they touch
// m_entries.
int PatientLogModel::indexAt(int row) const
{
    if (!m_entries || row < 0 || row >= m_shown)
        return -1;
    return m_matches.at(row);
}

// While outcomes are pending, any filter but "all" hides every row.
bool PatientLogModel::hiddenByPassFilter(Outcome outcome) const
{
    if (m_passFilter == QLatin1String("all"))
        return false;
    // A row without an outcome is neither passed nor failed.
    if (m_outcomesPending || outcome == NoOutcome)
        return true;
    // Any value other than "all" and "pass" acts as the filter for failed rows.
    return m_passFilter == QLatin1String("pass") ? outcome != Passed : outcome == Passed;
}

PatientLogModel::Outcome PatientLogModel::outcomeAt(int row, int at) const
{
    // The run's byte wins over the table by key. If two series arrived above a run, m_runOffset is
    // 2 and row 5 reads byte 3; rows 0 and 1 give a negative index and use the table.
    if (m_runAligned) {
        const int i = row - m_runOffset;
        if (i >= 0 && i < m_runOutcomes.size() && m_runOutcomes.at(i) >= 0)
            return Outcome(m_runOutcomes.at(i));
    }
    // A key without an entry counts as Failed, not as NoOutcome. The empty check avoids building a
    // key for each cell painted.
    return m_outcomes.isEmpty() ? Failed : Outcome(m_outcomes.value(m_entries->key(at, m_entriesPatients), Failed));
}

// Moves the reports held by index into the table by key. This must happen before the run's rows
// are replaced, and before an outcome is set by key, because outcomeAt() would otherwise prefer
// the older byte.
void PatientLogModel::foldRunOutcomes()
{
    const int n = m_runEntries ? std::min<int>(m_runOutcomes.size(), m_runMatches.size()) : 0;
    for (int i = 0; i < n; ++i) {
        if (m_runOutcomes.at(i) >= 0)
            m_outcomes.insert(m_runEntries->key(m_runMatches.at(i), m_runPatients), Outcome(m_runOutcomes.at(i)));
    }
    // The bytes go back to "no report" but keep their number, so later reports of the same run
    // still find their place.
    m_runOutcomes.fill(char(-1));
}

void PatientLogModel::takeRun()
{
    // Must come first: it needs the entries and matches of the previous run to build the keys.
    foldRunOutcomes();
    m_runEntries = m_entries;
    m_runMatches = m_entries ? m_matches : QVector<int>();
    m_runPatients = m_entriesPatients;
    m_runOutcomes = QByteArray(m_runMatches.size(), char(-1));
    // From here run index i is view row i, until a new query replaces the rows or arrivals shift
    // them.
    m_runAligned = true;
    m_runOffset = 0;
}

QVariant PatientLogModel::data(const QModelIndex &index, int role) const
{
    const int at = indexAt(index.row());
    if (at < 0)
        return {};
    const PatientLogIndex::Data &d = *m_entries;
    const PatientLogIndex::Data::Row &r = d.rows.at(at);
    switch (role) {
    case PatientIdRole:
        return r.patientId;
    case StudyIdRole:
        return d.view(r.studyId).toString();
    case PatientNameRole:
        return d.view(r.patientName).toString();
    case DateRole:
        return ResultGroups::datePart(d.view(r.dateTime).toString());
    case SerialNumberRole:
        return d.view(r.serialNumber).toString();
    case ResetIndexRole:
        return r.resetIndex;
    case ConnectedRole:
        // A patient row stands for no single series, so it is never marked as connected.
        if (m_entriesPatients)
            return false;
        // Without the empty check, rows lacking a serial number would match when no device is
        // connected.
        return (!m_connectedSerialNumber.isEmpty() && d.view(r.serialNumber) == m_connectedSerialNumber) ||
               (!m_connectedArrivals.isEmpty() && m_connectedArrivals.contains(d.key(at, false)));
    case CheckedRole:
        // Testing for an empty set first saves making a key per row while nothing is ticked.
        return !m_checked.isEmpty() && m_checked.contains(d.key(at, m_entriesPatients));
    case ScreeningPassedRole:
        return outcomeAt(index.row(), at) == Passed;
    case ScreeningOutcomeRole:
        return outcomeAt(index.row(), at) != NoOutcome;
    case HiddenRole:
        return m_passFilter != QLatin1String("all") && hiddenByPassFilter(outcomeAt(index.row(), at));
    case KeyRole:
        return d.key(at, m_entriesPatients);
    default:
        return {};
    }
}

QHash<int, QByteArray> PatientLogModel::roleNames() const
{
    return {{PatientIdRole, "patientId"},
            {StudyIdRole, "studyID"},
            {PatientNameRole, "patientName"},
            {DateRole, "date"},
            {SerialNumberRole, "serialNumber"},
            {ResetIndexRole, "resetIndex"},
            {ConnectedRole, "isConnected"},
            {CheckedRole, "checked"},
            {ScreeningPassedRole, "screeningPassed"},
            {ScreeningOutcomeRole, "screeningHasOutcome"},
            {HiddenRole, "hidden"},
            {KeyRole, "key"}};
}

QVariantMap PatientLogModel::get(int row) const
{
    QVariantMap m;
    if (indexAt(row) < 0)
        return m;
    // Goes through data() for every role, so the map holds exactly what a delegate would see,
    // under the same names.
    const QModelIndex i = index(row);
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        m.insert(QString::fromLatin1(it.value()), data(i, it.key()));
    return m;
}

QString PatientLogModel::keyAt(int row) const
{
    const int at = indexAt(row);
    return at < 0 ? QString() : m_entries->key(at, m_entriesPatients);
}

void PatientLogModel::query(bool patientsTab, const QString &search, const QString &serialNumber,
                            const QString &dateFrom, const QString &dateTo, const QString &connectedSerialNumber)
{
    // A pending keystroke's search would otherwise run again right after this query, which already
    // takes the new search text.
    m_searchTimer.stop();
    m_patientsTab = patientsTab;
    m_filter.search = search;
    // The patients tab has no filter by serial number, so a value passed for it is dropped.
    m_filter.serialNumber = patientsTab ? QString() : serialNumber;
    m_filter.dateFrom = dateFrom;
    m_filter.dateTo = dateTo;
    m_connectedSerialNumber = connectedSerialNumber;
    start();
}

void PatientLogModel::setSearch(const QString &search)
{
    m_filter.search = search;
    // A keystroke while a query runs makes it useless at once.
    ++*m_generation;
    m_searchTimer.start();
    emit loadingChanged();
}

void PatientLogModel::invalidate()
{
    // A read already under way carries the old version, so receive() will not keep its index as
    // current.
    ++m_dbVersion;
    m_index[0].reset();
    m_index[1].reset();
}

void PatientLogModel::start()
{
    // Everything the worker needs is copied into locals here, as the members may change on this
    // thread while it runs.
    const int generation = ++*m_generation;
    const bool tab = m_patientsTab;
    const int dbVersion = m_dbVersion;
    // The tab serves as array index: false is the series list, true the patients. An index counts
    // only if it was read at the current version.
    Entries cached = m_indexVersion[tab] == dbVersion ? m_index[tab] : Entries();
    const PatientLogIndex::Filter filter = m_filter;
    const QString basePath = m_basePath;
    const std::shared_ptr<std::atomic<int>> current = m_generation;
    const bool wasLoading = loading();
    m_complete = false;
    m_firstRowsSent = false;
    if (!wasLoading)
        emit loadingChanged();
    emit queryStarted(tab, filter.search, filter.serialNumber, filter.dateFrom, filter.dateTo, m_connectedSerialNumber);

    // A small list in memory is scanned at once: a hop to the worker would only add a frame.
    if (cached && cached->size() <= kInlineScan) {
        receive(generation, dbVersion, tab, cached,
                PatientLogIndex::scan(*cached, tab, filter, 0, -1, nullptr, generation, nullptr), true);
        return;
    }
    // With a source set, the data is fetched and scanned on the calling thread, so the rows are in
    // place when this returns.
    if (m_source) {
        Entries entries = cached;
        if (!entries) {
            auto data = std::make_shared<PatientLogIndex::Data>(PatientLogIndex::Data::of(m_source(tab)));
            PatientLogIndex::buildText(data.get(), tab);
            entries = data;
        }
        receive(generation, dbVersion, tab, entries,
                PatientLogIndex::scan(*entries, tab, filter, 0, -1, nullptr, generation, nullptr), true);
        return;
    }

    setReading(!cached);
    m_pool.start([this, generation, tab, dbVersion, cached, filter, basePath, current]() {
        Entries entries = cached;
        if (!entries) {
            auto read = std::make_shared<PatientLogIndex::Data>();
            PatientLogIndex::read(basePath, tab, read.get());
            PatientLogIndex::buildText(read.get(), tab);
            // What the rows, groups and statements of a read took is many times the index.
            FreeHeap::release();
            entries = read;
        }
        // The receiver runs on the model's thread, since the call is queued to this object. The
        // lambda holds its own reference to the entries, so they live until it has run.
        const auto post = [&](const QVector<int> &matches, bool complete) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, dbVersion, tab, entries, matches, complete]() {
                    receive(generation, dbVersion, tab, entries, matches, complete);
                },
                Qt::QueuedConnection);
        };
        if (current->load() != generation)
            return;
        int end = 0;
        // Stops after the first page of matches, so that rows appear before a long list is scanned
        // to its end; end tells where to go on.
        QVector<int> matches = PatientLogIndex::scan(*entries, tab, filter, 0, kPage, current.get(), generation, &end);
        if (current->load() != generation)
            return;
        const bool done = end >= entries->size();
        post(matches, done);
        if (done)
            return;
        // The rest is added to the first page, so the second post carries the whole list and not
        // just the remainder.
        matches += PatientLogIndex::scan(*entries, tab, filter, end, -1, current.get(), generation, &end);
        if (current->load() != generation)
            return;
        post(matches, true);
    });
}

void PatientLogModel::receive(int generation, int dbVersion, bool patientsTab, const Entries &entries,
                              const QVector<int> &matches, bool complete)
{
    // Comes before the generation test on purpose: a superseded query may still have read a
    // current index, which the next query can then use without reading again.
    if (dbVersion == m_dbVersion && m_indexVersion[patientsTab] != dbVersion) {
        m_index[patientsTab] = entries;
        m_indexVersion[patientsTab] = dbVersion;
    }
    if (generation != m_generation->load())
        return;
    const int oldTotal = total();
    // The first result of a query resets the list; a second one may only add rows, which keeps the
    // view's scroll position.
    if (!m_firstRowsSent) {
        // The run's indexes were the rows being replaced.
        if (m_runAligned) {
            // Later reports of the run go to the table by key, because their indexes no longer
            // name view rows.
            foldRunOutcomes();
            m_runAligned = false;
        }
        beginResetModel();
        // Both sets describe the old entries; prependArrivals() fills m_keys again when it next
        // needs it.
        m_keys.clear();
        m_connectedArrivals.clear();
        m_entries = entries;
        m_entriesPatients = patientsTab;
        m_matches = matches;
        m_shown = m_matches.size();
        endResetModel();
        m_firstRowsSent = true;
        m_complete = complete;
        setReading(false);
        emit countChanged();
        emit firstRowsReady();
    } else {
        // The shown rows are the head of the new list: the rest joins them at once, so that the
        // list counts every match and its scroll bar measures all of them.
        if (entries == m_entries) {
            // Can be set before beginInsertRows, because rowCount() goes by m_shown and the rows
            // already shown keep their matches.
            m_matches = matches;
        } else {
            // Series arrived at the top meanwhile: they stand before the scanned rows.
            const int arrived = m_entries ? m_entries->size() - entries->size() : 0;
            QVector<int> shifted;
            shifted.reserve(arrived + matches.size());
            for (int i = 0; i < arrived; ++i)
                shifted.append(i);
            for (int at : matches)
                shifted.append(at + arrived);
            m_matches = shifted;
        }
        m_complete = complete;
        if (m_matches.size() > m_shown) {
            beginInsertRows(QModelIndex(), m_shown, m_matches.size() - 1);
            m_shown = m_matches.size();
            endInsertRows();
            emit countChanged();
        }
    }
    if (total() != oldTotal)
        emit totalChanged();
    if (complete) {
        emit loadingChanged();
        emit queryFinished();
    }
}

void PatientLogModel::setChecked(int row, bool checked)
{
    const QString key = keyAt(row);
    // A null key means there is no such row; an unchanged tick sends no signals.
    if (key.isNull() || m_checked.contains(key) == checked)
        return;
    if (checked)
        m_checked.insert(key);
    else
        m_checked.remove(key);
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {CheckedRole});
    emit checkedCountChanged();
}

void PatientLogModel::setReading(bool reading)
{
    if (reading == m_reading)
        return;
    m_reading = reading;
    emit readingChanged();
}

void PatientLogModel::setAnchorRow(int row)
{
    if (row == m_anchorRow)
        return;
    m_anchorRow = row;
    emit anchorRowChanged();
}

bool PatientLogModel::hiddenAt(int row) const
{
    if (m_passFilter == QLatin1String("all"))
        return false;
    const int at = indexAt(row);
    // A row that is not shown is reported as not hidden.
    return at >= 0 && hiddenByPassFilter(outcomeAt(row, at));
}

int PatientLogModel::visibleCount() const
{
    // The filter leaves hidden rows in the model, so with another filter they have to be counted
    // one by one.
    if (m_passFilter == QLatin1String("all"))
        return m_shown;
    int n = 0;
    for (int row = 0; row < m_shown; ++row)
        n += hiddenAt(row) ? 0 : 1;
    return n;
}

// Returns the new state of the tick, and makes the row the anchor; an invalid row gives false and
// leaves the anchor alone.
bool PatientLogModel::toggleChecked(int row)
{
    const QString key = keyAt(row);
    if (key.isNull())
        return false;
    const bool checked = !m_checked.contains(key);
    setChecked(row, checked);
    setAnchorRow(row);
    return checked;
}

// Ticks a span given in either order and returns how many ticks are new, or -1 if an end lies
// outside the list. For 7 to 3, with row 5 hidden and row 4 already ticked, rows 3, 6 and 7 are
// marked, the result is 3 and row 3 becomes the anchor.
int PatientLogModel::checkRange(int from, int to)
{
    const int start = std::min(from, to), end = std::max(from, to);
    if (start < 0 || end >= m_shown)
        return -1;
    int marked = 0;
    for (int row = start; row <= end; ++row) {
        if (hiddenAt(row))
            continue;
        const QString key = keyAt(row);
        if (m_checked.contains(key))
            continue;
        m_checked.insert(key);
        ++marked;
    }
    if (marked > 0) {
        // One signal covers the whole span, rather than one for each row.
        emit dataChanged(index(start), index(end), {CheckedRole});
        emit checkedCountChanged();
    }
    setAnchorRow(to);
    return marked;
}

int PatientLogModel::checkAllVisible()
{
    // Matches not yet shown must be ticked as well.
    fetchAll();
    int visible = 0;
    const int before = m_checked.size();
    for (int row = 0; row < m_shown; ++row) {
        if (hiddenAt(row))
            continue;
        ++visible;
        m_checked.insert(keyAt(row));
    }
    // The result counts visible rows, ticked before or not, so the signals go by the size of the
    // set. An empty list cannot change it, which keeps index(-1) out of the call below.
    if (m_checked.size() != before) {
        emit dataChanged(index(0), index(m_shown - 1), {CheckedRole});
        emit checkedCountChanged();
    }
    return visible;
}

int PatientLogModel::uncheckHidden()
{
    if (m_checked.isEmpty() || m_passFilter == QLatin1String("all"))
        return 0;
    int unmarked = 0;
    for (int row = 0; row < m_shown; ++row) {
        // The key is removed only for hidden rows; ticks whose rows are not in the current list
        // stay.
        if (hiddenAt(row) && m_checked.remove(keyAt(row))) {
            const QModelIndex i = index(row);
            emit dataChanged(i, i, {CheckedRole});
            ++unmarked;
        }
    }
    if (unmarked > 0)
        emit checkedCountChanged();
    return unmarked;
}

QVector<int> PatientLogModel::checkedRowNumbers() const
{
    QVector<int> out;
    if (m_checked.isEmpty() || !m_entries)
        return out;
    // A series' key is made only for a row whose numbers are those of a tick: the whole list is
    // walked for a tick near its end, and a key for each of 100,000 rows would hold the window.
    QSet<quint64> numbers;
    if (!m_entriesPatients) {
        for (const QString &key : m_checked) {
            const QStringList parts = key.split(QLatin1Char('|'));
            if (parts.size() >= 3) // a serial number may hold the bar too
                numbers.insert(quint64(quint32(parts.first().toInt())) << 32 | quint32(parts.last().toInt()));
        }
    }
    // Ends as soon as every tick has its row. Ticks outside the current list have none, and then
    // the walk goes to the end.
    for (int row = 0; row < m_shown && out.size() < m_checked.size(); ++row) {
        if (!m_entriesPatients) {
            const PatientLogIndex::Data::Row &r = m_entries->rows.at(m_matches.at(row));
            if (!numbers.contains(quint64(quint32(r.patientId)) << 32 | quint32(r.resetIndex)))
                continue;
        }
        // The numbers only pick candidates: series of two devices may share them, so the full key
        // decides.
        if (m_checked.contains(keyAt(row)))
            out << row;
    }
    return out;
}

QVariantList PatientLogModel::checkedIndexes() const
{
    QVariantList out;
    for (int row : checkedRowNumbers())
        out << row;
    return out;
}

void PatientLogModel::clearChecks()
{
    // The anchor is dropped even when nothing is ticked.
    setAnchorRow(-1);
    if (m_checked.isEmpty())
        return;
    m_checked.clear();
    if (m_shown > 0)
        emit dataChanged(index(0), index(m_shown - 1), {CheckedRole});
    emit checkedCountChanged();
}

QVariantList PatientLogModel::checkedRows() const
{
    QVariantList out;
    for (int row : checkedRowNumbers())
        out << get(row);
    return out;
}

void PatientLogModel::setScreeningOutcome(const QString &key, bool passed)
{
    // A report still held by index would otherwise hide the outcome set here.
    foldRunOutcomes();
    m_outcomes.insert(key, passed ? Passed : Failed);
    scheduleOutcomeRefresh(-1);
}

// Reports come in bursts: the shown rows are told once per burst, only those a report named
// when its row is known (-1: any row may have changed).
void PatientLogModel::scheduleOutcomeRefresh(int row)
{
    if (row < 0) {
        // A wider request swallows the single rows noted so far.
        m_changedFirst = 0;
        m_changedLast = m_shown - 1;
    } else if (row < m_shown) {
        // Reports for rows 4, 9 and 6 in one burst end in a single signal for rows 4 to 9.
        m_changedFirst = m_changedFirst < 0 ? row : std::min(m_changedFirst, row);
        m_changedLast = std::max(m_changedLast, row);
    }
    if (m_outcomeRefreshPending)
        return;
    m_outcomeRefreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            m_outcomeRefreshPending = false;
            const int first = m_changedFirst;
            // The list may have become shorter since the reports came in. An empty list gives last
            // = -1 and no signal.
            const int last = std::min(m_changedLast, m_shown - 1);
            m_changedFirst = m_changedLast = -1;
            if (first >= 0 && first <= last)
                emit dataChanged(index(first), index(last), {ScreeningPassedRole, ScreeningOutcomeRole, HiddenRole});
        },
        Qt::QueuedConnection);
}

// Starts a new run over all matches, including those the pass filter hides. A record is made only
// when asked for, and its index is the one the runner must report back, so this has to be called
// before the run's reports are taken.
ScreeningRecords PatientLogModel::screeningRows()
{
    takeRun();
    if (!m_runEntries)
        return ScreeningRecords();
    // The index is kept as it is (a newer read is another block), so the run's thread may read it.
    const Entries entries = m_runEntries;
    const QVector<int> matches = m_runMatches;
    return ScreeningRecords(matches.size(), [entries, matches](int i) {
        const PatientLogEntry e = entries->entry(matches.at(i));
        return QVariantMap{{QStringLiteral("patientId"), e.patientId},
                           {QStringLiteral("resetIndex"), e.resetIndex},
                           {QStringLiteral("serialNumber"), e.serialNumber},
                           {QStringLiteral("studyID"), e.studyId}};
    });
}

void PatientLogModel::watchScreeningRun(QObject *runner, int runId)
{
    // Reports of the previous runner are cut off first; a null runner leaves the model watching
    // none.
    disconnect(m_runConnection);
    m_runId = runId;
    // A report is one byte at its index: no table by key grows while the reports arrive.
    if (m_runOutcomes.size() != m_runMatches.size())
        m_runOutcomes = QByteArray(m_runMatches.size(), char(-1));
    if (runner)
        m_runConnection =
            connect(runner, SIGNAL(resultReady(int, bool, int)), this, SLOT(onScreeningResult(int, bool, int)));
    disconnect(m_noOutcomeConnection);
    // The signal is optional, and connecting to one that does not exist would only log a warning.
    if (runner && runner->metaObject()->indexOfSignal("noOutcome(int,int)") >= 0)
        m_noOutcomeConnection =
            connect(runner, SIGNAL(noOutcome(int, int)), this, SLOT(onScreeningNoOutcome(int, int)));
}

void PatientLogModel::onScreeningResult(int index, bool passed, int runId)
{
    takeRunOutcome(index, passed ? Passed : Failed, runId);
}

void PatientLogModel::onScreeningNoOutcome(int index, int runId)
{
    takeRunOutcome(index, NoOutcome, runId);
}

void PatientLogModel::takeRunOutcome(int index, Outcome outcome, int runId)
{
    // Reports still queued from an earlier run carry another id and are dropped, as their indexes
    // belong to other rows.
    if (runId != m_runId || !m_runEntries || index < 0 || index >= m_runMatches.size())
        return;
    if (m_runAligned && index < m_runOutcomes.size()) {
        // While the rows still match the run, the view row is known and only that row is
        // refreshed.
        m_runOutcomes[index] = char(outcome);
        scheduleOutcomeRefresh(index + m_runOffset);
        return;
    }
    // After a new query the row is unknown, so the key is built from the run's own entries and
    // every shown row is refreshed.
    m_outcomes.insert(m_runEntries->key(m_runMatches.at(index), m_runPatients), outcome);
    scheduleOutcomeRefresh(-1);
}

void PatientLogModel::setScreeningOutcomes(const QHash<QString, bool> &outcomes)
{
    foldRunOutcomes();
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
        m_outcomes.insert(it.key(), it.value() ? Passed : Failed);
    scheduleOutcomeRefresh(-1);
}

void PatientLogModel::clearScreeningOutcomes()
{
    m_outcomes.clear();
    // Without this, reports held by index would bring the cleared outcomes back.
    m_runOutcomes.fill(char(-1));
    scheduleOutcomeRefresh(-1);
}

void PatientLogModel::setPassFilter(const QString &passFilter)
{
    if (passFilter == m_passFilter)
        return;
    m_passFilter = passFilter;
    // No row is inserted or removed: delegates follow the hidden role.
    if (m_shown > 0)
        emit dataChanged(index(0), index(m_shown - 1), {HiddenRole});
}

void PatientLogModel::setOutcomesPending(bool pending)
{
    if (pending == m_outcomesPending)
        return;
    m_outcomesPending = pending;
    scheduleOutcomeRefresh(-1);
}

void PatientLogModel::fetchAll()
{
    if (m_shown >= m_matches.size())
        return;
    // The view must be told of the range before m_shown grows, as rowCount() reads it.
    beginInsertRows(QModelIndex(), m_shown, m_matches.size() - 1);
    m_shown = m_matches.size();
    endInsertRows();
    emit countChanged();
}

// Puts new series above the shown rows without a new query and returns how many were new. They are
// not tested against the search or date filter here. The patients tab takes none.
int PatientLogModel::prependArrivals(const QVariantList &records, bool connected)
{
    if (m_entriesPatients || records.isEmpty())
        return 0;
    const auto series = [](int patientId, int resetIndex) {
        return quint64(quint32(patientId)) << 32 | quint32(resetIndex);
    };
    // Built from all entries, not just the matches, so a series the filter left out is still known
    // and not added twice. Neighbouring rows with the same serial number reuse one set, which
    // saves a lookup and a string for each.
    if (m_keys.isEmpty() && m_entries) {
        QStringView serial;
        QSet<quint64> *ofSerial = nullptr;
        for (const PatientLogIndex::Data::Row &r : std::as_const(m_entries->rows)) {
            const QStringView sn = m_entries->view(r.serialNumber);
            if (!ofSerial || sn != serial) {
                ofSerial = &m_keys[sn.toString()];
                serial = sn;
            }
            ofSerial->insert(series(r.patientId, r.resetIndex));
        }
    }
    QVector<PatientLogEntry> arrived;
    for (const QVariant &v : records) {
        const QVariantMap r = v.toMap();
        PatientLogEntry e;
        e.patientId = r.value(QStringLiteral("patientId")).toInt();
        e.patientName = r.value(QStringLiteral("patientName")).toString();
        if (e.patientName.isEmpty())
            e.patientName = QStringLiteral("-");
        e.dateTime = r.value(QStringLiteral("date")).toString();
        e.resetIndex = r.value(QStringLiteral("resetIndex")).toInt();
        e.serialNumber = r.value(QStringLiteral("serialNumber")).toString();
        e.studyId = r.value(QStringLiteral("studyID")).toString();
        QSet<quint64> &ofSerial = m_keys[e.serialNumber];
        const quint64 id = series(e.patientId, e.resetIndex);
        // Also catches a series that occurs twice in the same batch.
        if (ofSerial.contains(id))
            continue;
        ofSerial.insert(id);
        if (connected)
            m_connectedArrivals.insert(PatientLogIndex::key(e, false));
        // The last record ends up on top: records A, B become rows B, A.
        arrived.prepend(e);
    }
    if (arrived.isEmpty())
        return 0;
    // The shown list with the arrivals before it, the rows before them keeping their spans of the
    // pool; the kept index is read again at the next query, so no text is built for a search.
    auto data = std::make_shared<PatientLogIndex::Data>();
    // A new block is built instead of changing m_entries, since a worker or a screening run may
    // still be reading the old one.
    if (m_entries)
        data->pool = m_entries->pool;
    QHash<QString, PatientLogIndex::Data::Span> distinct;
    data->rows.reserve(arrived.size() + (m_entries ? m_entries->size() : 0));
    for (const PatientLogEntry &e : std::as_const(arrived))
        data->append(e, &distinct);
    if (m_entries)
        data->rows += m_entries->rows;
    const int n = arrived.size();
    QVector<int> matches;
    matches.reserve(n + m_matches.size());
    for (int i = 0; i < n; ++i)
        matches.append(i);
    // Old matches move down by the arrivals: with n = 1, {2, 4} becomes {0, 3, 5}.
    for (int at : std::as_const(m_matches))
        matches.append(at + n);
    beginInsertRows(QModelIndex(), 0, n - 1);
    m_entries = data;
    m_matches = matches;
    m_shown += n;
    endInsertRows();
    // The run's rows moved down by the arrivals.
    m_runOffset += n;
    invalidate();
    emit countChanged();
    emit totalChanged();
    return n;
}
