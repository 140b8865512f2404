/*
 * Builds the application's services in one constructor, joins their signals to its own, and passes
 * the interface's calls on to them. Slow work runs elsewhere: database stores, database
 * initialisation and DICOM files on their own threads, the translation check in async tasks;
 * results come back as signals to this object's thread. Settings live in m_settings, which several
 * jobs read through lambdas at the time of use, so a change needs no new set-up. Construction
 * order matters: folders, then settings, then the jobs that read them. Bluetooth and some cloud
 * requests can be held until firstFrameShown(). The destructor ends the threads before the objects
 * they use go.
 */
#include "MainController.h"
#include "LogCategories.h"

#include <algorithm>

#include "cloud/ConnectivityCheck.h"
#include "device/BluetoothControl.h"
#include "device/DeviceStateController.h"

#include "DbController.h"
#include "LanguageCodes.h"
#include "OwnerOnly.h"
#include "SiteConfig.h"
#include "Timing.h"
#include "cloud/SupportTicketJob.h"
#include "cloud/UpdateJobs.h"
#include "cloud/UploadJobs.h"
#include "device/DeviceShadowKeys.h"
#include "device/PriorityTransfers.h"
#include "device/SupportArchive.h"
#include "patients/PatientService.h"
#include "reports/DetailedResultsJobRunner.h"
#include "reports/DicomRequestMap.h"
#include "reports/DicomWrapperProxy.h"
#include "reports/ImagingModule.h"
#include "reports/ReportController.h"
#include "settings/FileChooser.h"
#include "settings/InterfaceTexts.h"
#include "settings/LanguageDatabase.h"
#include "settings/QtTranslations.h"
#include "settings/StagingLeftovers.h"
#include "sync/DatabaseSync.h"
#include "sync/SyncStore.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDebug>

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <utility>

#include <climits>
#include <cmath>
#include <utility>

namespace {
// 30 * 60 * 1000 = 1,800,000 ms, half an hour without input. The value passes through Timing
// before it reaches the timer, so the real wait can be a scaled one.
constexpr int InactivityMs = 30 * 60 * 1000;
// While the inactivity ran out during a copy, how often the copy's end is looked for.
constexpr int LogoutAfterCopyPollMs = 1000;
// A database that another program holds at start is tried again this often until it is free.
constexpr int DatabaseInUseRetryMs = 3000;
// The usual bounds of stopThread(), not limits: a worker that needs 7 s gets a warning after 5 s
// and is still waited for until it ends.
constexpr unsigned long DbWorkerStopMs = 5000;
constexpr unsigned long DicomStopMs = 2000;
// Handed to BluetoothControl::stop(), not to stopThread().
constexpr unsigned long BtStopMs = 3000;

// Stops a thread: its event loop is asked to end, and the job it runs (a store, a DICOM file) is
// let finish, however long it takes; a thread cut off mid-job would abort the process and leave a
// half-written file. A thread still running after its usual bound is said once.
void stopThread(QThread *thread, unsigned long usualMs, const char *name)
{
    // quit() takes effect when control returns to the thread's event loop, so a job that is
    // running completes first and jobs still queued behind it are not started.
    thread->quit();
    // wait() gives false when the time ran out with the thread still running; the second wait()
    // further down has no time limit.
    if (thread->wait(usualMs))
        return;
    qCWarning(lcApp) << "[MainController] the" << name << "thread is still finishing its job; waiting for it";
    thread->wait();
}
} // namespace

// Makes the services in the order of their dependencies. With bluetoothAfterFirstFrame the
// Bluetooth control object exists at once, but its init() is left to firstFrameShown() or to the
// first command that goes through startedBluetooth().
MainController::MainController(QObject *parent, bool bluetoothAfterFirstFrame)
    : QObject(parent)
    , m_bluetoothHeld(bluetoothAfterFirstFrame)
{
    // Comes first because it fills the path members that nearly everything below is built with. On
    // a first run it also writes the default settings file, which loadSettings() then reads.
    createAppFolders();
    StagingLeftovers::remove(appDataDir);
    // Has to precede the SiteConfig::value() calls further down, which the PIN lock is built from.
    SiteConfig::setSettingsDir(settingsDir);

    // Two views of the same stored options: both get the same stored values and the same device
    // units, and differ in the follow rule alone. Whoever updates one must update the other, as
    // publishStoredDisplayOptions() and publishDeviceUnits() do.
    m_displayOptions = new DisplayOptions(this);
    m_deviceDisplayOptions = new DisplayOptions(this);
    m_deviceDisplayOptions->setFollow(DisplayOptionsRule::Follow::Always);
    loadSettings();
    publishStoredDisplayOptions();
    pinLock = std::make_unique<PinLock>(settingsDir, patientsDir, SiteConfig::value(SiteConfig::RecoverySalt),
                                        SiteConfig::value(SiteConfig::FieldCipherPassphrase));

    // Installed on the application object, the filter sees the events of the objects in the
    // application's thread, whichever window or item they are for. It can be called before the
    // timers below exist, hence the null checks in eventFilter().
    qApp->installEventFilter(this);

    // Runs before the synchronisation and the priority transfers are made, so the hooks set up in
    // it look at those pointers when they are called and not now.
    initBluetoothManager();

    inactivityTimer = new QTimer(this);
    // Single shot and not started here: the first input event, or resetInactivityTimer(), starts
    // the count.
    inactivityTimer->setSingleShot(true);
    inactivityTimer->setInterval(Timing::scaled(InactivityMs));
    connect(inactivityTimer, &QTimer::timeout, this, &MainController::inactivityRanOut);
    // The inactivity counts the user's input only, never the device's link: a copy that runs when
    // it is over delays the logout until the copy ends, and no longer.
    logoutAfterCopyTimer = new QTimer(this);
    // Left as a repeating timer: a tick that finds the copy still running does nothing, and the
    // next one looks again.
    connect(logoutAfterCopyTimer, &QTimer::timeout, this, &MainController::logoutOnceCopied);

    // Without a parent, since Qt refuses to move an object that has one to another thread. The
    // destructor therefore deletes the worker and its thread by hand.
    dbWorker = new DbController(patientsDir);
    dbWorkerThread = new QThread();
    dbWorker->moveToThread(dbWorkerThread);
    connect(dbWorkerThread, &QThread::started, this, [this]() {
        if (verboseLogging)
            qCDebug(lcApp) << "[MainController] Database worker thread started";
    });
    // Queued, so the handler runs in this object's thread although the worker emits from its own.
    connect(dbWorker, &DbController::finished, this, &MainController::dbSavePatientFinished, Qt::QueuedConnection);
    dbWorkerThread->start(QThread::InheritPriority);
    dbWorkerRunning = true;
    // m_sync is set from here on; the connection on the next line needs it.
    createDatabaseSync();
    // A second way to the delayed logout beside the poll: a status change at the copy's end logs
    // out at once instead of at the next tick. Without a pending logout, logoutOnceCopied()
    // returns without effect.
    connect(m_sync, &DatabaseSync::dbStatusChanged, this, &MainController::logoutOnceCopied);

    detailedResultsJobs = new DetailedResultsJobRunner(detailedResultsDir, this);
    connect(detailedResultsJobs, &DetailedResultsJobRunner::sendSurfaces2QML, this, &MainController::sendSurfaces2QML);
    connect(detailedResultsJobs, &DetailedResultsJobRunner::detailedResultsImagesSaved, this,
            &MainController::detailedResultsImagesSaved);

    dicomThread = new QThread(this);
    // No parent, again because it moves to another thread. The thread's finished signal deletes
    // it, so no other place may delete it.
    dicomWrapper = new DicomWrapperProxy(nullptr);
    dicomWrapper->moveToThread(dicomThread);
    connect(dicomWrapper, &DicomWrapperProxy::dicomCreated, this, &MainController::onDicomGenerationCompleted);
    connect(dicomThread, &QThread::finished, dicomWrapper, &QObject::deleteLater);
    dicomThread->start(QThread::InheritPriority);

    // The two lambdas are called when a report needs the values, so a PDF setting or a language
    // changed after this point still reaches the next report.
    m_reports = new ReportController(
        appDataDir, [this]() { return m_settings.pdf; }, [this]() { return m_settings.language; }, this);
    m_reports->setImageJobFactory(&ImagingModule::createDetailedResults);
    connect(m_reports, &ReportController::pdfReportStart, this, &MainController::pdfReportStart);
    connect(m_reports, &ReportController::pdfReportFinished, this, &MainController::pdfReportFinished);
    // The DICOM file of a report follows its PDF, from the arguments of that report.
    connect(m_reports, &ReportController::dicomStepRequested, this, [this](bool) {
        // generateDicomReport() works from the member reportRequest, so the request of the report
        // just drawn is copied there first. The signal's own bool is not used.
        reportRequest = m_reports->request();
        generateDicomReport();
    });
    patientService(); // removes an export file a crash left behind

    // Needs the loaded settings: the upload consent and the column of the interface texts are
    // taken from them.
    createCloudJobs();
    initPriorityTransfers();
    // From here on saveSettings() emits its failure directly instead of through the event queue.
    m_constructed = true;
}

