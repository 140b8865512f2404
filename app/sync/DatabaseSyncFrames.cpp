// Phases B and C of the database synchronisation: the frames of every stored result that still
// misses some, aberrometry then keratometry, one chunk per request.
#include "LogCategories.h"
#include "sync/DatabaseSync.h"

#include "Timing.h"
#include "device/DeviceShadowRecord.h"
#include "sync/SyncRules.h"
#include "sync/SyncStore.h"

#include <QDebug>
#include <QMetaObject>

namespace {
// Armed anew for each chunk request that was sent, and stopped when framesArrived takes the
// answer.
constexpr int kFrameWatchdogMs = 8000;
constexpr int kRefusedRetryMs = 100;
constexpr int kHandOverRetryMs = 50;
// framesArrived starts these pauses with the answer and frameStep chooses them again for the step
// that follows, so both places have to use the same values.
constexpr int kToKeratometryMs = 200;
constexpr int kNextResultMs = 400;
} // namespace

// Replaces the whole batch, so an index into the old one need not fit the new one. Callers reset
// m_batchIdx or, like resumeFrameSyncAfterPhaseA, clamp the saved position.
void DatabaseSync::rebuildSyncBatchFromLocalDb()
{
    m_batch = m_store->pendingFrameEntries(record().serialNumber, record().resetIndex);
    for (PendingFrameEntry &e : m_batch)
        e.eye = e.eye.trimmed();
    noteBatchProgress(true);
}

// m_run keeps a result after it has left the batch, so the totals cover the run and not just the
// entries still pending.
void DatabaseSync::noteBatchProgress(bool rebuilt)
{
    // A result missing from a new batch has all its frames.
    if (rebuilt) {
        // The missing counts and the two sums built from them are cleared together, because
        // noteRunCounts later subtracts each old share from the sums. m_runFrames stays, as the
        // expected counts stay.
        for (auto it = m_run.begin(); it != m_run.end(); ++it)
            it->missing = 0;
        m_runGap = m_runLacking = 0;
    }
    for (const PendingFrameEntry &e : std::as_const(m_batch))
        noteEntryProgress(e);
    publishProgress();
}

void DatabaseSync::noteEntryProgress(const PendingFrameEntry &e)
{
    // Each kind is clamped on its own, so a surplus in one does not hide a gap in the other: with
    // 12 of 10 aberrometry and 3 of 5 keratometry frames, 2 are missing, not 0.
    noteRunCounts(e.resultsId, qMax(0, e.expectedAbe) + qMax(0, e.expectedKer),
                  qMax(0, e.expectedAbe - e.storedAbe) + qMax(0, e.expectedKer - e.storedKer));
}

// Takes the result's old share out of the sums before adding the new one, so noting the same
// result again does not count it twice. If its expected count goes from 20 to 30, m_runFrames
// grows by 10.
void DatabaseSync::noteRunCounts(int resultsId, int expected, int missing)
{
    RunCounts &c = m_run[resultsId];
    m_runFrames -= c.expected;
    m_runGap -= c.gap();
    m_runLacking -= c.gap() > 0;
    c.expected = expected;
    c.missing = missing;
    m_runFrames += c.expected;
    m_runGap += c.gap();
    m_runLacking += c.gap() > 0;
}

// The copied figures are derived by subtraction: 5 results of which 2 lack frames give 3 copied. A
// full disk is reported only while m_storageFailed is set as well.
QVariantMap DatabaseSync::syncProgress() const
{
    const int results = int(m_run.size());
    return {{QStringLiteral("copying"), syncRunning()},
            {QStringLiteral("resultsAnnounced"), results},
            {QStringLiteral("resultsCopied"), results - m_runLacking},
            {QStringLiteral("resultsLackingFrames"), m_runLacking},
            {QStringLiteral("framesAnnounced"), m_runFrames},
            {QStringLiteral("framesCopied"), m_runFrames - m_runGap},
            {QStringLiteral("recordsRefused"), recordsRefused()},
            {QStringLiteral("diskFull"), m_storageFailed && m_diskFull}};
}

