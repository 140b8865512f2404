// BtManager: the UI and DB links, errors, reconnection and the soft reset of the DB link.
#include "BtManager.h"
#include "LogCategories.h"

#include "BtAdapter.h"
#include "BtScanner.h"
#include "BtThreadCheck.h"

#include "Timing.h"

#include <QDebug>

namespace {
// The delay doubles with each attempt: 1000 << 0, << 1 and << 2 give 1000, 2000 and 4000 ms, after
// which kMaxReconnects ends the series. The cap would first take effect at a sixth attempt, where
// 1000 << 5 is 32000.
constexpr int kReconnectBaseMs = 1000;
constexpr int kReconnectCapMs = 30000;
constexpr int kMaxReconnects = 3;
constexpr int kSoftResetBaseMs = 1000;
constexpr int kSoftResetStepMs = 500;
constexpr int kMaxSoftResetRetries = 3;
constexpr int kDbConnectDelayMs = 500;
} // namespace

// Entry for a fresh connect and, with reconnecting set, for a retry from attemptReconnectNow. A
// fresh connect forgets what was learned about the device's framing; a retry keeps it. lastMac is
// stored before the early returns, so scheduleReconnect has an address even when this call goes no
// further.
void BtManager::doConnectToDevice(const QString &mac)
{
    ZV_ASSERT_OWN_THREAD();
    lastMac = mac;
    if (!reconnecting) {
        reconnectAttempts = 0;
        protocolAttempts = 0;
        frameMode = BtSocketWorker::NewRawFrame;
        handshakeOk = false;
        dbConnectScheduled = false;
        dbAllowed = false;
    } else if (handshakeOk) {
        // The next attempt keeps the framing of the last connection.
        protocolAttempts = frameMode == BtSocketWorker::LegacyQDataStreamFrame ? 2 : 0;
    }
    // A connect overrides an earlier user disconnect. Left set, the flag would make
    // connectionError ignore the new link's errors and uiConnectionClosed treat a lost link as
    // wanted.
    userDisconnect = false;
    ++scanRetryGeneration;
    if (scanner)
        scanner->stop();
    if (btState == ProjectEnums::BTOFF || btState == ProjectEnums::PAIRING || btState == ProjectEnums::CONNECTED)
        return;

    bool found = false;
    // Paired devices take precedence over discovered ones. The loop has no break, so with
    // duplicate addresses the last entry wins.
    for (const PairedDevice &d : pairedDevices.devices()) {
        if (d.serviceInfo.device().address().toString() == mac) {
            targetService = d.serviceInfo;
            found = true;
        }
    }
    if (!found) {
        for (const QBluetoothServiceInfo &s : discoveredServices) {
            if (s.device().address().toString() == mac) {
                targetService = s;
                found = true;
            }
        }
        if (!found)
            return;
        if (scanningMode == 0) {
            // A device scan carries no service data: the UI service on its fixed channel.
            const QBluetoothDeviceInfo d = targetService.device();
            targetService = PairedDeviceStore::serviceInfo(d.address(), d.name(), UiServiceUuid, 2);
        }
    }
    startConnecting();
}

