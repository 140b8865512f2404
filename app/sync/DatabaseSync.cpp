/*
 * Copies a device's results into the local store. Phase 1 (Phase A) asks for batches of records
 * above a watermark until the device has no more; phases 2 and 3 then ask for the Abe and Ker
 * frames, and phase 0 means no phase runs. Answers are queued, handed to the store's worker one at
 * a time, and the worker's finished status drives the next step. A watchdog covers requests left
 * unanswered, and generation counters make timers of an ended run do nothing. Priority transfers
 * pause the copy, and a completion check compares both sides at its end.
 */
#include "sync/DatabaseSync.h"
#include "LogCategories.h"

#include "DiskFull.h"
#include "LogCategories.h"
#include "ProjectEnums.h"
#include "ResultRowBuilder.h"
#include "Timing.h"
#include "device/DeviceShadowRecord.h"
#include "sync/SyncRules.h"
#include "sync/SyncStore.h"

#include <QDebug>
#include <QMetaObject>

namespace {
constexpr int kPollMs = 50;
constexpr int kRefusedRetryMs = 100;
constexpr int kPhaseAWatchdogMs = 4000;
constexpr int kFrameWatchdogMs = 8000;
constexpr int kResetTimerMs = 20000;
constexpr int kSaveRetries = 3;
constexpr int kCompletionResets = 2;
// A store that failed (a full disk) is tried again this often while the device stays connected.
constexpr int kStorageRetryMs = 10000;
} // namespace

DatabaseSync::DatabaseSync(SyncStore *store, Link link, std::function<const DeviceShadowRecord &()> device,
                           bool verbose, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_link(std::move(link))
    , m_device(std::move(device))
    , m_verbose(verbose)
{
    m_pauseTimer.setSingleShot(true);
    m_pauseTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pauseTimer, &QTimer::timeout, this, [this] {
        // The callback is taken out of the member before it runs, so it may set a new one without
        // that being wiped when it returns.
        if (m_afterPause)
            std::exchange(m_afterPause, {})();
    });
    m_watchdogTimer.setSingleShot(true);
    connect(&m_watchdogTimer, &QTimer::timeout, this, [this] {
        m_watchdogArmed = false;
        if (m_watchdogExpiry)
            std::exchange(m_watchdogExpiry, {})();
    });
}

DatabaseSync::~DatabaseSync() = default;

bool DatabaseSync::modern() const
{
    return DeviceShadowRecord::supportsModernDbSync(record().softwareVersion);
}

bool DatabaseSync::send(const QJsonObject &request)
{
    // False means that the request did not leave, because there is no send function or the link
    // refused it; requestNextRecord then tries again.
    return m_link.sendRequest && m_link.sendRequest(request);
}

// Runs fn after ms unless the run has changed meanwhile. The timer itself is not cancelled:
// startSequentialSync and stopRun raise m_runGen, and a callback holding an older number returns
// without effect. Use this for any delayed step that belongs to one run.
void DatabaseSync::later(int ms, std::function<void()> fn)
{
    const quint64 gen = m_runGen;
    Timing::singleShot(ms, this, [this, gen, fn = std::move(fn)] {
        if (gen == m_runGen)
            fn();
    });
}

// Called when an answer arrives, before it is stored, so that the time the save takes counts
// towards the pause before the next request. likelyMs is the length the next step is expected to
// ask for; laterAfterAnswer uses the running timer if it asks for the same.
void DatabaseSync::startAnswerPause(int likelyMs)
{
    m_answerClock.start();
    m_afterPause = {};
    m_pauseLikely = likelyMs;
    Timing::start(&m_pauseTimer, likelyMs);
}

// Runs fn ms after the answer arrived, not ms from now. With a pause of 50 ms, a save that took 30
// ms leaves 20 ms to wait, and one that took 70 ms lets fn run before this call returns. Callers
// must therefore have their state in order before they call.
void DatabaseSync::laterAfterAnswer(int ms, std::function<void()> fn)
{
    const quint64 gen = m_runGen;
    auto run = [this, gen, fn = std::move(fn)] {
        if (gen == m_runGen)
            fn();
    };
    // The exchange uses up the prepared pause, so it serves one step. A different length, or no
    // prepared pause, goes to singleShotSince below, which measures from the same clock.
    if (ms == std::exchange(m_pauseLikely, -1) && m_answerClock.isValid()) {
        Timing::noteDelay(ms, this);
        // Against the pause's own length, not the timer's whole milliseconds (a scaled pause of
        // 0.5 ms runs as 1 ms): a store that outlasted the pause goes on at once.
        const double pauseNs = ms * Timing::scale() * 1e6;
        if (m_pauseTimer.isActive() && double(m_answerClock.nsecsElapsed()) < pauseNs) {
            m_afterPause = std::move(run);
        } else {
            // The pause is over: the next step runs now, as the last thing the save's handler
            // does, rather than as one more wake-up of the thread's event loop.
            m_pauseTimer.stop();
            run();
        }
        return;
    }
    Timing::singleShotSince(m_answerClock, ms, this, std::move(run));
}

// ---- status -----------------------------------------------------------------------------

void DatabaseSync::setDatabaseFailed()
{
    // Set before anything else: from here on requestDatabase, startSequentialSync and
    // startPhaseADelta refuse to start, and dbUpdate drops whatever is queued.
    m_databaseFailed = true;
    clearSyncState();
    endSynchronisation();
    m_queue.clear();
    m_isDbSynced = false;
    emit dbStatusChanged(ProjectEnums::DB_ERROR, QString());
}

void DatabaseSync::setDatabaseUsable()
{
    if (!m_databaseFailed)
        return;
    m_databaseFailed = false;
    m_databaseStatus = ProjectEnums::SYNCED;
    emit dbStatusChanged(m_databaseStatus, m_lastSync);
    if (!connected() || record().serialNumber.isEmpty() || !modern())
        return; // the next connection copies
    // The device's records waited for the database: copied now, as a new measurement would start it.
    m_dbIdIgnored = true;
    // m_dbIdIgnored, set just before, is what lets this call past the check in requestDatabase,
    // since no new connection was made.
    requestDatabase();
}

void DatabaseSync::showSyncing()
{
    m_databaseStatus = ProjectEnums::SYNCING;
    emit dbStatusChanged(m_databaseStatus, QString());
}

void DatabaseSync::markPhaseADone()
{
    m_databaseStatus = ProjectEnums::SYNCED;
    m_lastSync = Timing::now().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    emit dbStatusChanged(m_databaseStatus, m_lastSync);
}

void DatabaseSync::markDatabaseSynced(bool interrupted)
{
    // Only a finished copy advances lastSync (markPhaseADone); a link status says nothing of one.
    m_databaseStatus = ProjectEnums::SYNCED;
    if (interrupted)
        m_isDbSynced = false; // a copy cut short is not a finished synchronisation
    emit dbStatusChanged(m_databaseStatus, m_lastSync);
}