// Ends things in the order of their use: the event filter first, then the database worker, the
// reports, a running initialisation, the DICOM thread and Bluetooth. A QThread destroyed while it
// still runs aborts the process, so each thread is waited for before its object goes.
MainController::~MainController()
{
    if (verboseLogging)
        qCDebug(lcApp) << "[MainController::Destructor] Cleaning up resources";
    // Removed before anything else, so that no input event reaches the timers of a half-destroyed
    // controller.
    qApp->removeEventFilter(this);

    if (dbWorkerThread || dbWorker) {
        if (verboseLogging)
            qCDebug(lcApp) << "[MainController::Destructor] Stopping persistent database worker";
        // Set before the worker is waited for; onDbInitFinished() reads it and then plans no
        // further try.
        cleanupInProgress = true;
        if (m_sync)
            m_sync->setCleanupInProgress();
        if (dbWorkerThread) {
            // A store pausing between busy retries gives up at once.
            dbWorkerThread->requestInterruption();
            stopThread(dbWorkerThread, DbWorkerStopMs, "database worker");
            // Possible only because stopThread() returns after the thread has ended, not after a
            // timeout.
            delete dbWorkerThread;
        }
        // With its thread ended, the worker runs nothing any more and can be deleted from this
        // thread.
        delete dbWorker;
        dbWorker = nullptr;
        dbWorkerThread = nullptr;
        dbWorkerRunning = false;
        if (verboseLogging)
            qCDebug(lcApp) << "[MainController::Destructor] Database worker cleaned up";
    }

    delete m_reports; // waits for a report still being drawn
    m_reports = nullptr;
    if (dbLoaderThread) {
        // An initialisation still running holds its own connection; let it end first.
        dbLoaderThread->quit();
        dbLoaderThread->wait(); // the loader went with its thread's end
        delete dbLoaderThread;
        // Only the pointer is cleared: the loader was deleted through the deleteLater connection
        // made in loadDatabase().
        dbLoader = nullptr;
        dbLoaderThread = nullptr;
    }

    // The thread has this object as parent, and the parent's destruction would delete it while
    // running; stopping it here prevents that. The wrapper goes with the thread's finished signal,
    // so its pointer is just cleared.
    if (dicomThread) {
        stopThread(dicomThread, DicomStopMs, "DICOM");
        dicomWrapper = nullptr;
    }

    if (bluetooth)
        bluetooth->stop(BtStopMs);

    if (verboseLogging)
        qCDebug(lcApp) << "[MainController::Destructor] Cleanup complete";
}

// Fills the path members, makes the folders and, on a first run, the settings file. It can be
// repeated at each start: settings are written only if their folder is absent, and the modes of
// existing folders are set again.
void MainController::createAppFolders()
{
    appDataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Mind the endings: bluetoothDir, patientsDir and appDataDir have no trailing slash, so
    // "/Databases" is appended to patientsDir with its own. The other four end in one, and a file
    // name can follow directly.
    bluetoothDir = appDataDir + QStringLiteral("/bluetooth");
    patientsDir = appDataDir + QStringLiteral("/patients");
    detailedResultsDir = appDataDir + QStringLiteral("/detailedResults/");
    pdfReportDir = appDataDir + QStringLiteral("/pdfReport/");
    settingsDir = appDataDir + QStringLiteral("/settings/");
    deviceLogsDir = appDataDir + QStringLiteral("/deviceLogs/");

    // Every folder of the tree is its user's alone, also one made before under another umask.
    for (const QString &dir :
         {appDataDir, bluetoothDir, patientsDir, patientsDir + QStringLiteral("/Databases"), detailedResultsDir,
          pdfReportDir, deviceLogsDir, appDataDir + QStringLiteral("/screening")})
        OwnerOnly::makeFolder(dir);
    // A missing settings folder marks the first run. It is left out of the list above because
    // making it there would hide that. If the folder exists and just settings.ini is lost,
    // loadSettings() writes the defaults.
    if (!QDir(settingsDir).exists()) {
        OwnerOnly::makeFolder(settingsDir);
        applyDefaultConfiguration();
        saveSettings();
    }
    // Files an earlier version left readable by every account: the patient database with its
    // journals and backups, the login files, the settings, the paired devices, the screening
    // configuration. The translation database sets its own modes (LanguageDatabase).
    const QString databases = patientsDir + QStringLiteral("/Databases");
    OwnerOnly::restrictFolder(databases, {QFileInfo(LanguageDatabase::databaseFile(databases)).fileName(),
                                          QFileInfo(LanguageDatabase::iniFile(databases)).fileName()});
    for (const QString &dir : {settingsDir, bluetoothDir, appDataDir + QStringLiteral("/screening"), patientsDir})
        OwnerOnly::restrictFolder(dir);
}

// ---- Bluetooth control ------------------------------------------------------------------

void MainController::initBluetoothManager()
{
    // The Bluetooth control reaches the synchronisation, the transfers and the device state
    // through these functions alone. It is built before all three, so each hook reads the member
    // at the time of the call and does nothing, or answers false, while it is still null.
    BluetoothControl::Hooks hooks;
    hooks.syncRunning = [this] {
        return m_sync && m_sync->syncRunning();
    };
    hooks.clearSyncState = [this] {
        if (m_sync)
            m_sync->clearSyncState();
    };
    hooks.markDatabaseSynced = [this](bool interrupted) {
        if (m_sync)
            m_sync->markDatabaseSynced(interrupted);
    };
    hooks.dropPriorityTransfers = [this] {
        if (transfers)
            transfers->dropForLostConnection();
    };
    hooks.cancelLogsExport = [this] {
        if (transfers)
            transfers->prepareUserDisconnect();
    };
    hooks.initDeviceShadow = [this] {
        if (device)
            device->initDeviceShadow();
    };
    bluetooth = new BluetoothControl(this, this, bluetoothDir, std::move(hooks), lcBt().isDebugEnabled());
    // Most connections from here on join a signal to a signal: the interface listens to this
    // object, not to the control behind it.
    connect(bluetooth, &BluetoothControl::bluetoothStatusChanged, this, &MainController::bluetoothStatusChanged);
    connect(bluetooth, &BluetoothControl::pairedDevicesListChanged, this, &MainController::pairedDevicesListChanged);
    connect(bluetooth, &BluetoothControl::btConnectionErrorOccurred, this, &MainController::relayConnectionError);
    connect(bluetooth, &BluetoothControl::btScanErrorOccurred, this, &MainController::btScanErrorOccurred);
    connect(bluetooth, &BluetoothControl::newAlias, this, &MainController::newAlias);
    connect(bluetooth, &BluetoothControl::bluetoothSecurityRequested, this,
            &MainController::bluetoothSecurityRequested);
    connect(bluetooth, &BluetoothControl::badSecurityCode, this, &MainController::badSecurityCode);
    connect(bluetooth, &BluetoothControl::startScanningStarted, this, &MainController::startScanningStarted);
    connect(bluetooth, &BluetoothControl::bluetoothStatusRetrieved, this, &MainController::bluetoothStatusRetrieved);
    // Made after the control, which it takes as its way to the device, and before
    // bluetooth->init(), so it is in place when the first status arrives.
    device = new DeviceStateController(bluetooth, verboseLogging, this);
    // Before the pages' reactions to the same news: they read the options as they now are.
    connect(device, &DeviceStateController::deviceShadowUpdated, this, &MainController::publishDeviceUnits);
    connect(bluetooth, &BluetoothControl::bluetoothStatusChanged, this, [this] {
        if (bluetooth->status() != ProjectEnums::CONNECTED)
            publishDeviceUnits(); // the device gone: its units go
    });
    // Together with the connection to requestNewSettingsShadow() below this makes a loop through
    // the public signal: the device controller announces an object, this class emits it as its
    // own, and the slot gives it back to the device controller for sending. updateScreeningCfg()
    // enters the same path by emitting the signal itself.
    connect(device, &DeviceStateController::newSettingsShadow, this, &MainController::newSettingsShadow);
    // Connected after publishDeviceUnits() above, and Qt runs direct slots in the order of their
    // connection. Moved before it, the pages would react with the old units.
    connect(device, &DeviceStateController::deviceShadowUpdated, this, &MainController::deviceShadowUpdated);
    connect(device, &DeviceStateController::stateRefusedChanged, this, &MainController::deviceStateRefusedChanged);
    // The one way a settings object reaches the device: a second connection would send it twice.
    connect(this, &MainController::newSettingsShadow, this, &MainController::requestNewSettingsShadow);
    // When held, nothing is started here; startedBluetooth() does it later.
    if (!m_bluetoothHeld)
        bluetooth->init();
}