// Opens the UI link to targetService, or first asks the system to pair. In the second case no
// worker exists yet and the state stays as it was; localDevicePairingFinished calls this again
// once pairing is done. An existing uiWorker makes the call a no-op, so there is one UI link at a
// time.
void BtManager::startConnecting()
{
    ZV_ASSERT_OWN_THREAD();
    if (uiWorker)
        return;
    const QBluetoothAddress target = targetService.device().address();
    if (localDevice && localDevice->pairingStatus(target) == QBluetoothLocalDevice::Unpaired) {
        // While this is set, connectionError and uiConnectionClosed schedule no reconnection, so a
        // retry does not run alongside the system's pairing.
        osPairingPending = true;
        localDevice->requestPairing(target, QBluetoothLocalDevice::Paired);
        return;
    }
    uiWorker = new BtSocketWorker(QStringLiteral("UI"));
    stateReports.reset(); // a report of the old link still with the receiver is its last
    // The attempt count picks the framing. A fresh connect starts at 0 and tries the raw frame; if
    // no handshake follows, the count is 1 at the next attempt and the legacy frame is used from
    // then on. A count of 2, set where legacy framing is known, skips the raw try.
    frameMode = protocolAttempts >= 1 ? BtSocketWorker::LegacyQDataStreamFrame : BtSocketWorker::NewRawFrame;
    ++protocolAttempts;
    uiWorker->setProtocolFrameMode(BtSocketWorker::ProtocolFrameMode(frameMode));

    // The connections and the service info are in place before the queued connectToDevice, so the
    // worker's first signals already have a receiver.
    BtSocketWorker *w = uiWorker;
    connect(w, &BtSocketWorker::bluetoothSecurityRequested, this, &BtManager::bluetoothSecurityRequested);
    connect(w, &BtSocketWorker::badSecurityCode, this, &BtManager::badSecurityCode);
    connect(w, &BtSocketWorker::deviceConnected, this, &BtManager::connectionEstablished);
    connect(w, &BtSocketWorker::deviceDisconnected, this, &BtManager::uiConnectionClosed);
    connect(w, &BtSocketWorker::connectionError, this, &BtManager::connectionError);
    connect(this, SIGNAL(uiSocketSendData(QJsonObject)), w, SLOT(sendRequest(QJsonObject)));
    connect(this, SIGNAL(uiSocketSendBinary(QByteArray)), w, SLOT(sendBinaryPayload(QByteArray)));
    connect(w, &BtSocketWorker::dbOutboundInfoAckFlushed, this, &BtManager::dbOutboundInfoAckFlushed);
    connect(this, &BtManager::startTimer, w, &BtSocketWorker::startPairingTimer);
    connect(w, &BtSocketWorker::serverResponded, this, &BtManager::onUiServerResponded);
    connect(w, &BtSocketWorker::framesResponded, this, &BtManager::framesResponded);
    connect(w, &BtSocketWorker::pairingMessageUnreadable, this, &BtManager::onPairingMessageUnreadable);
    connect(w, &BtSocketWorker::protocolFrameModeDetected, this, &BtManager::onProtocolFrameModeDetected);

    w->setServiceInfo(targetService);
    QMetaObject::invokeMethod(w, &BtSocketWorker::connectToDevice, Qt::QueuedConnection);
    setState(ProjectEnums::PAIRING);
}

// Marks the UI link as up and gives later losses a full set of reconnection attempts. handshakeOk
// stays true when the link drops by itself, which lets a retry in doConnectToDevice reuse
// frameMode. The device is added before the alias is read, because the alias comes from the first
// entry of the paired list, which may have been empty.
void BtManager::connectionEstablished()
{
    ZV_ASSERT_OWN_THREAD();
    reconnectAttempts = 0;
    userDisconnect = false;
    osPairingPending = false;
    handshakeOk = true;
    addPairedDevice(targetService);
    const QString alias = pairedDevices.devices().isEmpty() ? QString() : pairedDevices.devices().first().alias;
    setState(ProjectEnums::CONNECTED, alias);
}

void BtManager::onUiServerResponded(QJsonObject response)
{
    ZV_ASSERT_OWN_THREAD();
    const QString kind = response.value(responseKeys.response).toString();
    // A readable pairing reply proves that the framing fits, even before the link counts as
    // connected. Zeroing protocolAttempts does not lose a legacy framing: with handshakeOk set, a
    // retry derives the count from frameMode again.
    if (!handshakeOk && (kind == QLatin1String("pairingAccepted") || kind == QLatin1String("securityRequest"))) {
        handshakeOk = true;
        protocolAttempts = 0;
        reconnectAttempts = 0;
    }
    if (stateGateOn && kind == responseKeys.shadowAvailable) {
        stateReports.arrive(response);
        if (stateReports.takeWarning())
            qCWarning(lcBt).noquote() << "[Bt Manager] The device sends state reports faster than they can be read:"
                                      << "only the newest is read," << stateReports.replaced()
                                      << "replaced unread so far on this link";
        passStateReport();
        return;
    }
    emit serverResponded(response);
}

void BtManager::gateStateReports()
{
    onOwnThread([this] { stateGateOn = true; });
}

// Unlike gateStateReports, this does not hop to the manager's thread, so a receiver living
// elsewhere has to reach it through a queued connection.
void BtManager::stateReportTaken()
{
    ZV_ASSERT_OWN_THREAD();
    stateReports.done();
    passStateReport();
}

