/*
 * Keeps the published record of the connected device in step with its state reports, sends changed
 * settings back, and decides after a report whether the database copy starts or turns to new
 * results. A report is applied to a copy of the record, and the copy is published only when it was
 * accepted. Settings leave by signal: the outcome comes back through m_lastSendOk, which
 * requestNewSettingsShadow writes while the emit is still running. The database side is reached
 * only through the hooks in m_sync.
 */
#include "device/DeviceStateController.h"
#include "LogCategories.h"

#include "BtManager.h"
#include "FreeHeap.h"
#include "LogCategories.h"
#include "ProjectEnums.h"
#include "device/BluetoothControl.h"

#include <QDebug>
#include <QRegularExpression>

#include <utility>

DeviceStateController::DeviceStateController(BluetoothControl *bluetooth, bool verbose, QObject *parent)
    : QObject(parent)
    , m_bluetooth(bluetooth)
    , m_verbose(verbose)
    , m_state(new DeviceState(this))
{
    // Each start() begins the two seconds anew, so the heap is released after a burst of reports
    // and not within it: starts at 0, 1 and 1.5 s give one release at 3.5 s.
    m_releaseHeap.setSingleShot(true);
    m_releaseHeap.setInterval(2000);
    connect(&m_releaseHeap, &QTimer::timeout, this, [] { FreeHeap::release(); });
    // A disconnection drops the link's threads and buffers, with them what they kept.
    if (m_bluetooth)
        connect(m_bluetooth, &BluetoothControl::bluetoothStatusChanged, this, [this] { m_releaseHeap.start(); });
}

void DeviceStateController::initDeviceShadow()
{
    // Reset works on a copy of the current record, so whatever reset() leaves alone carries over,
    // and readers go from the old record to the reset one in a single change.
    DeviceShadowRecord next = record();
    next.reset();
    m_state->setRecord(next);
    // Forgotten so that the same fault is logged again on the next connection.
    m_lastWarning.clear();
    setStateRefused(false);
    m_releaseHeap.start();
}

void DeviceStateController::setStateRefused(bool refused)
{
    // std::exchange stores the new value and returns the old one: the signal goes out only on a
    // real change, and its listeners already read the new flag.
    if (std::exchange(m_stateRefused, refused) != refused)
        emit stateRefusedChanged();
}

void DeviceStateController::warnOnce(const QString &text)
{
    // Compared with the previous text alone: faults A, A, B, A give three lines.
    if (text == m_lastWarning)
        return;
    m_lastWarning = text;
    qCWarning(lcSync).noquote() << text;
}

bool DeviceStateController::parseDeviceShadow(const QJsonObject &payload)
{
    // Applied to a copy, so a refused report leaves the published record untouched. A report with
    // only some members not taken is still adopted, with a warning.
    DeviceShadowRecord next = record();
    const DeviceShadowRecord::Applied applied = next.apply(payload);
    if (!applied.refusal.isEmpty()) {
        warnOnce(QStringLiteral("Device state report refused: ") + applied.refusal);
        setStateRefused(true);
        return false;
    }
    m_state->setRecord(next);
    setStateRefused(false);
    if (!applied.notTaken.isEmpty())
        warnOnce(QStringLiteral("Device state report: members of another type or range not taken: ") +
                 applied.notTaken.join(QStringLiteral(", ")));
    else
        m_lastWarning.clear();
    // The link follows the firmware only when the report carried a version. The answer is read
    // from the record published above, so setRecord has to come first.
    BtManager *manager = m_bluetooth ? m_bluetooth->manager() : nullptr;
    if (applied.versionPresent && manager) {
        const bool modern = deviceSupportsModernDbSync();
        manager->setFileTransferSocket(modern);
        manager->setFirmwareSessionFraming(modern);
    }
    return true;
}

bool DeviceStateController::deviceSupportsModernDbSync() const
{
    return DeviceShadowRecord::supportsModernDbSync(record().softwareVersion);
}

bool DeviceStateController::isValidUpdateFolder(const QString &folder)
{
    // Anchored, so the whole text must match: "ab1" passes, while "ab-1", an empty text and eleven
    // letters do not.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Za-z]{1,10}")));
    return pattern.match(folder).hasMatch();
}

bool DeviceStateController::updateSettings(const QString &key, const QJsonValue &value)
{
    // An updateFolder that is not a string takes the ordinary path below and is sent like another
    // setting.
    if (value.isString() && key == QLatin1String("updateFolder")) {
        if (!isValidUpdateFolder(value.toString())) {
            qCWarning(lcApp) << "[DeviceStateController] Update folder refused: only 1 to 10 letters or digits";
            return false;
        }
        DeviceShadowRecord next = record();
        next.setUpdateFolder(value.toString());
        m_state->setRecord(next);
        return true;
    }
    QJsonObject settings = record().settingsJson();
    settings.insert(key, value);
    // The request goes out through MainController's direct connection to requestNewSettingsShadow,
    // which records whether it was sent.
    m_lastSendOk = false;
    // The handler must run inside this emit: with a queued connection the next line would read the
    // false set above, before anything was sent.
    emit newSettingsShadow(settings);
    return m_lastSendOk;
}