void DatabaseSync::notifyDatabaseUpdated()
{
    if (m_cleanup)
        return;
    if (m_verbose)
        qCDebug(lcSync) << "[DatabaseSync] databaseUpdated → Patient Log refresh";
    emit databaseUpdated();
}

// ---- triggers ---------------------------------------------------------------------------

void DatabaseSync::requestDatabase()
{
    // A copy starts when m_justDbConnected (a new link) or m_dbIdIgnored (a record or an erase not
    // yet fetched) is set; with neither, the call does nothing. Both are cleared on the way, so
    // one event starts one copy.
    if (m_databaseFailed)
        return;
    if (record().serialNumber.isEmpty()) {
        // Polls until the first state report; a lost link ends the polling (its return reports again).
        if (connected())
            Timing::singleShot(kPollMs, this, [this] { requestDatabase(); });
        return;
    }
    if (!modern()) {
        if (m_link.setJustUiConnected)
            m_link.setJustUiConnected(false);
        m_justDbConnected = false;
        qCDebug(lcSync) << "[SYNC] requestDatabase skipped — FW < 8.1.0 (firmware-update path only)";
        return;
    }
    if (syncRunning()) {
        if (m_verbose)
            qCDebug(lcSync) << "[SYNC] requestDatabase: a copy runs — it copies again at its end, phase=" << m_phase;
        // The running copy may already have passed the point where the new record would be found,
        // so the wish is kept in m_again and copyAgainIfAsked acts on it later.
        if (m_justDbConnected || m_dbIdIgnored)
            m_again = true;
        return;
    }
    if (!m_justDbConnected && !m_dbIdIgnored)
        return;
    if (m_link.setJustUiConnected)
        m_link.setJustUiConnected(false);
    m_justDbConnected = false;
    const LastIds ids = m_store->lastIds(record().serialNumber, record().resetIndex);
    if (!connected()) {
        if (m_verbose)
            qCDebug(lcSync) << "[DatabaseSync] Cannot send shadow. Bluetooth is not connected";
        return;
    }
    // The connection was checked before this, so an ask made without a link leaves m_dbIdIgnored
    // set and still stands for the next call.
    startSequentialSync(ids.lastResultId);
    m_dbIdIgnored = false;
}

void DatabaseSync::startSequentialSync(qint64 fromRecordId)
{
    if (m_databaseFailed) {
        qCWarning(lcSync) << "[SYNC] not started: the patient database is not usable";
        return;
    }
    // Raised before any new state is set, so that delayed steps of the previous run cannot act on
    // this one. holdOpen(true) is paired with holdOpen(false) in stopRun, or in runCompletionCheck
    // once the copy's last reads are done.
    ++m_runGen;
    m_store->holdOpen(true);
    m_databaseStatus = ProjectEnums::SYNCING;
    emit dbStatusChanged(m_databaseStatus, m_lastSync);
    m_isDbSynced = false;
    // Payloads still queued from an earlier run are stored (the store skips known records) but
    // no longer drive this run.
    for (QueuedPacket &p : m_queue)
        p.drives = false;
    m_inProgress = true;
    m_hasMore = true;
    m_inFlight = false;
    m_watermark = fromRecordId;
    // Record ids count within one serial number and reset index. The pair is kept with the
    // watermark so that a restart can tell whether the watermark still applies to the connected
    // device.
    m_watermarkSerial = record().serialNumber;
    m_watermarkResetIndex = record().resetIndex;
    m_phase = 1;
    m_batch.clear();
    m_batchIdx = 0;
    m_batchAComplete = false;
    m_pendingSaves = 0;
    m_retry = 0;
    m_pauseForDelta = false;
    m_deltaQueuedDuringPhaseA = false;
    requestNextRecord();
    // Set after the call even if the request was refused or there was no link. The watchdog armed
    // next then covers the wait in each of these cases.
    m_inFlight = true;
    armDatabaseWatchdog(kPhaseAWatchdogMs);
}

void DatabaseSync::requestNextRecord()
{
    if (!m_inProgress)
        return;
    if (!connected()) {
        if (m_verbose)
            qCDebug(lcSync) << "[SYNC] requestNextRecord: BT not connected — holding sync for reconnect";
        return;
    }
    if (send(SyncRules::recordsRequest(m_watermark))) {
        // This request's answer holds whatever the device stored before it left.
        m_again = false;
        // m_owed counts answers that may still arrive, including those of repeated requests;
        // m_awaiting says that the newest request has not had its answer. recordsArrived needs
        // both to tell the driving answer from a late one.
        ++m_owed[Records];
        m_awaiting[Records] = true;
        return;
    }
    if (m_verbose)
        qCDebug(lcSync) << "[DatabaseSync] requestNextRecord: socket busy, retrying in 100ms";
    // Bound to the run, so the retry ends when the run is stopped or replaced.
    later(kRefusedRetryMs, [this] { requestNextRecord(); });
}

// Fetches what was measured during Phase A, within the same run: generation, watermark and batch
// stay as they are, and just the Phase A flags are set again. The request then asks for records
// above the watermark reached so far.
void DatabaseSync::startPhaseADelta()
{
    if (m_databaseFailed)
        return;
    m_inProgress = true;
    m_hasMore = true;
    m_inFlight = false;
    m_phase = 1;
    m_batchAComplete = false;
    m_pendingSaves = 0;
    m_dbIdIgnored = false; // this run fetches it
    requestNextRecord();
    m_inFlight = true;
    armDatabaseWatchdog(kPhaseAWatchdogMs);
}

void DatabaseSync::recomputePhaseAWatermark()
{
    if (record().serialNumber.isEmpty())
        return;
    // The watermark is raised here and not lowered. If records 121 to 123 were refused, the store
    // ends at 120 while the watermark is 123; taking 120 would ask the device for the refused ones
    // again.
    const LastIds ids = m_store->lastIds(record().serialNumber, record().resetIndex);
    if (ids.lastResultId > m_watermark)
        m_watermark = ids.lastResultId;
}