void BtManager::passStateReport()
{
    // On the time scale of the copy's pauses: a report held in real time while the copy runs
    // scaled down would let it ask for more frames before it hears of a new record.
    stateReports.setSpacingMs(Timing::scaled(StateReportGate::SpacingMs));
    // A negative result means there is nothing to pass on now. No timer is needed then, since the
    // next arrival or the next stateReportTaken() leads back here.
    const qint64 due = stateReports.dueInMs(stateClock.elapsed());
    if (due < 0)
        return;
    if (due > 0) {
        if (!stateReportTimer) {
            stateReportTimer = new QTimer(this);
            stateReportTimer->setSingleShot(true);
            connect(stateReportTimer, &QTimer::timeout, this, &BtManager::passStateReport);
        }
        // A running timer is left alone, so reports arriving meanwhile do not push the deadline
        // back. When it fires, this method asks the gate again and takes whatever is newest by
        // then.
        if (!stateReportTimer->isActive()) {
            Timing::noteDelay(StateReportGate::SpacingMs, this);
            stateReportTimer->start(int(due));
        }
        return;
    }
    emit serverResponded(stateReports.take(stateClock.elapsed()));
}

void BtManager::onPairingMessageUnreadable()
{
    ZV_ASSERT_OWN_THREAD();
    // The mark belongs to the current UI link alone; uiConnectionClosed consumes it when that link
    // closes.
    if (sender() == uiWorker)
        pairingUnreadable = true;
}

// A mode detected on one link holds for the device, so it is passed to the other worker and kept
// for later attempts. The sender is left out because it reported the mode itself.
void BtManager::onProtocolFrameModeDetected(int mode)
{
    ZV_ASSERT_OWN_THREAD();
    if (mode != BtSocketWorker::NewRawFrame && mode != BtSocketWorker::LegacyQDataStreamFrame)
        return;
    frameMode = mode;
    protocolAttempts = mode == BtSocketWorker::LegacyQDataStreamFrame ? 2 : 0;
    for (BtSocketWorker *w : {uiWorker, dbWorker})
        if (w && w != sender())
            QMetaObject::invokeMethod(
                w, [w, mode] { w->applyProtocolFrameMode(mode); }, Qt::QueuedConnection);
}

// Settles framing and DB access once the firmware level is known. From 810 on, the raw frame is
// used and the DB link may open; below it, a detected legacy frame is kept, anything else becomes
// raw, and the DB link is barred.
void BtManager::doSetFirmwareSessionFraming(bool atLeast810)
{
    ZV_ASSERT_OWN_THREAD();
    if (atLeast810) {
        frameMode = BtSocketWorker::NewRawFrame;
        protocolAttempts = 0;
        dbAllowed = true;
    } else {
        if (frameMode != BtSocketWorker::LegacyQDataStreamFrame)
            frameMode = BtSocketWorker::NewRawFrame;
        dbConnectScheduled = false;
        protocolAttempts = frameMode == BtSocketWorker::LegacyQDataStreamFrame ? 2 : 0;
        dbAllowed = false;
    }
    for (BtSocketWorker *w : {uiWorker, dbWorker})
        if (w)
            QMetaObject::invokeMethod(
                w, [w, mode = int(frameMode)] { w->applyProtocolFrameMode(mode); }, Qt::QueuedConnection);
    if (atLeast810)
        scheduleDbConnect(kDbConnectDelayMs);
}

void BtManager::scheduleDbConnect(int delayMs)
{
    if (!dbAllowed || dbWorker || dbConnectScheduled || userDisconnect || btState != ProjectEnums::CONNECTED)
        return;
    dbConnectScheduled = true;
    const int delay = qMax(0, delayMs);
    qCDebug(lcBt) << "[Bt Manager] DB RFCOMM scheduled in" << delay << "ms";
    // The conditions are checked again when the delay ends, because the user may have
    // disconnected, the UI link may have dropped or another path may have opened the DB link in
    // between.
    Timing::singleShot(delay, this, [this] {
        dbConnectScheduled = false;
        if (dbAllowed && !dbWorker && !userDisconnect && btState == ProjectEnums::CONNECTED)
            connectToDatabaseService();
    });
}

// The DB service sits on the same device as the UI service but on channel 1, so the info is built
// from targetService's address and name with no lookup.
QBluetoothServiceInfo BtManager::databaseServiceInfo() const
{
    const QBluetoothDeviceInfo d = targetService.device();
    return PairedDeviceStore::serviceInfo(d.address(), d.name(), DbServiceUuid, 1);
}