bool DeviceStateController::restoreSettings()
{
    QJsonObject settings = record().settingsJson();
    // Both flags go into a copy of the settings; the published record does not show them.
    settings.insert(QStringLiteral("eraseData"), true);
    settings.insert(QStringLiteral("factoryReset"), true);
    m_lastSendOk = false;
    emit newSettingsShadow(settings);
    return m_lastSendOk;
}

bool DeviceStateController::requestNewSettingsShadow(const QJsonObject &settings)
{
    // Cleared first, so that an early return also reads as "not sent" to a caller that emitted the
    // signal.
    m_lastSendOk = false;
    if (!m_bluetooth || m_bluetooth->status() != ProjectEnums::CONNECTED) {
        if (m_verbose)
            qCDebug(lcApp) << "[DeviceStateController] Cannot send shadow. Bluetooth is not connected";
        return false;
    }
    const QJsonObject request{{QStringLiteral("request"), QStringLiteral("newSettings")},
                              {QStringLiteral("payload"), settings}};
    m_lastSendOk = m_bluetooth->sendRequest(request);
    if (!m_lastSendOk && m_verbose)
        qCDebug(lcApp) << "[DeviceStateController] Cannot send shadow. SOCKET is BUSY";
    return m_lastSendOk;
}

bool DeviceStateController::handleStateReport(const QJsonObject &payload)
{
    // A report that arrives shows the link to be alive whatever the status says. After a manual
    // disconnect the status is left alone, so that a late report does not undo the user's choice.
    if (m_bluetooth && m_bluetooth->status() != ProjectEnums::CONNECTED && m_bluetooth->manager() &&
        m_bluetooth->manager()->hasUiWorker() && !m_bluetooth->isManualDisconnect()) {
        if (m_verbose)
            qCDebug(lcApp) << "[DeviceStateController] SHADOW while not CONNECTED but UI socket alive — healing BT UI "
                              "to CONNECTED";
        m_bluetooth->healToConnected();
    }

    // Taken before parsing, which replaces the record they are read from.
    const int before = resultCount();
    const int patientBefore = record().patientID;
    const bool adopted = parseDeviceShadow(payload);
    // Started for a refused report too, since its parsed payload leaves free heap as well.
    m_releaseHeap.start();
    if (!adopted)
        return false; // the record is as before: nothing for the interface or the copy
    // Going from 3 to 5 results counts as new by number; going from 5 results of patient 7 to 2 of
    // patient 8 counts by the changed patient; a new patient without results does not count.
    const int after = resultCount();
    emit deviceShadowUpdated();

    // A hook that is not set gives the default of its return type, false for the bool ones.
    // packetQueueEmpty is tested apart below because its absence must count as true.
    auto call = [](const auto &fn) {
        return fn ? fn() : decltype(fn())();
    };
    if (m_bluetooth && m_bluetooth->isJustUiConnected()) {
        if (!deviceSupportsModernDbSync()) {
            // Cleared although nothing starts, or each later report would end up in this branch
            // again.
            m_bluetooth->clearJustUiConnected();
            qCDebug(lcApp) << "[DeviceStateController] FW < 8.1.0 — skip DB sync (UI + firmware update only)";
        } else if (!call(m_sync.syncInProgress)) {
            if (m_sync.requestDatabase)
                m_sync.requestDatabase();
        } else {
            // The copy the connection started is under way: this report has done the first
            // report's work, so later ones are read for new results; one that already shows more
            // results than the record held turns the copy to them now.
            m_bluetooth->clearJustUiConnected();
            if (m_verbose)
                qCDebug(lcApp) << "[SYNC] SHADOW after reconnect — sync already running, skip requestDatabase";
            if (before > 0 && after > before && call(m_sync.newResultRule))
                return true;
        }
    } else if (after > before || (after > 0 && record().patientID != patientBefore)) {
        // Another patient with results: the reports in between (its first results) may have
        // been replaced unread by this one when the device sent them faster than they are read.
        if (call(m_sync.newResultRule))
            return true;
    }

    // A result left waiting starts a run here once no packet is queued and no run is under way.
    if (call(m_sync.dbIdIgnored) && (m_sync.packetQueueEmpty ? m_sync.packetQueueEmpty() : true) &&
        !call(m_sync.syncInProgress) && m_sync.requestDatabase)
        m_sync.requestDatabase();
    return true;
}