void DatabaseSync::restartPhaseAAfterInterruption(const QByteArray &reason)
{
    if (!connected())
        return;
    if (isPriorityTransferActive()) {
        if (m_verbose)
            qCDebug(lcSync) << "[SYNC] restart Phase A deferred — UI transfer still active";
        return;
    }
    if (record().serialNumber.isEmpty()) {
        // The serial number comes with the device's state report. Until then there is no key to
        // look up the stored ids, so this tries again every 50 ms for as long as the link and the
        // run stay the same.
        later(kPollMs, [this, reason] { restartPhaseAAfterInterruption(reason); });
        return;
    }
    if (m_verbose)
        qCDebug(lcSync) << "[SYNC] restart Phase A:" << reason;
    if (modern()) {
        const LastIds ids = m_store->lastIds(record().serialNumber, record().resetIndex);
        const bool sameSeries =
            m_watermarkSerial == record().serialNumber && m_watermarkResetIndex == record().resetIndex;
        // Within the same series the higher of the two counts: watermark 40 and last stored id 37
        // start from 40. For another device or reset index the old watermark means nothing and
        // counts as 0, so the stored id alone decides.
        const qint64 from = std::max(sameSeries ? m_watermark : qint64(0), ids.lastResultId);
        m_inFlight = false;
        m_inProgress = false;
        m_phase = 0;
        m_batchAComplete = false;
        startSequentialSync(from);
    } else {
        m_justDbConnected = true;
        requestDatabase();
    }
}

void DatabaseSync::dbConnected()
{
    m_store->forgetCompleteResults(); // a new connection reads the database afresh
    m_justDbConnected = true;
    // A request sent on the old link gets no answer on this one. Left set, m_inFlight would make
    // phaseAStep wait for it.
    m_inFlight = false;
    m_retry = 0;
    forgetOwedAnswers(); // nothing asked on the old link answers on this one
    if (m_link.resetDbBlockSize)
        m_link.resetDbBlockSize();
    if (!modern()) {
        if (m_databaseStatus != ProjectEnums::SYNCED && !syncRunning())
            replaceWatchdogWithResetTimer();
        requestDatabase();
        return;
    }
    if (isPriorityTransferActive()) {
        if (m_verbose)
            qCDebug(lcSync) << "[SYNC] dbConnected during UI transfer — Phase A when it ends";
        return;
    }
    // If another run starts within these 50 ms, the generation check in later drops this restart,
    // so two copies do not start one after the other.
    later(kPollMs, [this] { restartPhaseAAfterInterruption("dbConnected"); });
}

void DatabaseSync::handleResetDatabaseConnection()
{
    m_inFlight = false;
    forgetOwedAnswers();
    if (isPriorityTransferActive())
        return;
    if (m_link.setJustUiConnected)
        m_link.setJustUiConnected(true);
    m_dbIdIgnored = false;
}

// Notes that the device has a record not yet copied, and returns true when it paused a frame phase
// for it. With no phase running it just sets the flags, and a following requestDatabase can start
// the copy.
bool DatabaseSync::newResultRule()
{
    m_dbIdIgnored = true;
    m_again = true;
    if (m_phase == 1) {
        // Phase A goes on undisturbed. At its end phaseAStep first runs a delta for the new record
        // and, when that ends too, resumes the frames from index 0 of phase 2.
        m_pauseForDelta = true;
        m_deltaQueuedDuringPhaseA = true;
        m_resumeIdx = 0;
        m_resumePhase = 2;
        if (m_verbose)
            qCDebug(lcSync) << "[SYNC] new shadow record during Phase A — will pull delta before frames";
        return false;
    }
    if (m_phase == 2 || m_phase == 3) {
        pauseFrameSyncForNewRecord();
        return true;
    }
    return false;
}

void DatabaseSync::forgetDeletedRecords(bool all)
{
    // Lowered to what is still stored, never raised: records received but refused stay passed
    // unless their device's records were all erased.
    if (all)
        m_watermark = 0;
    else if (!m_watermarkSerial.isEmpty())
        m_watermark = std::min(m_watermark, m_store->lastIds(m_watermarkSerial, m_watermarkResetIndex).lastResultId);
    // Row ids of the results table may be given again to the records copied anew.
    m_store->forgetCompleteResults();
    // Records just deleted make the device look ahead again. Resets spent earlier must not use up
    // the attempts for the copy that follows.
    m_completionResets = 0;
    m_completionResetOutstanding = false;
    m_isDbSynced = false;
    if (all && !m_lastSync.isEmpty()) {
        // Nothing is stored any more: no copy to date it until the next one ends.
        m_lastSync.clear();
        // While a copy runs, its own end sends the status, so the cleared date is not announced in
        // between.
        if (!syncRunning())
            emit dbStatusChanged(databaseStatus(), m_lastSync);
    }
}

void DatabaseSync::copyAgainAfterErase()
{
    forgetDeletedRecords(true);
    if (m_databaseFailed || !connected() || record().serialNumber.isEmpty() || !modern())
        return; // nothing to copy now; the next connection copies from the first record
    // Must come before requestDatabase, which would otherwise see a running copy and merely note
    // the wish in m_again, leaving the old watermark in use.
    if (syncRunning())
        clearSyncState(); // its watermark lies past the records just erased
    m_dbIdIgnored = true;
    requestDatabase();
}

void DatabaseSync::uiConnected()
{
    m_completionResets = 0;
    m_completionResetOutstanding = false;
    // A new connection's copy counts afresh; what an earlier one left is found in its first batch.
    m_run.clear();
    m_runFrames = m_runGap = m_runLacking = 0;
    publishProgress();
}

// Ends the run but leaves the status, the watermark, the queue and the owed answers alone; callers
// set the status that fits. Payloads already queued can still be stored.
void DatabaseSync::stopRun()
{
    // Timers armed by the run check the generation and find it moved on.
    ++m_runGen;
    m_store->holdOpen(false);
    m_pauseTimer.stop();
    m_afterPause = {};
    m_pauseLikely = -1;
    stopDatabaseWatchdog();
    m_inProgress = false;
    m_hasMore = false;
    m_inFlight = false;
    m_phase = 0;
    m_batchAComplete = false;
    m_deltaQueuedDuringPhaseA = false;
    m_pauseForDelta = false;
    m_pendingSaves = 0;
}

// Goes further than stopRun: it also forgets a pause for a transfer, the resume scheduled after it
// and the owed answers. The queue is kept, because its records have been received and can be
// stored, but they no longer drive a run.
void DatabaseSync::clearSyncState()
{
    stopRun();
    m_retry = 0;
    m_syncPausedForTransfer = false;
    m_syncResumeScheduled = false;
    ++m_resumeGen;
    forgetOwedAnswers();
    for (QueuedPacket &p : m_queue)
        p.drives = false;
    publishProgress();
}

// ---- answers ----------------------------------------------------------------------------

void DatabaseSync::forgetOwedAnswers()
{
    // An answer that still arrives after this finds nothing owed, so recordsArrived stores its
    // records without letting it advance the current run.
    for (int k = 0; k < 3; ++k) {
        m_owed[k] = 0;
        m_awaiting[k] = false;
    }
    if (m_afterSettle) {
        // Disarms the timeout of whenSettled, which compares this number before it acts.
        ++m_settleGen;
        std::function<void()> fn = std::exchange(m_afterSettle, {});
        Q_UNUSED(fn) // the request it would have sent is re-sent by the restart
    }
}