// Reached from several timers, so it checks for itself that the DB link is allowed and not open
// yet. It changes no state; success arrives in handleDbConnectionEstablished and a close in
// dbConnectionClosed.
void BtManager::connectToDatabaseService()
{
    ZV_ASSERT_OWN_THREAD();
    if (!dbAllowed || dbWorker)
        return;
    dbWorker = new BtSocketWorker(QStringLiteral("DB"));
    BtSocketWorker *w = dbWorker;
    w->setProtocolFrameMode(BtSocketWorker::ProtocolFrameMode(frameMode));
    if (handshakeOk)
        w->applyProtocolFrameMode(frameMode);
    connect(w, &BtSocketWorker::deviceConnected, this, &BtManager::handleDbConnectionEstablished);
    connect(w, &BtSocketWorker::deviceDisconnected, this, &BtManager::dbConnectionClosed);
    connect(w, &BtSocketWorker::connectionError, this, &BtManager::connectionError);
    connect(w, &BtSocketWorker::protocolFrameModeDetected, this, &BtManager::onProtocolFrameModeDetected);
    connect(this, SIGNAL(dbSocketSendData(QJsonObject)), w, SLOT(sendRequest(QJsonObject)));
    connect(this, SIGNAL(dbSocketSendBinary(QByteArray)), w, SLOT(sendBinaryPayload(QByteArray)));
    connect(w, &BtSocketWorker::dbRxFrameDropped, this, &BtManager::dbRxFrameDropped);
    // DB responses are forwarded directly. They bypass onUiServerResponded, so neither the
    // handshake check nor the state report gate sees them.
    connect(w, &BtSocketWorker::serverResponded, this, &BtManager::serverResponded);
    connect(w, &BtSocketWorker::framesResponded, this, &BtManager::framesResponded);
    w->setServiceInfo(databaseServiceInfo());
    QMetaObject::invokeMethod(w, &BtSocketWorker::connectToDevice, Qt::QueuedConnection);
}

void BtManager::handleDbConnectionEstablished()
{
    ZV_ASSERT_OWN_THREAD();
    dbCloseExpected = false;
    dbSoftResetActive = false;
    dbSoftResetRetryArmed = false;
    dbSoftResetRetries = 0;
    dbReady = true;
    // The queue is emptied before sending, so a request added during the loop goes to the new list
    // and does not disturb the iteration. Waiting requests are emitted in their order and ahead of
    // dbConnectionEstablished, so they precede what a directly connected listener sends in answer
    // to it.
    const QList<QJsonObject> queued = std::exchange(pendingDbRequests, {});
    for (const QJsonObject &r : queued)
        emit dbSocketSendData(r);
    emit dbConnectionEstablished();
}

// Sorts errors by link. A DB error under a working UI link leads to a soft reset of the DB link
// alone; other errors are reported, close both links and schedule a reconnection. After a user
// disconnect, errors are ignored.
void BtManager::connectionError(QBluetoothSocket::SocketError e)
{
    ZV_ASSERT_OWN_THREAD();
    if (userDisconnect)
        return;
    const bool fromDb = dbWorker && sender() == dbWorker;
    // During a soft reset a failed DB attempt is expected; the close that follows drives the next
    // retry in dbConnectionClosed.
    if (fromDb && dbSoftResetActive)
        return;
    if (fromDb && btState == ProjectEnums::CONNECTED && uiWorker) {
        // The UI link is healthy: recover the DB link alone.
        dbCloseExpected = true;
        // The reset flags are set before the worker is told to disconnect, because
        // dbConnectionClosed reads them to tell this close from an unexpected one.
        dbSoftResetActive = true;
        dbSoftResetRetries = 0;
        dbSoftResetRetryArmed = false;
        emit resetDatabaseConnectionRequired();
        invokeOnWorker(dbWorker, "disconnectFromDevice");
        return;
    }
    switch (e) {
    case QBluetoothSocket::SocketError::UnknownSocketError:
        emit connectionErrorOccurred(ProjectEnums::UNKOWN_CONN_ERROR);
        break;
    case QBluetoothSocket::SocketError::RemoteHostClosedError:
        emit connectionErrorOccurred(ProjectEnums::HOST_CLOSED_CONNECTION);
        break;
    case QBluetoothSocket::SocketError::HostNotFoundError:
    case QBluetoothSocket::SocketError::ServiceNotFoundError:
        emit connectionErrorOccurred(ProjectEnums::NO_HOST_AVAILABLE);
        break;
    case QBluetoothSocket::SocketError::NetworkError:
        emit connectionErrorOccurred(ProjectEnums::READ_WRITE_ERROR);
        break;
    // Other socket errors are not announced, yet the links are still closed and a reconnection is
    // scheduled below.
    default:
        break;
    }
    invokeOnWorker(uiWorker, "disconnectFromDevice");
    invokeOnWorker(dbWorker, "disconnectFromDevice");
    userDisconnect = false;
    if (!osPairingPending)
        scheduleReconnect();
}