// User commands to the device go through here, so a command given before the first frame starts
// Bluetooth itself. The status and paired-list properties, and the updates coming back from the
// link, use the member directly and start nothing.
BluetoothControl *MainController::startedBluetooth() const
{
    // The manager's construction asks the system for its adapter (D-Bus round trips on Linux):
    // held for the first frame, it is made at the first call before that. The two properties'
    // reads do not make it (their change signals would come inside a binding reading them).
    bluetooth->init(true);
    return bluetooth;
}

int MainController::bluetoothStatus() const
{
    return bluetooth->status();
}

QString MainController::pairedDevicesList() const
{
    return bluetooth->pairedDevicesList();
}

void MainController::startScanning()
{
    startedBluetooth()->startScanning();
}

void MainController::deletePairedDevice(QString macAddress)
{
    startedBluetooth()->deletePairedDevice(macAddress);
}

void MainController::connectToDevice(QString macAddress)
{
    startedBluetooth()->connectToDevice(macAddress);
}

void MainController::disconnectFromDevice()
{
    startedBluetooth()->disconnectFromDevice();
}

void MainController::sendBtSecurityCode(QString securityCode)
{
    startedBluetooth()->sendBtSecurityCode(securityCode);
}

bool MainController::isNoLocalAdapterAvailable()
{
    return startedBluetooth()->isNoLocalAdapterAvailable();
}

void MainController::manualDisconnectCheck()
{
    startedBluetooth()->manualDisconnectCheck();
}

void MainController::isDeviceNotConnectedPageActive(bool isActive)
{
    startedBluetooth()->isDeviceNotConnectedPageActive(isActive);
}

void MainController::getBluetoothStatus()
{
    startedBluetooth()->getBluetoothStatus();
}

void MainController::setAlias(QString alias)
{
    startedBluetooth()->setAlias(alias);
}

QString MainController::getAlias()
{
    return startedBluetooth()->getAlias();
}

// Maps the "response" field of a device message to the method that takes it. The table is built
// once, at the first call. A new kind of message needs a row here and a method with the same two
// parameters; the kind is passed along so that methods serving several rows can tell them apart.
const QHash<QString, MainController::ResponseHandler> &MainController::responseHandlers()
{
    static const QHash<QString, ResponseHandler> handlers{
        {QStringLiteral("shadowAvailable"), &MainController::stateReportArrived},
        {QStringLiteral("database"), &MainController::databaseRecordsArrived},
        {QStringLiteral("databaseAbe"), &MainController::databaseFramesArrived},
        {QStringLiteral("databaseKer"), &MainController::databaseFramesArrived},
        {QStringLiteral("fileTransfer"), &MainController::transferResponseArrived},
        {QStringLiteral("fileResult"), &MainController::transferResponseArrived},
        {QStringLiteral("firmwareUpdateResult"), &MainController::transferResponseArrived},
    };
    return handlers;
}

// Sends one JSON message of the device to its handler. A message whose kind is missing, no string
// or not in the table is dropped without an error, so unknown kinds from other firmware do no harm
// here.
void MainController::handleBtServerResponse(QJsonObject serverResponse)
{
    const QJsonValue kindValue = serverResponse.value(QStringLiteral("response"));
    const QString kind = kindValue.isString() ? kindValue.toString() : QString();
    if (verboseLogging)
        qCDebug(lcApp) << kind << "[MainController]: Server Response";
    // value() gives the null default for an unknown kind, which the check below turns into no
    // call.
    const ResponseHandler handler = responseHandlers().value(kind, nullptr);
    // A message without a payload passes an undefined value on; its toObject() is an empty object,
    // so the handlers must cope with missing fields.
    if (handler)
        (this->*handler)(kind, serverResponse.value(QStringLiteral("payload")));
}

// The transfers hear of the report only if the device controller accepted it, but the Bluetooth
// side is told in both cases that the report was dealt with.
void MainController::stateReportArrived(const QString &, const QJsonValue &payload)
{
    if (device->handleStateReport(payload.toObject()))
        transfers->onDeviceStateReport();
    bluetooth->stateReportTaken();
}

void MainController::handleBtFramesResponse(const QJsonObject &response, const FrameChunk &frames)
{
    // Any other kind, "databaseKer" included, counts as not aberrometry. These frames come with
    // their data already split off in a chunk and therefore do not pass through the handler table.
    const bool aberrometry = response.value(QLatin1String("response")).toString() == QLatin1String("databaseAbe");
    m_sync->framesArrived(aberrometry, response.value(QLatin1String("payload")).toObject(), frames);
}

void MainController::updateBluetoothStatus(int status, QString name, QString mac, QString error)
{
    bluetooth->updateBluetoothStatus(status, name, mac, error);
}

void MainController::updateListOfPairedDevices(QString nameMacList)
{
    bluetooth->updateListOfPairedDevices(nameMacList);
}

void MainController::handleBtConnectionError(ProjectEnums::BluetoothConnectionError error)
{
    bluetooth->handleBtConnectionError(error);
}

void MainController::handleBtScanError(ProjectEnums::BluetoothScanError error)
{
    bluetooth->handleBtScanError(error);
}

void MainController::checkLocalAdapterMacSlot()
{
    bluetooth->checkLocalAdapterMacSlot();
}

void MainController::transferResponseArrived(const QString &kind, const QJsonValue &payload)
{
    // Answers that arrive before the transfers are made, or without them, are ignored.
    if (transfers)
        transfers->handleResponse(kind, payload);
}

DeviceState *MainController::deviceState() const
{
    return device->state();
}

const DeviceShadowRecord &MainController::deviceRecord() const
{
    return device->record();
}

bool MainController::deviceStateRefused() const
{
    return device->stateRefused();
}

bool MainController::updateSettings(QString key, QString value)
{
    return device->updateSettings(key, value);
}

bool MainController::updateSettings(QString key, int value)
{
    return device->updateSettings(key, value);
}

bool MainController::updateSettings(QString key, bool value)
{
    return device->updateSettings(key, value);
}

bool MainController::restoreSettings()
{
    return device->restoreSettings();
}

QString MainController::connectedDatabase()
{
    // The serial number stands for the device's database. The record is not emptied by a new
    // connection until its first state arrives, so a filled value alone does not prove that this
    // device is connected now.
    return device->record().serialNumber;
}

bool MainController::deviceSupportsModernDbSync()
{
    return device->deviceSupportsModernDbSync();
}

void MainController::requestNewSettingsShadow(QJsonObject settingsShadow)
{
    device->requestNewSettingsShadow(settingsShadow);
}

// Watches for user input and restarts the inactivity count. It takes no event away: the base class
// answers false, and the event goes on to its target.
bool MainController::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // Presses, moves, wheel and touches count as activity. Events such as timers, paints and
    // device messages fall to the default branch, otherwise an unattended window would stay logged
    // in.
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        // Starting a running timer begins its full time again: input after 29 minutes moves the
        // logout to 30 minutes after that input. One event can pass here several times on its way
        // through the objects, which changes nothing.
        if (inactivityTimer)
            Timing::start(inactivityTimer, InactivityMs);
        // Input during a copy that was delaying the logout cancels that logout; the user is back
        // and the count starts anew.
        if (logoutAfterCopyTimer)
            logoutAfterCopyTimer->stop();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// The effect of an input event for a caller that has none to show: restarts the count and drops a