// Runs fn once no answer of this kind is owed: at once if there is none, otherwise from answerCame
// or when the time is up. Without the wait, a late answer to a repeated request could be taken for
// the answer to the next one. There is a single slot, so a second call replaces a waiting fn.
void DatabaseSync::whenSettled(Kind kind, std::function<void()> fn)
{
    if (m_owed[kind] <= 0) {
        fn();
        return;
    }
    if (m_verbose)
        qCDebug(lcSync) << "[SYNC] waiting for" << m_owed[kind] << "owed answers before the next request";
    m_afterSettle = std::move(fn);
    m_settleKind = kind;
    const quint64 gen = ++m_settleGen;
    Timing::singleShot(kind == Records ? kPhaseAWatchdogMs : kFrameWatchdogMs, this, [this, gen, kind] {
        if (gen != m_settleGen || !m_afterSettle)
            return;
        // After 4 s for records or 8 s for frames the missing answers are given up. The count must
        // go to 0, or the next request would wait for them again.
        m_owed[kind] = 0; // the rest is lost
        std::exchange(m_afterSettle, {})();
    });
}

void DatabaseSync::answerCame(Kind kind)
{
    if (m_owed[kind] > 0 || !m_afterSettle || m_settleKind != kind)
        return;
    // Raised before the waiting step runs, so that the timeout armed for it finds an older number
    // and does not act as well.
    ++m_settleGen;
    std::exchange(m_afterSettle, {})();
}

// Splits off the records ResultRowBuilder refuses and remembers them by serial number, reset index
// and id, so that a record sent again is neither logged nor counted twice. When nothing is
// refused, the array passed in is returned unchanged.
QJsonArray DatabaseSync::takeStorable(const QJsonArray &records)
{
    const DeviceShadowRecord &rec = record();
    if (!rec.serialNumber.isEmpty())
        m_copySerial = rec.serialNumber;
    // Built only once a record is refused: an answer of good records travels on as it came.
    QJsonArray storable;
    qsizetype good = 0;
    bool refusedOne = false;
    bool counted = false;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QJsonValue value = records.at(i);
        const QJsonObject r = value.toObject();
        const QString why =
            value.isObject() ? ResultRowBuilder::refusalOf(r) : QStringLiteral("the record is not an object");
        if (why.isEmpty()) {
            if (refusedOne)
                storable.append(value);
            else
                ++good;
            continue;
        }
        if (!refusedOne) {
            refusedOne = true;
            // The good records before the first refusal were only counted, and are copied now. For
            // good, good, bad, good the count is 2 here: entries 0 and 1 are copied, and entry 3
            // is appended when the loop reaches it.
            for (qsizetype k = 0; k < good; ++k)
                storable.append(records.at(k));
        }
        const QString id = r.value(QLatin1String("id")).toVariant().toString();
        const QString key = QStringLiteral("%1|%2|%3").arg(rec.serialNumber).arg(rec.resetIndex).arg(id);
        if (m_refused.contains(key))
            continue; // said when it came first
        const QJsonValue patient = r.value(QLatin1String("patient_id"));
        // The patient id is kept for refusedOfPatient; -1 stands for a record that has no number
        // there.
        m_refused.insert(key, patient.isDouble() ? patient.toInt(-1) : -1);
        m_refusedResults.insert(key, SyncRules::refusedResultOf(r));
        counted = true;
        qCWarning(lcSync).noquote() << "Device record" << (id.isEmpty() ? QStringLiteral("without id") : id.left(32))
                                    << "of" << rec.serialNumber << "refused, not copied:" << why;
    }
    if (counted)
        publishProgress();
    return refusedOne ? storable : records;
}

int DatabaseSync::recordsRefused() const
{
    // Counts over all reset indexes of the device last copied from. The bar at the end of the
    // prefix keeps serial "12" from matching keys of "123".
    const QString prefix = m_copySerial + QLatin1Char('|');
    int count = 0;
    for (auto it = m_refused.cbegin(); it != m_refused.cend(); ++it)
        count += it.key().startsWith(prefix);
    return count;
}

QVariantList DatabaseSync::refusedResults(const QString &serialNumber, int resetIndex) const
{
    const QString prefix = QStringLiteral("%1|%2|").arg(serialNumber).arg(resetIndex);
    QVariantList out;
    for (auto it = m_refusedResults.cbegin(); it != m_refusedResults.cend(); ++it)
        if (it.key().startsWith(prefix))
            out << it.value();
    return out;
}

int DatabaseSync::refusedOfPatient(const QString &serialNumber, int resetIndex, int patientId) const
{
    // Serial number, reset index and patient must all match, since runCompletionCheck adds this
    // number to a stored count taken for the same three.
    const QString prefix = QStringLiteral("%1|%2|").arg(serialNumber).arg(resetIndex);
    int count = 0;
    for (auto it = m_refused.cbegin(); it != m_refused.cend(); ++it)
        count += it.key().startsWith(prefix) && it.value() == patientId;
    return count;
}

// Sorts an answer into one of two paths. If it answers the current Phase A request, it drives the
// run: it stops the watchdog, is queued as driving, and its save leads to the next request.
// Otherwise its records are stored and nothing else in the run changes.
void DatabaseSync::recordsArrived(const QJsonObject &answer)
{
    const QJsonArray records = answer.value(QLatin1String("database")).toArray();
    // The watermark passes refused records too: the device is not asked for them again.
    QJsonObject payload = answer;
    const QJsonArray storable = records.isEmpty() ? records : takeStorable(records);
    if (storable.size() != records.size())
        payload.insert(QStringLiteral("database"), storable);
    bool drives = false;
    if (m_owed[Records] > 0) {
        --m_owed[Records];
        // If a request was repeated, two answers are owed. The first to come drives and clears
        // m_awaiting; the second finds it cleared and is just stored, so the run does not send two
        // requests side by side.
        drives = m_awaiting[Records] && m_inProgress && m_phase == 1;
        if (drives)
            m_awaiting[Records] = false;
    }
    if (!drives) {
        // A late, duplicated or unasked answer: stored, but it drives nothing.
        if (!records.isEmpty()) {
            // The top id is taken from all records of the answer, not from the storable ones,
            // which is how the watermark gets past refused records.
            m_queue.append({payload, SyncRules::maxRecordId(records, 0), false, 0});
            Timing::singleShot(kPollMs, this, [this] { dbUpdate(); });
        } else if (!syncRunning()) {
            m_databaseStatus = ProjectEnums::SYNCED;
            emit dbStatusChanged(m_databaseStatus, m_lastSync);
        }
        answerCame(Records);
        return;
    }

    // Started before the save, so that the 50 ms to the next request run while the worker stores
    // this batch.
    startAnswerPause(kPollMs);
    m_inFlight = false;
    m_retry = 0;
    const QJsonValue more = payload.value(QLatin1String("hasMore"));
    // An answer without a boolean hasMore counts as having more. The next request then brings an
    // empty answer, and that ends Phase A.
    m_hasMore = more.isBool() ? more.toBool() : true;
    if (records.isEmpty()) {
        if (m_verbose)
            qCDebug(lcSync) << "[DatabaseSync] DATABASE Phase A: empty response → ending Phase A";
        m_batchAComplete = true;
        m_inFlight = false;
        stopDatabaseWatchdog();
        // Queued so that the step, which may start the next phase, runs from the event loop and
        // not inside the handler of the arriving answer.
        QMetaObject::invokeMethod(
            this, [this] { phaseAStep(); }, Qt::QueuedConnection);
        return;
    }
    stopDatabaseWatchdog();
    if (!m_hasMore) {
        m_inFlight = false;
        m_batchAComplete = true;
    }
    // Raised before the hand-over; recordsSaved lowers it again. Phase A cannot end while it is
    // above 0, even if the device has said that it has no more records.
    ++m_pendingSaves;
    m_queue.append({payload, SyncRules::maxRecordId(records, 0), true, 0});
    // Sent out before the store has the records, so listeners get the rows without waiting for the
    // save.
    const QVariantList rows = SyncRules::patientLogRecords(storable, record().serialNumber, record().resetIndex);
    if (!rows.isEmpty())
        emit patientLogRecordsArrived(rows);
    dbUpdate();
}