// Emits only when a value differs from the last published map, so callers may call it after each
// step without flooding the receivers.
void DatabaseSync::publishProgress()
{
    const QVariantMap progress = syncProgress();
    if (progress == m_lastProgress)
        return;
    m_lastProgress = progress;
    emit syncProgressChanged(progress);
}

void DatabaseSync::startBatchB()
{
    if (m_databaseFailed)
        return;
    rebuildSyncBatchFromLocalDb();
    // onBatchCycleComplete reads this flag to decide on another pass, so it has to start each pass
    // as false.
    m_passStoredFrames = false;
    if (m_batch.isEmpty()) {
        if (m_verbose)
            qCDebug(lcSync) << "[SYNC] startBatchB: no pending frames in local DB SN=" << record().serialNumber;
        onBatchCycleComplete();
        return;
    }
    m_phase = 2;
    m_batchIdx = 0;
    m_abeChunkCount = 0;
    requestNextAbePatient();
}

// Works on the batch as it stands and begins with the first entry's keratometry. From the second
// entry on, the usual order of aberrometry then keratometry applies.
void DatabaseSync::startBatchC()
{
    m_phase = 3;
    m_batchIdx = 0;
    m_kerChunkCount = 0;
    requestNextKerPatient();
}

void DatabaseSync::requestNextAbePatient()
{
    sendFrameRequest(true, false);
}

void DatabaseSync::requestNextKerPatient()
{
    sendFrameRequest(false, false);
}

// Asks for the next chunk of the current result and hands its stored count to the request. A
// pending pause, a lost connection, the end of the batch and a kind with nothing missing are dealt
// with first, in that order.
void DatabaseSync::sendFrameRequest(bool aberrometry, bool resend)
{
    if (m_pauseForDelta) {
        m_resumeIdx = m_batchIdx;
        m_resumePhase = aberrometry ? 2 : 3;
        startPhaseADelta();
        return;
    }
    // Phase and index stay as they are, so the position is kept while the connection is down.
    if (!connected()) {
        if (m_verbose)
            qCDebug(lcSync) << (aberrometry
                                    ? "[SYNC] requestNextAbePatient: BT disconnected, holding frame sync for resume"
                                    : "[SYNC] requestNextKerPatient: BT disconnected, holding frame sync for resume");
        return;
    }
    if (m_batchIdx >= m_batch.size()) {
        onBatchCycleComplete();
        return;
    }
    const PendingFrameEntry &e = m_batch.at(m_batchIdx);
    const int expected = aberrometry ? e.expectedAbe : e.expectedKer;
    const int stored = aberrometry ? e.storedAbe : e.storedKer;
    // Skips a complete kind without a request. A result with 0 expected aberrometry and 4 of 4
    // keratometry frames goes to phase 3, then to the next index in phase 2. The mutual calls end
    // because the index grows until it reaches the batch size.
    if (expected <= 0 || stored >= expected) {
        if (aberrometry) {
            m_phase = 3;
            requestNextKerPatient();
        } else {
            ++m_batchIdx;
            m_phase = 2;
            requestNextAbePatient();
        }
        return;
    }
    const Kind kind = aberrometry ? Abe : Ker;
    if (!resend && m_owed[kind] > 0) {
        // Answers of a re-sent request are still owed: the next request waits for them.
        const quint64 gen = m_runGen;
        // The callback may run after this run has ended or moved on, so run generation and phase
        // are compared before anything is sent.
        whenSettled(kind, [this, gen, aberrometry] {
            if (gen == m_runGen && m_phase == (aberrometry ? 2 : 3))
                sendFrameRequest(aberrometry, false);
        });
        return;
    }
    // Nothing is counted until send() accepts the request, so a refused one leaves no owed answer
    // behind.
    if (!send(SyncRules::framesRequest(aberrometry, e, stored))) {
        later(kRefusedRetryMs, [this, aberrometry, resend] {
            if (m_phase == (aberrometry ? 2 : 3))
                sendFrameRequest(aberrometry, resend);
        });
        return;
    }
    // m_owed counts the answers still to come, m_awaiting says whether one is still wanted. After
    // a resend two are owed: the first is taken, the second is only counted off.
    ++m_owed[kind];
    m_awaiting[kind] = true;
    ++(aberrometry ? m_abeChunkCount : m_kerChunkCount);
    armDatabaseWatchdog(kFrameWatchdogMs);
}