// logout waiting for a copy.
void MainController::resetInactivityTimer()
{
    if (inactivityTimer)
        Timing::start(inactivityTimer, InactivityMs);
    if (logoutAfterCopyTimer)
        logoutAfterCopyTimer->stop();
}

void MainController::inactivityRanOut()
{
    // Logging out is put off while a copy runs. Example: the time is over at minute 30 and the
    // copy ends at minute 34; the logout then follows at the status change or at the next poll,
    // unless input came in between.
    if (m_sync && m_sync->syncRunning()) {
        Timing::start(logoutAfterCopyTimer, LogoutAfterCopyPollMs);
        return;
    }
    emit inactivityLogout();
}

// Called by the poll timer and by each change of the database status. The running timer is the
// mark that a logout is pending; without that check an ordinary status change would log the user
// out.
void MainController::logoutOnceCopied()
{
    if (!logoutAfterCopyTimer->isActive() || (m_sync && m_sync->syncRunning()))
        return;
    // Stopped before the signal, so a further status change or tick finds nothing pending and the
    // logout is sent once.
    logoutAfterCopyTimer->stop();
    emit inactivityLogout();
}

int MainController::getDetailedResults(QVariantList zernikeCoefficients, QVariantList autorrefractionOneEye,
                                       QVariantList subjectiveRefractionOneEye, QVariantList currentGlassesOneEye,
                                       float pupilSize, int cylinderNotation)
{
    return detailedResultsJobs->getDetailedResults(zernikeCoefficients, autorrefractionOneEye,
                                                   subjectiveRefractionOneEye, currentGlassesOneEye, pupilSize,
                                                   cylinderNotation);
}

QString MainController::getPatientsDir()
{
    return patientsDir;
}

// Checks the request, then queues one call per DICOM object for the DICOM thread and returns; the
// outcomes arrive in onDicomGenerationCompleted(). Each early exit also calls finishDicomStep(),
// because the report job waits for that call to end.
void MainController::generateDicomReport()
{
    if (!DicomRequestMap::hasAnyMeasurement(reportRequest)) {
        if (verboseLogging)
            qCDebug(lcApp) << "[DICOM] No eye measurement data available. Aborting DICOM generation.";
        emit dicomReportFinished(false, QStringLiteral("No eye measurement data available"));
        m_reports->finishDicomStep(false, QStringLiteral("No eye measurement data available"));
        return;
    }
    // A DICOM file without the documents the user asked to embed would pass for complete.
    const QString missing = DicomRequestMap::missingDocuments(reportRequest);
    if (!missing.isEmpty()) {
        if (verboseLogging)
            qCDebug(lcApp).noquote() << "[DICOM]" << missing;
        emit dicomReportFinished(false, missing);
        m_reports->finishDicomStep(false, missing);
        return;
    }
    const QList<DicomRequestMap::Object> objects = DicomRequestMap::objects(reportRequest, verboseLogging);
    // Records how many answers belong to this report before any call is sent: a request with two
    // objects starts with unanswered = 2. The request is copied, since the member may hold a newer
    // report by the time the answers come.
    pendingDicomJobs.append({reportRequest, static_cast<int>(objects.size()), true, {}});
    for (const DicomRequestMap::Object &object : objects) {
        // Runs the lambda in the wrapper's thread. Path and map are captured as copies because the
        // loop's list is gone long before a queued call is carried out.
        QMetaObject::invokeMethod(
            dicomWrapper,
            [wrapper = dicomWrapper, path = object.path, map = object.map] { wrapper->generateDicom(path, map); },
            Qt::QueuedConnection);
    }
}

// Counts the answers of the oldest pending report and, at its last one, tells the outcome once for
// all its files.
void MainController::onDicomGenerationCompleted(bool success, QString message)
{
    // The wrapper answers its calls in order, one answer each; a report's files end together.
    if (pendingDicomJobs.isEmpty()) {
        // An answer that belongs to no recorded report is passed on as it is, without ending a
        // report job.
        emit dicomReportFinished(success, message);
        return;
    }
    // Answers carry no identification; the first entry is the right one only as long as calls are
    // queued and answered in the same order.
    PendingDicom &pending = pendingDicomJobs.first();
    // The first failure is what the report's outcome tells; the files written are said when all are.
    if (pending.ok && !success)
        pending.messages = QStringList{message};
    else if (pending.ok)
        pending.messages << message;
    // Must follow the two branches above, which need the state before this answer. Example with
    // three files: success "a" gives messages {a}; failure "b" replaces them with {b} and clears
    // ok; success "c" then adds nothing, so the outcome tells "b" alone.
    pending.ok = pending.ok && success;
    // With two files the first answer brings the count to 1 and returns; the second brings it to 0
    // and completes the report.
    if (--pending.unanswered > 0)
        return;
    // Taken out as a copy before any signal is sent: the reference to the entry is no longer valid
    // after this line, and a slot that starts another report finds the queue already advanced.
    const PendingDicom done = pendingDicomJobs.takeFirst();
    // The embedded temporary documents go only if all files of the report were written; after a
    // failure they stay.
    if (done.ok)
        DicomRequestMap::deleteTemporaryDocuments(done.job, verboseLogging);
    const QString said = done.messages.join(QLatin1Char('\n'));
    emit dicomReportFinished(done.ok, said);
    // A newer report may have replaced reportRequest meanwhile. The flag is cleared only while
    // both paths still match the finished report, so the newer one keeps its DICOM step.
    if (done.job.dicomPath == reportRequest.dicomPath && done.job.pdfPath == reportRequest.pdfPath)
        reportRequest.needDicom = false;
    // The DICOM file is the report job's last output: the job ends here.
    m_reports->finishDicomStep(done.ok, said);
}

// ---- patient database initialisation ---------------------------------------------------

void MainController::loadDatabase()
{
    // One initialisation at a time. deleteDbInitCtl() clears the pointer, which lets a later try
    // through.
    if (dbLoader)
        return;
    // SQLite creates no folders; the file lives in the local storage's "Databases" folder.
    QDir().mkpath(patientsDir + QStringLiteral("/Databases"));
    // A controller of its own, apart from dbWorker, that lives for this one initialisation.
    dbLoader = new DbController(patientsDir);
    dbLoaderThread = new QThread();
    dbLoader->moveToThread(dbLoaderThread);
    connect(dbLoaderThread, &QThread::started, dbLoader, &DbController::initializeDatabase);
    // Connected before onDbInitFinished(), and Qt delivers in that order: the thread is ended and
    // the pointers are null by the time the outcome is handled, so loadDatabase() can be called
    // again from there.
    connect(dbLoader, &DbController::finished, this, &MainController::deleteDbInitCtl);
    connect(dbLoader, &DbController::finished, this, &MainController::onDbInitFinished);
    // Sent just before finished(), so the problem is known when the status shows.
    connect(dbLoader, &DbController::databaseProblem, this,
            [this](const QString &cause, const QString &file, const QString &backup) {
                // The map is both what the interface shows and what is compared on a repeated try.
                // Its "cause" also decides in onDbInitFinished() whether there is another try.
                const QVariantMap problem{
                    {QStringLiteral("cause"), cause},
                    {QStringLiteral("file"), QDir::toNativeSeparators(file)},
                    {QStringLiteral("folder"), QDir::toNativeSeparators(patientsDir + QStringLiteral("/Databases"))},
                    {QStringLiteral("backup"), QDir::toNativeSeparators(backup)}};
                // A file still held at the next try is no news.
                if (problem == m_databaseProblem)
                    return;
                m_databaseProblem = problem;
                emit databaseProblemChanged();
            });
    // The loader lives on its thread: it is deleted there as the thread ends.
    connect(dbLoaderThread, &QThread::finished, dbLoader, &QObject::deleteLater);
    // Started after all connections are made, so neither the started signal nor a quick outcome is
    // lost.
    dbLoaderThread->start(QThread::InheritPriority);
}

void MainController::deleteDbInitCtl()
{
    // Also covers a second call, which finds the pointer already cleared.
    if (!dbLoaderThread)
        return;
    dbLoaderThread->quit();
    // Blocks this thread, but briefly: the loader has sent its outcome and just the thread's event
    // loop has to end. The loader object itself is deleted as the thread finishes.
    dbLoaderThread->wait();
    dbLoaderThread->deleteLater();
    dbLoader = nullptr;
    dbLoaderThread = nullptr;
}