void DatabaseSync::dbUpdate()
{
    if (m_databaseFailed)
        m_queue.clear(); // never stored into a file left at an older schema
    if (m_queue.isEmpty() || m_cleanup)
        return;
    if (!m_store->workerReady()) {
        if (m_verbose)
            qCWarning(lcSync) << "[DatabaseSync::dbUpdate] Persistent worker not initialized!";
        return;
    }
    if (m_saving || m_store->workerBusy()) {
        if (m_verbose)
            qCDebug(lcSync) << "[DatabaseSync::dbUpdate] Worker BUSY - queue will be processed later";
        return; // its finished() brings us back
    }
    // Just the head is handed over, and it stays in the queue until recordsSaved reports success,
    // so a failed save can repeat it. A refused hand-over is tried again after 50 ms.
    if (!m_store->handOverRecords(m_queue.first().payload, record().serialNumber, record().resetIndex)) {
        Timing::singleShot(kPollMs, this, [this] { dbUpdate(); });
        return;
    }
    m_saving = true;
    m_savingKind = Records;
}

void DatabaseSync::setDbUpdateTimer()
{
    Timing::singleShot(kPollMs, this, [this] { dbUpdate(); });
}

void DatabaseSync::dbSavePatientFinished(const QString &status)
{
    if (!m_saving) {
        // Not a hand-over of ours: the worker is free again for the queue.
        if (!m_queue.isEmpty())
            Timing::singleShot(kPollMs, this, [this] { dbUpdate(); });
        return;
    }
    // Cleared before the handlers run, because they can lead to the next hand-over and dbUpdate
    // does nothing while m_saving is set.
    m_saving = false;
    if (m_savingKind == Records)
        recordsSaved(status);
    else
        framesSaved(status);
}

void DatabaseSync::recordsSaved(const QString &status)
{
    // The queue may have been emptied while the worker was saving, for example by
    // setDatabaseFailed; there is then no head for this status.
    if (m_queue.isEmpty())
        return;
    if (!status.isEmpty()) {
        QueuedPacket &head = m_queue.first();
        qCWarning(lcSync).noquote() << "[DatabaseSync] Error saving patient measurement." << status;
        // The first try and three repeats make four attempts. The fourth failure raises attempts
        // to 4, which is above kSaveRetries, and the payload is given up below.
        if (++head.attempts <= kSaveRetries) {
            // The payload stays at the head and is handed over again: 50, 100, 200 ms.
            Timing::singleShot(kPollMs << (head.attempts - 1), this, [this] { dbUpdate(); });
            return;
        }
        // What follows it cannot be stored without leaving a gap below the watermark.
        m_queue.clear();
        if (m_inProgress && m_phase == 1)
            endPhaseAUnfinished("records could not be stored");
        noteStorageFailure(status);
        return;
    }

    noteStorageWorks();
    const QueuedPacket done = m_queue.takeFirst();
    // Raised only after the save succeeded. A run cut off between arrival and save therefore asks
    // for the same records again instead of leaving them out.
    m_watermark = std::max(m_watermark, done.topId);
    if (!m_queue.isEmpty())
        Timing::singleShot(kPollMs, this, [this] { dbUpdate(); });
    if (!done.drives) {
        if (!syncRunning()) {
            notifyDatabaseUpdated();
            if (m_databaseStatus != ProjectEnums::SYNCED) {
                m_databaseStatus = ProjectEnums::SYNCED;
                emit dbStatusChanged(m_databaseStatus, m_lastSync);
            }
            // A late payload has no phaseAStep to follow it, so a copy asked for meanwhile is
            // started from here once the queue is empty.
            if (m_queue.isEmpty())
                copyAgainIfAsked();
        }
        return;
    }
    if (m_phase != 2 && m_phase != 3 && !(m_phase == 1 && m_inProgress))
        notifyDatabaseUpdated();
    if (!m_inFlight)
        stopDatabaseWatchdog();
    if (m_pendingSaves > 0)
        --m_pendingSaves;
    // True because this save follows an answer: the pause before the next request counts from that
    // answer's arrival.
    phaseAStep(true);
}