void DatabaseSync::framesArrived(bool aberrometry, const QJsonObject &payload)
{
    // Read once here: the frames travel on as rows, the payload gives the keys.
    QJsonObject keys = payload;
    keys.remove(QLatin1String("aberrometry_frames"));
    keys.remove(QLatin1String("keratometry_frames"));
    // The rows are read from the full payload, since keys no longer holds the frame arrays.
    framesArrived(aberrometry, keys, FrameChunk::fromPayload(payload));
}

void DatabaseSync::framesArrived(bool aberrometry, const QJsonObject &payload, const FrameChunk &frames)
{
    const Kind kind = aberrometry ? Abe : Ker;
    const int phase = aberrometry ? 2 : 3;
    const char *ignored = aberrometry ? "[SYNC] DATABASE_ABE ignored" : "[SYNC] DATABASE_KER ignored";
    if (m_owed[kind] <= 0) {
        if (m_verbose)
            qCDebug(lcSync) << ignored << "— no request outstanding";
        return;
    }
    const bool inBatch = m_batchIdx < m_batch.size();
    // An answer for another measurement leaves m_owed unchanged, because the requested one is
    // still outstanding.
    if (inBatch && !SyncRules::keysMatch(payload, m_batch.at(m_batchIdx))) {
        if (m_verbose)
            qCDebug(lcSync) << ignored << "— another measurement's answer";
        return;
    }
    // Counted off before the next test, so a late duplicate also settles its request.
    --m_owed[kind];
    if (!m_awaiting[kind] || m_phase != phase) {
        if (m_verbose)
            qCDebug(lcSync) << ignored << "— answer already taken";
        answerCame(kind);
        return;
    }
    m_awaiting[kind] = false;
    m_retry = 0;
    stopDatabaseWatchdog();

    const PendingFrameEntry entry = inBatch ? m_batch.at(m_batchIdx) : PendingFrameEntry{};
    const QJsonObject stored = inBatch ? SyncRules::attributed(payload, entry) : payload;
    bool &hasMore = aberrometry ? m_abeHasMore : m_kerHasMore;
    // An answer without the key counts as the last chunk.
    hasMore = payload.value(QLatin1String("hasMore")).toBool(false);
    // The pause frameStep takes when the chunk is stored: the kind's last chunk goes on to the
    // other kind, another one follows after the chunk pause.
    startAnswerPause(!hasMore ? (aberrometry ? kToKeratometryMs : kNextResultMs)
                              : SyncRules::chunkPauseMs(aberrometry ? m_abeChunkCount : m_kerChunkCount));
    if (frames.rows(aberrometry ? FrameChunk::Aberrometry : FrameChunk::Keratometry).isEmpty() ||
        !m_store->workerReady()) {
        // Nothing to store: this kind of this result is done for the pass.
        hasMore = false;
        const quint64 gen = m_runGen;
        // Queued, so that frameStep does not run inside the caller. Generation and phase are
        // compared again because the run can end before the call is delivered.
        QMetaObject::invokeMethod(
            this,
            [this, gen, phase] {
                if (gen == m_runGen && m_phase == phase)
                    frameStep(true, true);
            },
            Qt::QueuedConnection);
        return;
    }
    // The offset is the stored count the batch entry holds for this kind: with 12 frames stored it
    // is 12. Without a batch entry, 0 and -1 are passed instead.
    const int offset = inBatch ? (aberrometry ? entry.storedAbe : entry.storedKer) : 0;
    const int resultsId = inBatch ? entry.resultsId : -1;
    handOverFrameChunk(stored, frames, offset, resultsId, kind, m_runGen);
}