// An empty status means success; any other text is the reason of the failure. Both the first try
// and the repeated ones end here.
void MainController::onDbInitFinished(QString status)
{
    if (status.isEmpty()) {
        if (!m_databaseProblem.isEmpty()) {
            // The other program let the file go: in use from now on, without a restart.
            qCWarning(lcApp) << "[MainController] the patient database is free again and in use";
            // Cleared before the signal, so a page that reads the problem in reaction to it sees
            // none.
            m_databaseProblem.clear();
            emit databaseProblemChanged();
            if (m_sync)
                m_sync->setDatabaseUsable();
        }
        // Forgetting the last failure makes a later one with the same text count as new in the
        // log.
        m_dbInitFailure.clear();
        // The uploads and the ready flag come before databaseUpdated(), whose listeners start
        // reading the database.
        m_uploads->setDatabaseReady();
        m_patientDbReady = true;
        emit databaseUpdated();
        return;
    }
    // The file stays as it was before the attempt: the interface shows the database error and
    // the synchronisation copies nothing into it. A file another program holds is tried again
    // until it is free; any other trouble waits for the next start.
    if (status != m_dbInitFailure)
        qCWarning(lcApp).noquote() << "[MainController] patient database initialisation failed:" << status;
    // Kept to compare with the next try: a file held for a long time fails again after each pause
    // with the same text and is logged once, not once per try.
    m_dbInitFailure = status;
    // The synchronisation is told at the first failure; repeated tries leave it as it is until
    // setDatabaseUsable() above.
    if (m_sync && !m_sync->databaseFailed())
        m_sync->setDatabaseFailed();
    // The cause is already known here because databaseProblem is sent before finished. Example: a
    // file released after 10 s is tried at about 0, 3, 6, 9 and 12 s and comes into use at the
    // last of these, without a restart. Not during shutdown, when a new loader thread would have
    // to be waited for.
    if (m_databaseProblem.value(QStringLiteral("cause")).toString() == QLatin1String("inUse") && !cleanupInProgress)
        Timing::singleShot(DatabaseInUseRetryMs, this, [this] { loadDatabase(); });
}

// ---- patient and result operations ------------------------------------------------------

PatientService *MainController::patientService()
{
    // Made once, and the relays are connected with it; the constructor makes the first call. The
    // lambda hands out the display options as they are at each use.
    if (!m_patients) {
        m_patients = new PatientService(
            patientsDir, [this]() { return m_settings.display; }, this);
        m_patients->setVerbose(verboseLogging);
        connect(m_patients, &PatientService::databaseUpdated, this, &MainController::databaseUpdated);
        connect(m_patients, &PatientService::databaseSaved, this, &MainController::databaseSaved);
        connect(m_patients, &PatientService::exportFailed, this, &MainController::exportFailed);
        connect(m_patients, &PatientService::exportNothingSelected, this, &MainController::exportNothingSelected);
        connect(m_patients, &PatientService::exportProgress, this, &MainController::exportProgress);
        connect(m_patients, &PatientService::exportCancelled, this, &MainController::exportCancelled);
    }
    return m_patients;
}

QString MainController::addPatient()
{
    return patientService()->addPatient();
}

QString MainController::createPatient(QString plainStudyId)
{
    return patientService()->createPatient(plainStudyId);
}

bool MainController::assignResultToPatient(QString plainStudyId, int patientId, QString serialNumber, int resetIndex)
{
    return patientService()->assignResultToPatient(plainStudyId, patientId, serialNumber, resetIndex);
}

bool MainController::dbDeletePatient(QString studyId)
{
    return patientService()->dbDeletePatient(studyId);
}

bool MainController::dbDeleteRecord(int patientId, QString serialNumber, int resetIndex)
{
    // The synchronisation is told only after the rows are really gone; a failed deletion must
    // leave its view of the copied records unchanged.
    const bool ok = patientService()->dbDeleteRecord(patientId, serialNumber, resetIndex);
    // A deleted series the device still holds is copied again at the next connection.
    if (ok && m_sync)
        m_sync->forgetDeletedRecords(false);
    return ok;
}

QVariantList MainController::patientsCopiedAgain(QString serialNumber, int resetIndex, QVariantList deleted)
{
    return patientService()->patientsCopiedAgain(serialNumber, resetIndex, deleted);
}

QVariantList MainController::notCopiedDeviceResults()
{
    // Without a synchronisation or a known serial number there is no device to ask about, and the
    // list is empty.
    if (!m_sync || device->record().serialNumber.isEmpty())
        return {};
    return m_sync->refusedResults(device->record().serialNumber, device->record().resetIndex);
}

bool MainController::dbRestore()
{
    const bool ok = patientService()->dbRestore();
    // The device still holds its results: the log shows them again at once, not only after the
    // next measurement.
    if (ok && m_sync)
        m_sync->copyAgainAfterErase();
    return ok;
}

void MainController::updateOldDB()
{
    patientService()->updateOldDB();
}

QVariantList MainController::getAllPatients()
{
    return patientService()->getAllPatients();
}

int MainController::getAndUpdateQuickstart()
{
    return patientService()->getAndUpdateQuickstart();
}

int MainController::getConnectedResetIndex(QString serialNumber)
{
    return patientService()->getConnectedResetIndex(serialNumber);
}

QStringList MainController::getDistinctSerialNumbers(QString dateFrom, QString dateTo)
{
    return patientService()->getDistinctSerialNumbers(dateFrom, dateTo);
}

PatientLogModel *MainController::patientLogModel()
{
    // Made at first use. Changes before that need no notice, since the model has read nothing yet;
    // from then on each of the three signals makes it read again.
    if (!m_patientLogModel) {
        m_patientLogModel = new PatientLogModel(this);
        m_patientLogModel->setBasePath(patientsDir);
        // The index of the shown fields is read again after any change of the stored rows.
        connect(this, &MainController::databaseUpdated, m_patientLogModel, &PatientLogModel::invalidate);
        connect(this, &MainController::patientLogRecordsArrived, m_patientLogModel, &PatientLogModel::invalidate);
        connect(this, &MainController::dbStatusChanged, m_patientLogModel, &PatientLogModel::invalidate);
    }
    return m_patientLogModel;
}

QVariantList MainController::getFilteredRecords(bool patientsTab, QString filter, QString connectedSN,
                                                int connectedResetIdx, QString snFilter, QString dateFrom,
                                                QString dateTo)
{
    return patientService()->getFilteredRecords(patientsTab, filter, connectedSN, connectedResetIdx, snFilter, dateFrom,
                                                dateTo);
}

QVariantList MainController::getUnassignedFilteredRecords(QString filter)
{
    return patientService()->getUnassignedFilteredRecords(filter);
}

QVariantList MainController::getInfoRowsByStudyId(QString plainStudyId)
{
    return patientService()->getInfoRowsByStudyId(plainStudyId);
}

QVariantMap MainController::getPatient(QString plainStudyId)
{
    return patientService()->getPatient(plainStudyId);
}

QVariantList MainController::getResultsForEye(QString eye, int patientId, QString serialNumber, int resetIndex)
{
    return patientService()->getResultsForEye(eye, patientId, serialNumber, resetIndex);
}

QString MainController::getResultsFingerprint(QVariantList series)
{
    return patientService()->getResultsFingerprint(series);
}

QVariantMap MainController::getResultsTable(QVariantList series)
{
    return patientService()->getResultsTable(series);
}

QString MainController::getStudyIdForPatient(QString serialNumber, int patientId, int resetIndex)
{
    return patientService()->getStudyIdForPatient(serialNumber, patientId, resetIndex);
}

bool MainController::isStudyResultAssignedToPatient(QString studyId)
{
    return patientService()->isStudyResultAssignedToPatient(studyId);
}

bool MainController::studyIdExistsInPatients(QString plainStudyId)
{
    return patientService()->studyIdExistsInPatients(plainStudyId);
}

bool MainController::unassignResult(QString date)
{
    return patientService()->unassignResult(date);
}

bool MainController::unassignResult(QString date, int patientId, QString serialNumber, int resetIndex)
{
    return patientService()->unassignResult(date, patientId, serialNumber, resetIndex);
}