// Decides what follows in Phase A: wait for saves, end the phase, wait for an answer, or ask for
// the next batch. It is called after a driving save, after an empty answer and when a paused copy
// resumes, so it must cope with being called when nothing is due.
void DatabaseSync::phaseAStep(bool afterAnswer)
{
    if (m_phase == 2 || m_phase == 3 || !m_inProgress)
        return;
    if (m_batchAComplete) {
        // The last answer can arrive while earlier batches are still being stored. Each driving
        // save that succeeds calls this method again, and the one that brings the count to 0 ends
        // the phase.
        if (m_pendingSaves > 0) {
            if (m_verbose)
                qCDebug(lcSync) << "[SYNC] batchAComplete but" << m_pendingSaves << "saves pending";
            return;
        }
        markPhaseADone();
        Timing::singleShot(300, this, [this] { notifyDatabaseUpdated(); });
        m_batchAComplete = false;
        // The delta goes first and leaves m_pauseForDelta set. When the delta ends, this flag is
        // false and the branch below resumes the frames, so the new record is stored before any
        // frame is asked for.
        if (m_deltaQueuedDuringPhaseA) {
            m_deltaQueuedDuringPhaseA = false;
            startPhaseADelta();
        } else if (m_pauseForDelta) {
            resumeFrameSyncAfterPhaseA();
        } else {
            // The queued call may run after the run was stopped or replaced; the number lets it
            // notice.
            const quint64 gen = m_runGen;
            QMetaObject::invokeMethod(
                this,
                [this, gen] {
                    if (gen == m_runGen)
                        startBatchB();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    if (m_inFlight) {
        if (m_verbose)
            qCDebug(lcSync) << "[DatabaseSync::dbSavePatientFinished] Phase A: BT request still in-flight, waiting";
        return;
    }
    if (m_phase == 1 && m_hasMore) {
        const auto next = [this] {
            // Checked after the pause and again after whenSettled, because the run may be paused,
            // stopped or moved to another phase during either wait. Clearing m_inFlight on the way
            // out keeps a later step from waiting for a request that was not sent.
            if (!(m_inProgress && m_phase == 1 && m_hasMore)) {
                m_inFlight = false;
                return;
            }
            if (m_inFlight)
                return;
            m_inFlight = true; // held while owed answers of a re-send still come
            whenSettled(Records, [this] {
                if (!(m_inProgress && m_phase == 1 && m_hasMore)) {
                    m_inFlight = false;
                    return;
                }
                requestNextRecord();
                m_inFlight = true;
                armDatabaseWatchdog(kPhaseAWatchdogMs);
            });
        };
        if (afterAnswer)
            laterAfterAnswer(kPollMs, next);
        else
            later(kPollMs, next);
        return;
    }
    if (m_phase == 0 && !m_hasMore)
        m_inProgress = false;
    runCompletionCheck();
}

void DatabaseSync::noteStorageFailure(const QString &status)
{
    const bool diskFull = DiskFull::isDiskFull(status);
    // Signals the first failure and a change between a full disk and another cause, not each
    // repeat. m_databaseStatus keeps its value, so that noteStorageWorks can send it again once
    // saving succeeds.
    if (!m_storageFailed || diskFull != m_diskFull) {
        m_storageFailed = true;
        m_diskFull = diskFull;
        emit dbStatusChanged(ProjectEnums::DB_ERROR, m_lastSync);
        publishProgress();
    }
    // One retry timer at a time, however many saves fail before it fires.
    if (m_storageRetryArmed)
        return;
    m_storageRetryArmed = true;
    Timing::singleShot(kStorageRetryMs, this, [this] { retryAfterStorageFailure(); });
}

void DatabaseSync::noteStorageWorks()
{
    if (!m_storageFailed)
        return;
    m_storageFailed = false;
    m_diskFull = false;
    emit dbStatusChanged(m_databaseStatus, m_lastSync);
    publishProgress();
}

void DatabaseSync::retryAfterStorageFailure()
{
    m_storageRetryArmed = false;
    if (!m_storageFailed || m_databaseFailed || !connected())
        return; // stored meanwhile, or the next connection copies again
    // A copy is running and its saves will show whether storing works again. This looks once more
    // in 10 s instead of starting a second copy.
    if (syncRunning()) {
        m_storageRetryArmed = true;
        Timing::singleShot(kStorageRetryMs, this, [this] { retryAfterStorageFailure(); });
        return;
    }
    restartPhaseAAfterInterruption("storage retry");
}

void DatabaseSync::endPhaseAUnfinished(const char *why)
{
    qCWarning(lcSync) << "[SYNC] Phase A ended unfinished:" << why << "— the next trigger restarts it";
    // Stops the run first, then sets m_dbIdIgnored, which lets the next requestDatabase start a
    // copy without a new connection.
    stopRun();
    m_dbIdIgnored = true;
    m_isDbSynced = false;
    m_databaseStatus = ProjectEnums::SYNCED; // nothing runs; lastSync stays that of the last finished run
    emit dbStatusChanged(m_databaseStatus, m_lastSync);
}

// ---- watchdog and recovery --------------------------------------------------------------

void DatabaseSync::armWatchdogTimer(int ms, std::function<void()> onExpiry)
{
    // Has to come before the new callback is stored, since stopping also clears m_watchdogExpiry.
    // In the other order the timer would fire with nothing to call.
    stopDatabaseWatchdog();
    m_watchdogArmed = true;
    // One timer restarted by every request: a timer made for each would outlive its answer and
    // still fire, to no purpose, for every request of the copy.
    Timing::noteDelay(ms, this);
    m_watchdogExpiry = std::move(onExpiry);
    const int scaled = Timing::scaled(ms);
    // A coarse timer may be off by about 5 %, which does not matter for seconds. Delays scaled
    // down below 2 s need the precise one.
    m_watchdogTimer.setTimerType(scaled >= 2000 ? Qt::CoarseTimer : Qt::PreciseTimer);
    m_watchdogTimer.start(scaled);
}

void DatabaseSync::armDatabaseWatchdog(int ms)
{
    armWatchdogTimer(ms, [this] { onDatabaseWatchdogTimeout(); });
}

void DatabaseSync::stopDatabaseWatchdog()
{
    if (m_watchdogArmed && m_verbose)
        qCDebug(lcSync) << "[DatabaseSync - dbSavePatientFinished] stop db timer ";
    m_watchdogArmed = false;
    m_watchdogTimer.stop();
    m_watchdogExpiry = {};
}

void DatabaseSync::replaceWatchdogWithResetTimer()
{
    // Uses the same timer as the request watchdog, so arming either one cancels the other. A
    // request sent within the 20 s thereby calls off the link reset.
    armWatchdogTimer(kResetTimerMs, [this] {
        if (m_link.resetDatabaseConnection)
            m_link.resetDatabaseConnection();
    });
}

// Works out why nothing has arrived. A running transfer or a frame that still grows gets more time
// without costing a retry; a stalled frame is aborted; true silence counts in m_retry and ends in
// a reset of the database link. Without a run, or with older firmware, the link is reset at once.
void DatabaseSync::onDatabaseWatchdogTimeout()
{
    const int limit = watchdogLimit();
    if (isPriorityTransferActive()) {
        if (m_verbose)
            qCDebug(lcSync) << "[SYNC] watchdog deferred — UI file transfer active, will retry";
        armDatabaseWatchdog(limit);
        return;
    }
    if (!m_inProgress || !modern()) {
        if (m_link.resetDatabaseConnection)
            m_link.resetDatabaseConnection();
        return;
    }
    const bool receiving = m_link.rxInProgress && m_link.rxInProgress();
    if (receiving) {
        if (!(m_link.rxStalledFor && m_link.rxStalledFor(limit))) {
            if (m_verbose)
                qCDebug(lcSync) << "[SYNC] watchdog timeout phase=" << m_phase << "— DATABASE/frame still growing";
            m_inFlight = true;
            armDatabaseWatchdog(limit);
            return;
        }
        if (m_verbose)
            qCWarning(lcSync) << "[SYNC] watchdog timeout phase=" << m_phase << "— stalled RX, abort and re-request";
        if (m_link.abortDbPartialFrame)
            m_link.abortDbPartialFrame(); // the frame-drop rule re-requests
        return;
    }
    ++m_retry;
    if (m_inFlight && m_phase == 1) {
        if (m_verbose)
            qCDebug(lcSync) << "[SYNC] watchdog Phase A — still waiting for DATABASE"
                            << "retry=" << m_retry << "lastId=" << m_watermark;
        // In Phase A the first three expiries just wait on, without sending the request again. The
        // fourth, about 16 s after the request at 4 s each, falls through to the reset below.
        if (m_retry <= 3) {
            armDatabaseWatchdog(kPhaseAWatchdogMs);
            return;
        }
    } else if (m_retry <= 3) {
        m_inFlight = false;
        switch (m_phase) {
        case 1:
            // Reached when Phase A has no request in flight. Records stored meanwhile raise the
            // watermark first, so the new request does not ask for them again.
            recomputePhaseAWatermark();
            requestNextRecord();
            m_inFlight = true;
            armDatabaseWatchdog(kPhaseAWatchdogMs);
            break;
        case 2:
        case 3:
            sendFrameRequest(m_phase == 2, true);
            break;
        default:
            m_retry = 0;
            if (m_link.resetDatabaseConnection)
                m_link.resetDatabaseConnection();
        }
        return;
    }
    if (m_verbose)
        qCWarning(lcSync) << "[SYNC] watchdog exhausted — soft DB socket reset";
    // Cleared before the reset, so that the copy on the new link starts with its full number of
    // retries.
    m_inFlight = false;
    m_retry = 0;
    if (m_link.resetDatabaseConnection)
        m_link.resetDatabaseConnection();
}

void DatabaseSync::onDbRxFrameDropped()
{
    if (!m_inProgress)
        return;
    if (isPriorityTransferActive()) {
        if (m_verbose)
            qCDebug(lcSync) << "[SYNC] DB frame dropped during UI transfer — hold re-request";
        return;
    }
    m_inFlight = false;
    m_retry = 0;
    // The dropped frame was the answer of the current request; it will not come.
    const Kind kind = m_phase == 1 ? Records : m_phase == 2 ? Abe : Ker;
    // Still counted, the lost answer would make whenSettled hold the next request until its
    // timeout.
    if (m_phase != 0 && m_owed[kind] > 0)
        --m_owed[kind];
    switch (m_phase) {
    case 1:
        recomputePhaseAWatermark();
        requestNextRecord();
        m_inFlight = true;
        break;
    case 2:
    case 3:
        sendFrameRequest(m_phase == 2, true);
        break;
    default:
        return;
    }
    // 4 s for records and 8 s for frames, armed after the request so that the time counts from the
    // new one.
    armDatabaseWatchdog(m_phase == 1 ? kPhaseAWatchdogMs : kFrameWatchdogMs);
}

// ---- priority transfers -----------------------------------------------------------------

void DatabaseSync::onPriorityTransferFinished()
{
    if (isPriorityTransferActive())
        return;
    // Without a link or a running copy there is nothing to restart here, and the slower resume
    // takes over if the copy was paused. Otherwise Phase A runs again from the watermark.
    if (!connected() || (!m_inProgress && m_phase == 0)) {
        scheduleSyncResumeAfterPriorityTransfer();
        return;
    }
    if (m_verbose)
        qCDebug(lcSync) << "[SYNC] priority transfer ended — restart Phase A";
    m_inFlight = false;
    m_retry = 0;
    later(kPollMs, [this] {
        // Another transfer may have begun within the 50 ms; its own end will bring the copy back.
        if (isPriorityTransferActive())
            return;
        if (m_link.resetDbBlockSize)
            m_link.resetDbBlockSize();
        restartPhaseAAfterInterruption("priorityTransferEnded");
    });
}

void DatabaseSync::cancelPendingSyncResumeTimer()
{
    if (m_syncResumeScheduled && m_verbose)
        qCDebug(lcSync) << "[SYNC] cancelled pending sync resume — priority transfer took over";
    // The timers are not stopped. Both stages of the scheduled resume compare this number and
    // return when it has moved on.
    ++m_resumeGen;
    m_syncResumeScheduled = false;
}

void DatabaseSync::pauseDbSyncForPriorityTransfer(bool force)
{
    // Unless forced, a second pause or a pause with no copy running changes nothing. m_phase and
    // m_inProgress are left as they are, because resumeDbSyncAfterPriorityTransfer reads them to
    // find where to go on.
    if (!force && (m_syncPausedForTransfer || !syncRunning()))
        return;
    m_syncResumeScheduled = false;
    cancelPendingSyncResumeTimer();
    m_inFlight = false;
    m_syncPausedForTransfer = true;
    stopDatabaseWatchdog();
    if (m_verbose)
        qCDebug(lcSync) << "[SYNC] paused for priority transfer phase=" << m_phase;
}

void DatabaseSync::scheduleSyncResumeAfterPriorityTransfer()
{
    if (!m_syncPausedForTransfer || isPriorityTransferActive() || m_syncResumeScheduled)
        return;
    m_syncResumeScheduled = true;
    const quint64 gen = ++m_resumeGen;
    // The resume comes in two stages of 450 ms, 900 ms in all, with the block size reset between
    // them. Each stage checks again for a newer pause or transfer. If one is found,
    // m_syncPausedForTransfer stays set, so a resume can be scheduled again.
    Timing::singleShot(450, this, [this, gen] {
        if (gen != m_resumeGen)
            return;
        m_syncResumeScheduled = false;
        if (isPriorityTransferActive()) {
            if (m_verbose)
                qCDebug(lcSync) << "[SYNC] resume aborted — priority transfer still active";
            return;
        }
        if (m_link.resetDbBlockSize)
            m_link.resetDbBlockSize();
        Timing::singleShot(450, this, [this, gen] {
            if (gen == m_resumeGen && !isPriorityTransferActive())
                resumeDbSyncAfterPriorityTransfer();
        });
    });
}

void DatabaseSync::resumeDbSyncAfterPriorityTransfer()
{
    if (!m_syncPausedForTransfer || isPriorityTransferActive())
        return;
    m_syncPausedForTransfer = false;
    if (!connected()) {
        if (m_verbose)
            qCDebug(lcSync) << "[SYNC] priority transfer ended — holding sync until BT reconnects";
        return;
    }
    // The run is still alive, so its next step is simply taken. The paused request's answer is not
    // waited for; m_inFlight is cleared, or phaseAStep would return at once.
    if (m_inProgress) {
        m_inFlight = false;
        m_retry = 0;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_phase == 1)
                    phaseAStep();
                else if (m_phase == 2 || m_phase == 3)
                    frameStep(false);
            },
            Qt::QueuedConnection);
        return;
    }
    auto showRunning = [this] {
        m_inProgress = true;
        m_databaseStatus = ProjectEnums::SYNCING;
        emit dbStatusChanged(m_databaseStatus, m_lastSync);
        m_inFlight = false;
        m_retry = 0;
    };
    if (m_phase == 1) {
        showRunning();
        later(300, [this] {
            requestNextRecord();
            m_inFlight = true;
            armDatabaseWatchdog(kPhaseAWatchdogMs);
        });
    } else if (m_phase == 2 || m_phase == 3) {
        showRunning();
        // The list of results still to fetch is made anew from the store before the first frame
        // request, as the interrupted phase may have stored some of them.
        rebuildSyncBatchFromLocalDb();
        later(300, [this] {
            if (m_phase == 3) {
                requestNextKerPatient();
            } else {
                m_phase = 2;
                requestNextAbePatient();
            }
            armDatabaseWatchdog(kFrameWatchdogMs);
        });
    } else if (modern()) {
        rebuildSyncBatchFromLocalDb();
        // With no phase left to continue, just frames can be missing. An empty batch means that
        // there are none, and the status stays as it is.
        if (!m_batch.isEmpty()) {
            showRunning();
            later(300, [this] { startBatchB(); });
        }
    }
}

void DatabaseSync::resumePriorityTransferAfterDbReconnect()
{
    if (isPriorityTransferActive() && m_verbose)
        qCDebug(lcSync) << "[SYNC] DB reconnected during a priority transfer";
}

// ---- completion check -------------------------------------------------------------------

void DatabaseSync::compareLastDate(const QString &storedDate, const QString &deviceTimeOD, const QString &deviceTimeOS)
{
    m_shadowDBTime = SyncRules::compareLastDate(storedDate, deviceTimeOD, deviceTimeOS);
    if (m_verbose) {
        // Indexed by the result of the comparison, so the order of the names must follow the
        // enum's values.
        static const char *names[] = {"SHADOW_AHEAD", "SHADOW_EQUAL", "SHADOW_BEHIND"};
        qCDebug(lcSync) << "[DatabaseSync - compareLastDate]" << names[m_shadowDBTime];
    }
}

bool DatabaseSync::copyAgainIfAsked()
{
    // Returns true only if a copy really runs afterwards, because the restart can still put itself
    // off. After a storage failure this does nothing, since the retry timer starts that copy.
    // m_again is cleared when requestNextRecord has sent a request, so a failed start does not
    // lose the wish.
    if (!m_again || syncRunning() || m_databaseFailed || m_storageFailed || !connected() ||
        isPriorityTransferActive() || record().serialNumber.isEmpty() || !modern())
        return false;
    if (m_verbose)
        qCDebug(lcSync) << "[SYNC] a report came during the pass — phase A again";
    restartPhaseAAfterInterruption("report during the pass");
    return syncRunning();
}

void DatabaseSync::runCompletionCheck()
{
    // The check closes a copy: one asked for meanwhile runs first, and the check follows it.
    if (copyAgainIfAsked())
        return;
    const DeviceShadowRecord &rec = record();
    SyncRules::CompletionInput in;
    const QJsonArray right = SyncRules::goodResults(rec.rightEye);
    const QJsonArray left = SyncRules::goodResults(rec.leftEye);
    // Both eyes are added up: 3 good results on the right and 2 on the left make 5, to be compared
    // with the stored and refused results of the same patient.
    in.deviceTotal = right.size() + left.size();
    in.devicePatientId = rec.patientID;
    const LastIds ids = m_store->lastIds(rec.serialNumber, rec.resetIndex);
    in.lastPatientId = ids.lastPatientId;
    // A reset whose copy stored new results was progress, not a failed attempt: it does not
    // count against the limit.
    if (m_completionResetOutstanding && ids.lastResultId > m_completionResetBaseline) {
        // For example, a reset made at last id 100 whose copy reached 110 is taken off the count
        // again. Two resets in a row that bring nothing new use up the limit.
        m_completionResetOutstanding = false;
        --m_completionResets;
    }
    // The device still counts the records refused here: they are accounted for, not missing.
    in.storedCount = m_store->countPatientMeasurements(rec.patientID, rec.serialNumber, rec.resetIndex) +
                     refusedOfPatient(rec.serialNumber, rec.resetIndex, rec.patientID);
    const QString lastDateDB = m_store->lastMeasurementDateTime(rec.patientID, rec.serialNumber, rec.resetIndex);
    compareLastDate(lastDateDB, SyncRules::getLastTimeShadow(right), SyncRules::getLastTimeShadow(left));
    in.shadowDBTime = m_shadowDBTime;
    if (!syncRunning())
        m_store->holdOpen(false); // the copy's last reads are done

    switch (SyncRules::completion(in)) {
    case SyncRules::Matched:
    case SyncRules::MatchedByDate:
        if (m_verbose)
            qCDebug(lcSync) << "[DatabaseSync::dbSavePatientFinished] → SYNCED";
        // A match is the one outcome that returns from the switch. The others break and go on to
        // the lines below it, which mark the copy as not synchronised.
        m_isDbSynced = true; // before the status signal, so that its handlers see it
        markPhaseADone();
        return;
    case SyncRules::LocalAhead:
        // The link is kept: a reconnection would not change what either side holds.
        qCWarning(lcSync) << "[SYNC] local database ahead of the device state: device" << in.deviceTotal
                          << "results, stored" << in.storedCount << "for patient" << in.devicePatientId;
        break;
    case SyncRules::DeviceAhead:
        if (m_completionResets < kCompletionResets) {
            // The 20 s timer resets the database link, and the new connection copies again. The
            // last stored id is kept so that the next check can tell whether this attempt brought
            // anything.
            ++m_completionResets;
            m_completionResetOutstanding = true;
            m_completionResetBaseline = ids.lastResultId;
            if (m_verbose)
                qCDebug(lcSync) << "[DatabaseSync::dbSavePatientFinished] → NOT SYNCED, starting db timer";
            replaceWatchdogWithResetTimer();
        } else {
            qCWarning(lcSync) << "[SYNC] device still ahead of the local database after" << kCompletionResets
                              << "DB link resets: device" << in.deviceTotal << "results, stored" << in.storedCount
                              << "— idle until the next connection";
        }
        break;
    }
    m_isDbSynced = false;
    // SYNCED here tells the pages that no copy is running; m_isDbSynced is what holds whether both
    // sides matched. m_lastSync is sent unchanged, as this copy did not end in a match.
    if (m_databaseStatus != ProjectEnums::SYNCED) {
        m_databaseStatus = ProjectEnums::SYNCED;
        emit dbStatusChanged(m_databaseStatus, m_lastSync);
    }
}