// Tries again until the worker accepts the chunk. The first test ends the retries once the
// database has failed, another run has begun or the phase has changed.
void DatabaseSync::handOverFrameChunk(const QJsonObject &chunk, const FrameChunk &frames, int offset, int resultsId,
                                      Kind kind, quint64 gen)
{
    if (m_databaseFailed || gen != m_runGen || m_phase != (kind == Abe ? 2 : 3))
        return;
    if (m_saving ||
        !m_store->handOverFrames(chunk, frames, record().serialNumber, record().resetIndex, offset, resultsId)) {
        // The worker is still storing a record packet: hand over when it is free.
        Timing::singleShot(kHandOverRetryMs, this, [this, chunk, frames, offset, resultsId, kind, gen] {
            handOverFrameChunk(chunk, frames, offset, resultsId, kind, gen);
        });
        return;
    }
    m_saving = true;
    // framesSaved gets only a status, so the kind is remembered here.
    m_savingKind = kind;
}

void DatabaseSync::framesSaved(const QString &status)
{
    // Comes before the phase test, so that waiting packets are processed even if the frame run has
    // ended.
    if (!m_queue.isEmpty())
        Timing::singleShot(50, this, [this] { dbUpdate(); });
    const bool aberrometry = m_savingKind == Abe;
    if (m_phase != (aberrometry ? 2 : 3))
        return; // the run ended or moved on meanwhile
    bool done = true;
    if (status.isEmpty())
        noteStorageWorks();
    if (!status.isEmpty()) {
        // Not advanced: the frames are asked again in the next pass.
        qCWarning(lcSync).noquote() << "[SYNC] frames not stored:" << status;
        noteStorageFailure(status);
    } else if (m_batchIdx < m_batch.size()) {
        // A reference, since the new count must reach the batch: sendFrameRequest takes the next
        // request's start from it.
        PendingFrameEntry &e = m_batch[m_batchIdx];
        const FrameCounts counts = m_store->storedFrameCounts(e.resultsId);
        int &stored = aberrometry ? e.storedAbe : e.storedKer;
        const int now = aberrometry ? counts.abe : counts.ker;
        const bool grew = now > stored;
        stored = now;
        noteEntryProgress(e);
        publishProgress();
        if (grew)
            m_passStoredFrames = true;
        // A chunk that added nothing ends the kind even if more is announced. With 12 stored
        // before and after, the same request would otherwise be repeated endlessly.
        done = !(aberrometry ? m_abeHasMore : m_kerHasMore) || !grew;
    } else {
        done = !(aberrometry ? m_abeHasMore : m_kerHasMore);
    }
    frameStep(done, true);
}

// Advances the position: a finished aberrometry leads to the same result's keratometry, a finished
// keratometry to the next result's aberrometry. An unfinished kind stays where it is for its next
// chunk.
void DatabaseSync::frameStep(bool kindDone, bool afterAnswer)
{
    const int before = m_phase;
    if (before == 2 && kindDone) {
        m_phase = 3;
    } else if (before == 3 && kindDone) {
        ++m_batchIdx;
        m_phase = 2;
    } else if (before != 2 && before != 3) {
        return;
    }
    // Tested after the advance, so the saved position names the next work and not the kind just
    // finished.
    if (m_pauseForDelta) {
        m_resumeIdx = m_batchIdx;
        m_resumePhase = m_phase;
        if (m_verbose)
            qCDebug(lcSync) << (before == 2 ? "[SYNC] ABE chunk done — pausing B/C for Phase A delta idx="
                                            : "[SYNC] KER chunk done — pausing B/C for Phase A delta idx=")
                            << m_batchIdx;
        startPhaseADelta();
        return;
    }
    int pause = 0;
    if (before == 2 && m_phase == 3) {
        m_abeChunkCount = 0;
        pause = kToKeratometryMs;
    } else if (before == 3 && m_phase == 2) {
        m_kerChunkCount = 0;
        pause = kNextResultMs;
    } else {
        pause = SyncRules::chunkPauseMs(m_phase == 2 ? m_abeChunkCount : m_kerChunkCount);
        if (m_verbose && pause > kNextResultMs)
            qCDebug(lcSync) << (m_phase == 2 ? "[SYNC] ABE burst pause" : "[SYNC] KER burst pause") << pause << "ms";
    }
    const int phase = m_phase;
    // The phase may change during the pause, in which case the request is dropped.
    const auto next = [this, phase] {
        if (m_phase != phase)
            return;
        if (phase == 2)
            requestNextAbePatient();
        else
            requestNextKerPatient();
    };
    if (afterAnswer)
        laterAfterAnswer(pause, next);
    else
        later(pause, next);
}