bool MainController::updatePatientField(QString key, QVariant value, QString plainStudyId)
{
    return patientService()->updatePatientField(key, value, plainStudyId);
}

bool MainController::updatePatientStudyId(QString newPlainId, QString oldPlainId)
{
    return patientService()->updatePatientStudyId(newPlainId, oldPlainId);
}

bool MainController::updatePdfCounter(int patientId, QString serialNumber, int resetIndex, QString datetime,
                                      QString eye, QString measureMode, QString softwareVersion)
{
    return patientService()->updatePdfCounter(patientId, serialNumber, resetIndex, datetime, eye, measureMode,
                                              softwareVersion);
}

void MainController::copyPatientInfo(QString plainStudyId)
{
    Q_UNUSED(plainStudyId) // the pages reload from the database themselves
}

void MainController::dbDownload()
{
    patientService()->dbDownload();
}

void MainController::exportSelectionToCSV(QVariantList list)
{
    patientService()->exportSelectionToCSV(list);
}

bool MainController::saveDatabase(QString path)
{
    return patientService()->saveDatabase(path);
}

void MainController::discardExport()
{
    patientService()->discardExport();
}

void MainController::cancelExport()
{
    patientService()->cancelExport();
}

bool MainController::exportToTextFile(QString filename, QString content)
{
    return patientService()->exportToTextFile(filename, content);
}

// ---- settings -------------------------------------------------------------------------

void MainController::applyDefaultConfiguration()
{
    m_settings.applyDefaults(QLocale::system().name());
}

void MainController::loadSettings()
{
    // Three outcomes: a readable file is used; a damaged one still counts as loaded but is marked,
    // and is written anew; a missing one gives false and leads to the defaults below.
    const bool loaded = m_settings.load(settingsFilePath());
    // The damaged file was kept aside; the settings in use replace it at once.
    if (loaded && m_settings.damaged())
        saveSettings();
    if (!loaded) {
        // A lost settings.ini is not worth a dead application: start over with defaults.
        qCWarning(lcApp) << "[MainController] settings.ini is missing, writing default settings";
        applyDefaultConfiguration();
        saveSettings();
        m_settings.load(settingsFilePath());
    }
}

// A failed write is reported but undoes nothing: the values in m_settings remain in use for this
// run, and callers get no return value to check.
void MainController::saveSettings()
{
    if (!m_settings.save(settingsFilePath())) {
        if (verboseLogging)
            qCWarning(lcApp) << "**** ERROR: Could not create settings file: " << settingsFilePath();
        qCWarning(lcApp) << "[MainController] settings.ini cannot be written; changes are kept until exit only";
        // The defaults written at start fail before any window listens: told once the loop runs.
        if (m_constructed)
            emit settingsSaveFailed();
        else
            QMetaObject::invokeMethod(this, &MainController::settingsSaveFailed, Qt::QueuedConnection);
    }
}

// To be called after each change of m_settings.display, otherwise the two views go on showing the
// former choice.
void MainController::publishStoredDisplayOptions()
{
    m_displayOptions->setStored(m_settings.display);
    m_deviceDisplayOptions->setStored(m_settings.display);
}

// Runs at each state of the device and when the link leaves the connected state. Without a link
// the device's units are cleared from both views, which leaves them the stored options.
void MainController::publishDeviceUnits()
{
    if (bluetooth->status() != ProjectEnums::CONNECTED) {
        m_displayOptions->clearDeviceUnits();
        m_deviceDisplayOptions->clearDeviceUnits();
        return;
    }
    const DisplayOptionsRule::DeviceUnits units = device->state()->units();
    m_displayOptions->takeDeviceUnits(units);
    m_deviceDisplayOptions->takeDeviceUnits(units);
}

// Changes one option by its name and returns whether the value was really taken. Unknown names
// change nothing.
bool MainController::setDisplayOption(const QString &name, int value)
{
    // A pointer to the member of the options struct, null for an unknown name. It serves below
    // both to set the value and to read back what was stored.
    const auto field = DisplayOptions::fieldNamed(name);
    if (!field) {
        qCWarning(lcApp) << "No display option" << name;
        return false;
    }
    // The others as the pages show them: a choice made while matching the device keeps its units.
    t_UnitDisplayOptions wanted = m_displayOptions->values();
    wanted.*field = value;
    // An option outside its list keeps its stored value: the file holds only values it reads back.
    m_settings.setDisplay(wanted);
    saveSettings();
    publishStoredDisplayOptions();
    // Sent also when the value was refused, so a control that already shows the new choice can go
    // back to the stored one.
    emit displayOptionSet();
    // Compares with what the settings kept. If the stored value is 1 and an unlisted 9 is asked
    // for, setDisplay() leaves 1, and the answer is false.
    return m_settings.display.*field == value;
}

void MainController::getPdfConfig()
{
    emit readFinished(m_settings.pdfConfigJson());
}