// Cuts the signals both ways before deletion, since deleteLater() keeps the object alive until its
// event loop runs and the worker may be the sender of the signal being handled. The caller must
// clear its own pointer afterwards.
void BtManager::closeWorker(BtSocketWorker *worker)
{
    disconnect(worker, nullptr, this, nullptr);
    disconnect(this, nullptr, worker, nullptr);
    worker->deleteLater();
}

void BtManager::uiConnectionClosed()
{
    ZV_ASSERT_OWN_THREAD();
    if (!uiWorker || sender() != uiWorker)
        return;
    closeWorker(uiWorker);
    uiWorker = nullptr;
    if (stateReports.replaced() > 0)
        qCDebug(lcBt) << "[Bt Manager] state reports replaced unread on the closed UI link:" << stateReports.replaced();
    stateReports.reset(); // a report still waiting is of a link that is gone
    // True for a loss that neither the user nor a pending system pairing explains; such a loss
    // leads to a reconnection instead of a new scan.
    const bool automatic = !userDisconnect && !osPairingPending;
    const bool unreadable = std::exchange(pairingUnreadable, false);
    switch (btState) {
    case ProjectEnums::BTOFF:
    case ProjectEnums::SCANNING:
        break;
    case ProjectEnums::CONNECTED:
        if (automatic) {
            setState(ProjectEnums::BTON);
            scheduleReconnect();
        } else {
            btState = ProjectEnums::SCANNING;
            doStartScanning();
        }
        break;
    default:
        setState(ProjectEnums::BTON);
        // connectionError may already have scheduled the attempt for this same failure.
        // scheduleReconnect then returns true without counting it twice, and scanning starts when
        // no attempt is left or possible.
        if (automatic && !scheduleReconnect()) {
            // After the last attempt the discovery page says the device refused the connection.
            if (unreadable)
                emit connectionErrorOccurred(ProjectEnums::NO_HOST_AVAILABLE);
            // Nothing is left to try: a new scan finds the device again once it is back.
            doStartScanning();
        }
        break;
    }
}

// Decides what a closed DB link means: a step of a soft reset, part of a user disconnect, a sudden
// loss under a healthy UI link, or a loss together with the UI link. The worker is released first,
// because connectToDatabaseService refuses to run while dbWorker is set.
void BtManager::dbConnectionClosed()
{
    ZV_ASSERT_OWN_THREAD();
    if (!dbWorker || sender() != dbWorker)
        return;
    dbReady = false;
    closeWorker(dbWorker);
    dbWorker = nullptr;

    if (dbSoftResetActive || dbCloseExpected) {
        dbCloseExpected = false;
        if (btState != ProjectEnums::CONNECTED) {
            dbSoftResetActive = false;
            dbSoftResetRetryArmed = false;
            dbSoftResetRetries = 0;
            return;
        }
        // The first close of a reset comes from the manager's own disconnect and is not counted.
        // It arms the flag, so each later close counts as a failed retry.
        if (dbSoftResetRetryArmed) {
            ++dbSoftResetRetries;
            if (dbSoftResetRetries > kMaxSoftResetRetries) {
                dbSoftResetActive = false;
                dbSoftResetRetryArmed = false;
                dbSoftResetRetries = 0;
                scheduleReconnect();
                return;
            }
        }
        dbSoftResetRetryArmed = true;
        // With the counter at 0, 1, 2 and 3 the waits are 1000, 1500, 2000 and 2500 ms. The next
        // failure raises it to 4, above the limit of 3, and the soft reset gives way to
        // scheduleReconnect.
        Timing::singleShot(kSoftResetBaseMs + kSoftResetStepMs * dbSoftResetRetries, this, [this] {
            if (!dbSoftResetActive)
                return;
            if (btState != ProjectEnums::CONNECTED) {
                dbSoftResetActive = false;
                dbSoftResetRetryArmed = false;
            } else if (!dbWorker) {
                connectToDatabaseService();
            }
        });
        return;
    }
    if (userDisconnect || osPairingPending) {
        if (btState == ProjectEnums::BTOFF || btState == ProjectEnums::SCANNING)
            return;
        doDisconnectFromDevice();
        doStartScanning();
        return;
    }
    if (btState == ProjectEnums::CONNECTED && uiWorker) {
        dbCloseExpected = true;
        dbSoftResetActive = true;
        dbSoftResetRetries = 0;
        // Armed from the start, because the link is already closed: the next close is a failed
        // retry, not the result of a requested disconnect.
        dbSoftResetRetryArmed = true;
        emit resetDatabaseConnectionRequired();
        Timing::singleShot(kSoftResetBaseMs, this, [this] {
            if (dbSoftResetActive && btState == ProjectEnums::CONNECTED && !dbWorker)
                connectToDatabaseService();
        });
        return;
    }
    scheduleReconnect();
}