void DatabaseSync::resumeFrameSyncAfterPhaseA()
{
    // Must be cleared before the next request, or sendFrameRequest would pause for Phase A again.
    m_pauseForDelta = false;
    rebuildSyncBatchFromLocalDb();
    // The new batch may be shorter. With a saved index of 7 and 5 entries, start is 5, the loop is
    // skipped and onBatchCycleComplete decides on a further pass.
    const int start = std::clamp(m_resumeIdx, 0, int(m_batch.size()));
    for (int i = start; i < m_batch.size(); ++i) {
        const PendingFrameEntry &e = m_batch.at(i);
        const bool abe = e.expectedAbe > 0 && e.storedAbe < e.expectedAbe;
        const bool ker = e.expectedKer > 0 && e.storedKer < e.expectedKer;
        if (!abe && !ker)
            continue;
        m_batchIdx = i;
        m_phase = abe ? 2 : 3;
        if (m_verbose)
            qCDebug(lcSync) << "[SYNC] resumeFrameSyncAfterPhaseA phase=" << (abe ? "B" : "C") << "idx=" << i
                            << "queued=" << m_batch.size();
        later(kNextResultMs, [this, abe] {
            if (abe)
                requestNextAbePatient();
            else
                requestNextKerPatient();
        });
        return;
    }
    onBatchCycleComplete();
}

// Starts another pass only if the last one stored new frames. Each repetition therefore needs
// progress, and results whose frames do not arrive cannot keep the run going forever.
void DatabaseSync::onBatchCycleComplete()
{
    rebuildSyncBatchFromLocalDb();
    if (!m_batch.isEmpty() && m_passStoredFrames) {
        if (m_verbose)
            qCDebug(lcSync) << "[SYNC] SYNC_COMPLETE blocked —" << m_batch.size()
                            << "results still need frames; resuming Phase B";
        m_batchIdx = 0;
        m_phase = 2;
        m_inProgress = true;
        m_passStoredFrames = false;
        m_abeChunkCount = 0;
        later(kNextResultMs, [this] { requestNextAbePatient(); });
        return;
    }
    if (!m_batch.isEmpty())
        qCWarning(lcSync) << "[SYNC] a pass stored no new frame;" << m_batch.size()
                          << "results keep missing frames until the next synchronisation";
    endSynchronisation();
    const quint64 gen = m_runGen;
    // The check runs from the event loop and is skipped if a new run has begun by then.
    QMetaObject::invokeMethod(
        this,
        [this, gen] {
            if (gen == m_runGen && !syncRunning())
                runCompletionCheck();
        },
        Qt::QueuedConnection);
}

// Leaves m_run and its sums alone, so the progress published at the end still carries the run's
// totals. The state is reset first because that progress is built from it.
void DatabaseSync::endSynchronisation()
{
    m_batch.clear();
    m_batchIdx = 0;
    m_pauseForDelta = false;
    m_deltaQueuedDuringPhaseA = false;
    m_inProgress = false;
    m_hasMore = false;
    m_inFlight = false;
    m_batchAComplete = false;
    m_syncResumeScheduled = false;
    m_phase = 0;
    stopDatabaseWatchdog();
    publishProgress();
}

// Keeps a batch that is already loaded, so m_batchIdx stays valid. False means that no result is
// pending.
bool DatabaseSync::ensureSyncBatchForFrames()
{
    if (!m_batch.isEmpty())
        return true;
    rebuildSyncBatchFromLocalDb();
    return !m_batch.isEmpty();
}

// Only sets the flag. sendFrameRequest or frameStep acts on it, which lets a chunk already
// requested be stored before Phase A runs again.
void DatabaseSync::pauseFrameSyncForNewRecord()
{
    if (m_pauseForDelta) {
        if (m_verbose)
            qCDebug(lcSync) << "[SYNC] new record during frames — Phase A delta already queued";
        return;
    }
    m_pauseForDelta = true;
    if (m_verbose)
        qCDebug(lcSync) << "[SYNC] new record during frames — will pause B/C after current chunk and rerun Phase A";
}