void MainController::setPdfConfig(QString storeName, QString storeAddress, QString storeLogoDir,
                                  double visualExamHandle1, double visualExamHandle2, QString customMessage,
                                  int customMessageCheck)
{
    // settings.ini keeps a local path, also when a file dialog's URL comes in.
    if (storeLogoDir.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        storeLogoDir = SupportArchive::resolveUserSelectedPath(storeLogoDir);
    // A threshold that is no finite number (a lone "." in the field) or out of range keeps the
    // stored one.
    m_settings.setPdf(t_PdfReport{storeName, storeAddress, storeLogoDir, visualExamHandle1, visualExamHandle2,
                                  customMessage, customMessageCheck});
    saveSettings();
}

void MainController::getScreeningOptions()
{
    emit getScreeningConfigurationResults(m_settings.screeningJson());
}

void MainController::setScreeningConfiguration(bool enable, bool showPopUp)
{
    m_settings.screeningMode = enable;
    m_settings.screeningPopUp = showPopUp;
    saveSettings();
    emit setScreeningConfigurationResults();
}

void MainController::getLanguageValidationOptions()
{
    emit getLanguageValidationConfigurationResults(m_settings.languageValidationJson());
}

QString MainController::getCurrentLanguage()
{
    return m_settings.language;
}

// Stores the language, installs the matching Qt translations and announces it. Everything after
// the first step uses m_settings.language and not the argument, so a refused code leaves the
// former language fully in use.
void MainController::setCurrentLanguage(QString newLanguage)
{
    // Every start sets the stored language again: settings.ini already holds an unchanged one.
    if (newLanguage != m_settings.language && m_settings.setLanguage(newLanguage))
        saveSettings();
    // Qt's own dialogs and buttons follow the interface language; the texts Qt has no
    // translation of come from the interface texts of that language.
    const int index = LanguageCodes::indexOf(m_settings.language);
    // Empty for a code that has no column, which keeps the index -1 away from the array.
    const QString column = index >= 0 ? QString::fromLatin1(LanguageCodes::all()[index].column) : QString();
    const QString database = LanguageDatabase::databaseFile(patientsDir + QStringLiteral("/Databases/"));
    // The lambda carries its own copies of the file path and the column and uses no member, so it
    // does not depend on when it is run or on later changes of the language.
    QtTranslations::install(m_settings.language, [database, column] {
        const QStringList table{QStringLiteral("Settings")};
        const QVariantMap read = InterfaceTexts::forColumn(InterfaceTexts::read(database, table), table, column);
        QHash<QString, QString> texts;
        // The result holds a map "tables" from table name to rows, each row a list of text key and
        // text. A missing table gives an empty list, and no texts.
        const QVariantList rows = read.value(QStringLiteral("tables")).toMap().value(table.first()).toList();
        for (const QVariant &row : rows) {
            const QVariantList cells = row.toList();
            // value(1) of a row that is too short is an invalid variant and thus an empty text,
            // which is left out below: an untranslated key then stays without an entry instead of
            // showing a blank button.
            const QString text = cells.value(1).toString();
            if (!text.isEmpty())
                texts.insert(cells.value(0).toString(), text);
        }
        return texts;
    });
    // Sent also when the language did not change, since the start sets the stored one through this
    // same method and waits for the announcement.
    emit languageValuesSet();
}

int MainController::getDataUsagePolicy()
{
    return m_settings.dataUsagePolicy;
}

void MainController::setDataUsagePolicy(int dataUsage)
{
    if (m_settings.setDataUsagePolicy(dataUsage))
        saveSettings();
    // Takes the value back from the settings rather than the argument: if the settings refused it,
    // the uploads keep following the policy that is stored.
    m_uploads->setConsent(m_settings.dataUsagePolicy);
}

QVariantList MainController::buildLanguageOptions(QJsonObject validationJson)
{
    return AppSettings::buildLanguageOptions(validationJson);
}

// Reads the shipped country list and sends the sorted names. On an unreadable file or unexpected
// JSON it returns without a signal, and says so in the log only when logging is verbose.
void MainController::obtainWorldCountriesList()
{
    if (verboseLogging)
        qCDebug(lcApp) << "[MainController] - obtainWorldCountriesList";
    const QString path = QStringLiteral(":/assets/countriesList/countries.json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (verboseLogging)
            qCWarning(lcApp) << "Failed to open file:" << path;
        return;
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &err);
    if (err.error != QJsonParseError::NoError) {
        if (verboseLogging)
            qCWarning(lcApp) << "JSON parse error:" << err.errorString();
        return;
    }
    if (!doc.isArray()) {
        if (verboseLogging)
            qCWarning(lcApp) << "Expected JSON array.";
        return;
    }
    QStringList names;
    for (const QJsonValue &v : doc.array()) {
        if (!v.isObject())
            continue;
        // An element {"name": {"common": "Spain"}} gives "Spain". A missing level yields an empty
        // object or string instead of an error, and the check below skips it.
        const QString common =
            v.toObject().value(QStringLiteral("name")).toObject().value(QStringLiteral("common")).toString();
        if (!common.isEmpty())
            names << common;
    }
    // The file lists the countries by code; the user looks a name up in the order of the
    // interface language.
    QCollator collator(LanguageCodes::locale(m_settings.language));
    // Compares by the rules of the interface language, not by character codes: a plain comparison
    // would put "Österreich" behind "Zypern" in a German list. Names that compare equal keep the
    // file's order.
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    emit sendWorldCountriesListToQML(names);
}

void MainController::updateScreeningCfg(QVariantMap screeningCfg)
{
    // Translates the property name into the key the device uses. An unknown property name would
    // give an invalid variant and so an empty key, without any error.
    DeviceShadowKeys keys;
    // Emitting the signal is what sends the settings: requestNewSettingsShadow() is connected to
    // it in initBluetoothManager(). Calling that slot as well would send them twice.
    emit newSettingsShadow(
        QJsonObject{{keys.property("screening_cfg").toString(), QJsonObject::fromVariantMap(screeningCfg)}});
}

// ---- PIN lock ---------------------------------------------------------------------------

bool MainController::checkifLoginFileExists()
{
    return pinLock->loginFileExists();
}

QString MainController::generatePUK(QString pin)
{
    return pinLock->generatePUK(pin);
}

bool MainController::checkPIN(QString enteredPIN)
{
    const bool ok = pinLock->checkPIN(enteredPIN);
    // The uploads learn of the login from a correct PIN; checkPUK() does not tell them.
    if (ok)
        m_uploads->setLoggedIn();
    return ok;
}

bool MainController::checkPUK(QString enteredPUK)
{
    return pinLock->checkPUK(enteredPUK);
}

int MainController::loginLockRemainingSeconds()
{
    return pinLock->lockRemainingSeconds();
}

// ---- patient reports --------------------------------------------------------------------

int MainController::generatePdfReport(QVariantMap request)
{
    // Turns the wizard's map into a typed request, makes its paths local and hands it to the
    // report controller. A return of 0 means refused. The request comes back through
    // dicomStepRequested when its DICOM step is due.
    ReportRequest r;
    if (!ReportRequest::fromMap(request, &r)) {
        qCWarning(lcReports) << "[MainController] A report request without its patient or its sections: refused";
        return 0;
    }
    // The report reads its texts from the translation database: not before the start's check.
    if (m_languageChecked.valid())
        m_languageChecked.wait();
    // The wizard sends what its file dialogs returned: file URLs or plain paths.
    QVariantList jpgFiles;
    for (const QVariant &url : r.jpgPaths)
        jpgFiles << PatientService::absoluteLocalPath(url.toString());
    r.jpgPaths = jpgFiles;
    r.pdfPath = PatientService::absoluteLocalPath(r.pdfPath);
    r.dicomPath = PatientService::absoluteLocalPath(r.dicomPath);
    return m_reports->generatePdfReport(r);
}

QStringList MainController::existingFiles(QStringList urls)
{
    // Returns the entries in the form they were given, URL or path, so the caller can match them
    // with its own list. Order and duplicates are kept; folders, empty entries and files that are
    // gone are left out.
    QStringList existing;
    for (const QString &url : urls) {
        const QString path = PatientService::absoluteLocalPath(url);
        if (!path.isEmpty() && QFileInfo(path).isFile())
            existing << url;
    }
    return existing;
}

int MainController::chooseFile(QVariantMap request)
{
    // The connection belongs inside this block: made at each call, it would announce a single
    // choice as many times as the dialog had been opened.
    if (!m_fileChooser) {
        m_fileChooser = new FileChooser(this);
        connect(m_fileChooser, &FileChooser::chosen, this, &MainController::fileChosen);
    }
    return m_fileChooser->open(FileChoice::fromRequest(request));
}

int MainController::reportPageCount(QVariantMap sections, QVariantMap selectedOD, QVariantMap selectedOS)
{
    return ReportController::pageCount(ReportRequest::readSections(sections), selectedOD, selectedOS);
}

bool MainController::copyStoreLogoToLocalFolder(QString sourcePath)
{
    return m_reports->copyStoreLogoToLocalFolder(sourcePath);
}

// ---- cloud jobs ----------------------------------------------------------------------------

void MainController::createCloudJobs()
{
    // Starts its tasks before the jobs are built, so reading the texts runs alongside the rest of
    // the set-up.
    languageDbCheck();
    m_updates = new UpdateJobs(
        &m_settings, [this]() { saveSettings(); }, patientsDir + QStringLiteral("/Databases/"), this);
    // Asks the update job at each use, because the folder can change while the program runs. Both
    // lambdas reach into this object, which as parent outlives the jobs that hold them.
    auto channel = [this]() {
        return m_updates->updateFolder();
    };
    auto language = [this]() {
        return m_settings.language;
    };
    m_uploads = new UploadJobs(patientsDir, channel, language, this);
    // Gives the stored policy at the start; later changes arrive through setDataUsagePolicy().
    m_uploads->setConsent(m_settings.dataUsagePolicy);
    m_support = new SupportTicketJob(channel, language, this);
    m_connectivity = new ConnectivityCheck(this);
    connect(m_connectivity, &ConnectivityCheck::checked, this, &MainController::connectivityChecked);

    connect(m_updates, &UpdateJobs::firmwareAvailable, this, &MainController::firmwareAvailable);
    connect(m_updates, &UpdateJobs::appAvailable, this, &MainController::appAvailable);
    connect(m_updates, &UpdateJobs::firmwareOfflineAvailable, this, &MainController::firmwareOfflineAvailable);
    connect(m_updates, &UpdateJobs::firmwareNetworkError, this, &MainController::firmwareNetworkError);
    connect(m_updates, &UpdateJobs::firmwareServerError, this, &MainController::firmwareServerError);
    connect(m_updates, &UpdateJobs::appNetworkError, this, &MainController::appNetworkError);
    connect(m_updates, &UpdateJobs::appServerError, this, &MainController::appServerError);
    connect(m_updates, &UpdateJobs::langNetworkError, this, &MainController::langNetworkError);
    connect(m_updates, &UpdateJobs::langServerError, this, &MainController::langServerError);
    connect(m_updates, &UpdateJobs::languageDownloadRefused, this, &MainController::languageDownloadRefused);
    connect(m_updates, &UpdateJobs::getLanguageValidationConfigurationResults, this,
            &MainController::getLanguageValidationConfigurationResults);
    connect(m_updates, &UpdateJobs::firmwarePackageReady, this, &MainController::requestNewFirmware);
    connect(m_uploads, &UploadJobs::uploadNetworkError, this, &MainController::uploadNetworkError);
    connect(m_uploads, &UploadJobs::uploadServerError, this, &MainController::uploadServerError);
    connect(m_uploads, &UploadJobs::sendDatabaseToUploadToApiCtl, this, &MainController::sendDatabaseToUploadToApiCtl);
    connect(m_uploads, &UploadJobs::sameDatabasesDetected, this, &MainController::sameDatabasesDetected);
    connect(m_uploads, &UploadJobs::dbComparisonError, this, &MainController::dbComparisonError);
    connect(m_updates, &UpdateJobs::getApp, this, &MainController::getApp);
    connect(m_updates, &UpdateJobs::getLanguage, this, &MainController::getLanguage);
    connect(m_support, &SupportTicketJob::supportNetworkError, this, &MainController::supportNetworkError);
    connect(m_support, &SupportTicketJob::supportServerError, this, &MainController::supportServerError);
    connect(m_support, &SupportTicketJob::sendComplainFormToWrikeFinishedToQML, this,
            &MainController::sendComplainFormToWrikeFinishedToQML);
    connect(m_support, &SupportTicketJob::filedWithoutAttachments, this,
            &MainController::supportTicketFiledWithoutAttachments);
    connect(m_support, &SupportTicketJob::filedAfterCancel, this, &MainController::supportTicketFiledAfterCancel);
    connect(m_support, &SupportTicketJob::ticketMayHaveArrived, this, &MainController::supportTicketMayHaveArrived);
}

void MainController::languageDbCheck()
{
    // The check and the first read of the interface texts run beside the window's set-up.
    const QString databases = patientsDir + QStringLiteral("/Databases/");
    // Other jobs keep their files in that folder from the start on.
    QDir().mkpath(databases);
    // Shared because several places wait for this one result: the read below, the reports, the
    // interface texts and the check for removed texts. The task works on copies of the path and of
    // the flag's pointer and touches no member, as the constructor is still running beside it.
    m_languageChecked = std::async(std::launch::async, [databases, shipped = m_shippedLanguageInstalled] {
                            bool installed = false;
                            const bool inPlace = LanguageDatabase::startupCheck(
                                databases, LanguageDatabase::shippedResources(), &installed);
                            // Stored before the task ends, so whoever has waited for
                            // m_languageChecked reads the final value.
                            shipped->store(installed);
                            return inPlace;
                        }).share();
    // The stored language's column alone (English for a code no column has, as the interface
    // takes it): the interface asks for no other at start.
    const int index = LanguageCodes::indexOf(m_settings.language);
    // A code without a column has index -1 and takes the first entry. The column is remembered, as
    // interfaceTexts() may use the early read for this column alone.
    m_textsAheadColumn = QString::fromLatin1(LanguageCodes::all()[index >= 0 ? index : 0].column);
    m_textsAhead = std::async(std::launch::async, [databases, checked = m_languageChecked, c = m_textsAheadColumn] {
        // Keeps the read from opening the file while the check may still be replacing it. The two
        // tasks run one after the other, though both beside the window's set-up.
        checked.wait();
        return InterfaceTexts::read(LanguageDatabase::databaseFile(databases), LanguageDatabase::requiredTables(), c);
    });
}

QString MainController::unwritableDataFolder()
{
    // Waits for the check if it still runs. A check that answers false gives the data folder for
    // the message to the user; otherwise the answer is empty.
    return m_languageChecked.valid() && !m_languageChecked.get() ? appDataDir : QString();
}

// Gives the texts of the asked tables in one column, from the read made at the start if that fits
// and otherwise from the file.
QVariantMap MainController::interfaceTexts(QStringList tables, QString column)
{
    // The start's read, once; waiting for it also waits for the start's check of the file.
    const bool hadAhead = m_textsAhead.valid();
    // get() takes the result out of the future, so valid() is asked first. The early read is used
    // up here even if it does not fit this call; later calls read the file.
    const InterfaceTexts::Read ahead = hadAhead ? m_textsAhead.get() : InterfaceTexts::Read{};
    if (m_languageChecked.valid())
        m_languageChecked.wait();
    const QStringList aheadTables = LanguageDatabase::requiredTables();
    // One table outside those of the early read is enough to read anew. An empty list counts as
    // covered.
    const bool covered = std::all_of(tables.cbegin(), tables.cend(),
                                     [&aheadTables](const QString &t) { return aheadTables.contains(t); });
    // Another column, or a read that failed (its error is the full read's to give), reads anew.
    const InterfaceTexts::Read read =
        hadAhead && covered && column == m_textsAheadColumn && ahead.error.isEmpty()
            ? ahead
            : InterfaceTexts::read(LanguageDatabase::databaseFile(patientsDir + QStringLiteral("/Databases/")), tables);
    // The early read holds more tables than a page asks for; this step picks the wanted ones, so
    // both sources give the same form of answer.
    return InterfaceTexts::forColumn(read, tables, column);
}

void MainController::updateFirmware()
{
    // The check asks with the version this connection reports: until its first state arrives,
    // the record still holds the connection before (a device restarted into new firmware).
    if (bluetooth->status() == ProjectEnums::CONNECTED && !m_stateOnThisLink) {
        // The request is noted and not sent. Without a connection the method goes on, with
        // whatever the record last held.
        m_firmwareCheckHeld = true;
        return;
    }
    m_firmwareCheckHeld = false;
    // The job reports and compares the connected device's version and channel; without
    // them every check read as firmware older than any release.
    const DeviceShadowRecord &record = device->record();
    // Has to come before updateFirmware(), which works with the device given here.
    m_updates->setDevice(record.serialNumber, record.softwareVersion, record.updateFolder());
    m_updates->updateFirmware();
}

int MainController::checkConnectivity()
{
    return m_connectivity->check(SiteConfig::value(SiteConfig::ConnectivityCheckUrl));
}

void MainController::updateApp()
{
    m_updates->updateApp();
}

// For requests that may come while the window is still being set up: until the first frame they
// are kept in order, afterwards they run at once. The updates of the application and the firmware
// do not pass through here.
void MainController::sendCloudRequest(const std::function<void()> &request)
{
    if (m_cloudHeld)
        m_heldCloudRequests.append(request);
    else
        request();
}

void MainController::firstFrameShown()
{
    // exchange() clears the flag as it reads it, so a second call does not start Bluetooth from
    // here again.
    if (std::exchange(m_bluetoothHeld, false))
        startedBluetooth();
    // Cleared before the held requests run: one that itself leads to sendCloudRequest() is then
    // carried out at once and not put in a list that nobody empties any more.
    m_cloudHeld = false;
    // The list is moved out first, so the loop works on its own copy and a further call finds
    // nothing left to send twice.
    const QList<std::function<void()>> held = std::exchange(m_heldCloudRequests, {});
    for (const std::function<void()> &request : held)
        request();
}

void MainController::updateLanguageValidation()
{
    sendCloudRequest([this] {
        // Before the check, which otherwise would still use the version of texts that are no
        // longer installed and see no need to download them.
        forgetLanguageVersionOfRemovedTexts();
        m_updates->updateLanguageValidation();
    });
}

void MainController::forgetLanguageVersionOfRemovedTexts()
{
    // The flag read below is written by the check's task and means nothing before that has ended.
    if (m_languageChecked.valid())
        m_languageChecked.wait();
    // The start put the shipped texts in place of downloaded ones (refused, or gone): their
    // version went with them, so the next check downloads the cloud's texts again.
    if (!m_shippedLanguageInstalled->exchange(false))
        return;
    // A default-made settings object supplies the value that stands for no download, which keeps
    // that value defined in one place.
    const QString noDownload = AppSettings().languageVersion;
    if (m_settings.languageVersion == noDownload)
        return;
    qCWarning(lcApp).noquote() << "[MainController] the shipped interface texts are in place: their version"
                               << m_settings.languageVersion << "is forgotten";
    m_settings.languageVersion = noDownload;
    saveSettings();
}

void MainController::cancelAppUpdate()
{
    m_updates->cancelAppUpdate();
}

bool MainController::isFirmwareVersionLowerThan(QString version, QString minimum)
{
    return UpdateJobs::isFirmwareVersionLowerThan(version, minimum);
}

void MainController::uploadPatientDbsToAWS()
{
    // Held until the first frame like the language check; the consent and login known to the job
    // are those at the time it runs.
    sendCloudRequest([this] { m_uploads->uploadPatientDbsToAWS(); });
}

void MainController::sendComplainFormToWrike(QString formData, QString uploadedFilepaths)
{
    m_support->sendComplainFormToWrike(formData, uploadedFilepaths);
}

bool MainController::cancelComplainForm()
{
    return m_support->cancel();
}