// Starts a soft reset on request. It just closes the link; dbConnectionClosed sees the flags and
// opens it again after the delay.
void BtManager::resetDatabaseConnection()
{
    ZV_ASSERT_OWN_THREAD();
    emit resetDatabaseConnectionRequired();
    dbSoftResetActive = true;
    dbSoftResetRetries = 0;
    dbSoftResetRetryArmed = false;
    invokeOnWorker(dbWorker, "disconnectFromDevice");
    dbCloseExpected = true;
}

// Pending attempts are not stacked: a second call while one waits returns true and uses up no
// attempt. False means that no address is known, the adapter is off or the three attempts are
// spent.
bool BtManager::scheduleReconnect()
{
    if (reconnectScheduled)
        return true;
    if (lastMac.isEmpty() || btState == ProjectEnums::BTOFF)
        return false;
    if (reconnectAttempts >= kMaxReconnects)
        return false;
    const int delay = qMin(kReconnectBaseMs << reconnectAttempts, kReconnectCapMs);
    ++reconnectAttempts;
    reconnectScheduled = true;
    if (verbose)
        qCDebug(lcBt) << "[Bt Manager - scheduleReconnect] in" << delay << "ms";
    // A user disconnect in between cancels the attempt.
    Timing::singleShot(delay, this, [this, generation = reconnectGeneration] {
        if (generation == reconnectGeneration)
            attemptReconnectNow();
    });
    return true;
}

void BtManager::attemptReconnectNow()
{
    ZV_ASSERT_OWN_THREAD();
    reconnectScheduled = false;
    if (lastMac.isEmpty() || btState == ProjectEnums::BTOFF)
        return;
    // Without a UI worker the whole connection is rebuilt, with reconnecting set just for the
    // duration of the call. With the UI link still up, as after a soft reset has given up, the DB
    // link alone is tried again.
    if (!uiWorker) {
        reconnecting = true;
        doConnectToDevice(lastMac);
        reconnecting = false;
    } else if (dbAllowed && btState == ProjectEnums::CONNECTED && !dbWorker) {
        dbCloseExpected = true;
        dbSoftResetActive = true;
        connectToDatabaseService();
    }
}

// Sets the flags first and closes the links last, so the closes and errors that follow are read as
// wanted. btState is not touched here; uiConnectionClosed moves it on when the worker reports the
// close.
void BtManager::doDisconnectFromDevice()
{
    ZV_ASSERT_OWN_THREAD();
    userDisconnect = true;
    reconnectAttempts = 0;
    reconnectScheduled = false;
    // Clearing reconnectScheduled does not stop a timer already running; the new generation makes
    // that timer do nothing when it fires.
    ++reconnectGeneration;
    dbReady = false;
    dbConnectScheduled = false;
    handshakeOk = false;
    protocolAttempts = 0;
    frameMode = BtSocketWorker::NewRawFrame;
    dbAllowed = false;
    invokeOnWorker(uiWorker, "disconnectFromDevice");
    invokeOnWorker(dbWorker, "disconnectFromDevice");
}
