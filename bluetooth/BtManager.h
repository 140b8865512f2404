#pragma once

#include "BtRequestKeys.h"
#include "BtResponseKeys.h"
#include "BtSocketWorker.h"
#include "PairedDeviceStore.h"
#include "ProjectEnums.h"
#include "StateReportGate.h"

#include <QBluetoothHostInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothServiceInfo>
#include <QBluetoothSocket>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <type_traits>

class BtAdapter;
class BtScanner;

// The controller's one way to the device: adapter, discovery, paired devices and the UI and DB
// links of one device, with reconnection and the soft reset of the DB link.
//
// Lives on the Bluetooth thread. Every public operation runs there: called from another thread,
// it is a blocking queued invocation, so the caller still gets its answer at once and no member is
// ever touched by two threads. Nothing on the Bluetooth thread waits for another thread.
class BtManager : public QObject
{
    Q_OBJECT
    // Connects its alias to the private slot setAlias.
    friend class BluetoothControl;

public:
    static const QBluetoothUuid UiServiceUuid;
    static const QBluetoothUuid DbServiceUuid;
    static const QString NamePrefix;

    explicit BtManager(const QString &baseDir);
    ~BtManager() override;

    static bool checkLocalAdapterAvailability();
    static bool localAdapterConnectable();

    int state();
    void connectToDevice(const QString &mac);
    void disconnectFromDevice();
    void setBluetoothPower(bool on);
    bool sendRequest(const QJsonObject &request);
    bool sendBinary(const QByteArray &data);
    void setFileTransferSocket(bool ui);
    void setFirmwareSessionFraming(bool atLeast810);
    void resetDbBlockSize();
    void abortDbPartialFrame();
    void socketErrorDetected();
    void startScanning();
    void stopScanning();
    void deletePairedDevice(const QString &mac);
    QString pairedDevicesString(bool emitSignal);
    bool hasUiWorker();
    // The UI link's state reports reach serverResponded one at a time, the newest only, until the
    // receiver calls stateReportTaken() for each (StateReportGate). Off until a receiver asks.
    void gateStateReports();

public slots:
    // The receiver is done with the state report it had; the newest one waiting follows.
    void stateReportTaken();

signals:
    void killBtManager();
    void bluetoothStatusChanged(int status, QString name, QString mac, QString error);
    void pairedDevicesListChanged(QString nameMacList);
    void connectionErrorOccurred(ProjectEnums::BluetoothConnectionError e);
    void scanErrorOccurred(ProjectEnums::BluetoothScanError e);
    void serverResponded(QJsonObject response);
    void framesResponded(QJsonObject response, FrameChunk frames);
    void bluetoothSecurityRequested();
    void badSecurityCode();
    void startTimer();
    void dbConnectionEstablished();
    void dbOutboundInfoAckFlushed();
    void dbRxFrameDropped();
    void uiSocketSendData(QJsonObject data);
    void uiSocketSendBinary(QByteArray data);
    void dbSocketSendData(QJsonObject data);
    void dbSocketSendBinary(QByteArray data);
    void startScanningStarted();
    void bluetoothOffMac();
    void resetDatabaseConnectionRequired();

private slots:
    void bluetoothTurnedOn();
    void bluetoothTurnedOff();
    void bluetoothTurnedOffMac();
    void localDeviceModeChange(QBluetoothLocalDevice::HostMode state);
    void localDevicePairingError(QBluetoothLocalDevice::Error error);
    void localDevicePairingFinished(QBluetoothAddress address, QBluetoothLocalDevice::Pairing pairing);
    void setScanningMode();
    void deviceFound(QBluetoothServiceInfo servInfo);
    void scanFinished();
    void scanCancelled();
    void scanErrorHandler(ProjectEnums::BluetoothScanError e);
    void startConnecting();
    void connectionEstablished();
    void uiConnectionClosed();
    void dbConnectionClosed();
    void connectionError(QBluetoothSocket::SocketError e);
    void connectToDatabaseService();
    void handleDbConnectionEstablished();
    void resetDatabaseConnection();
    void attemptReconnectNow();
    void onUiServerResponded(QJsonObject response);
    void onPairingMessageUnreadable();
    void onProtocolFrameModeDetected(int mode);
    void setAlias(QString alias);

private:
    // Runs `fn` on the manager's thread and returns its result.
    template <typename F> auto onOwnThread(F fn) -> decltype(fn())
    {
        using R = decltype(fn());
        if (QThread::currentThread() == thread())
            return fn();
        if constexpr (std::is_void_v<R>) {
            QMetaObject::invokeMethod(this, fn, Qt::BlockingQueuedConnection);
        } else {
            R result{};
            QMetaObject::invokeMethod(
                this, [&] { result = fn(); }, Qt::BlockingQueuedConnection);
            return result;
        }
    }

    // The operations themselves, on the manager's thread.
    void doConnectToDevice(const QString &mac);
    void doDisconnectFromDevice();
    bool doSendRequest(const QJsonObject &request);
    bool isDatabaseRequest(const QJsonObject &request) const;
    void doSetFirmwareSessionFraming(bool atLeast810);
    void doStartScanning();
    void doStopScanning();
    void startScannerByMode();
    void releaseScanner();
    void scheduleDbConnect(int delayMs);
    // True when a reconnection attempt is pending (scheduled now or before).
    bool scheduleReconnect();
    void setState(int state, const QString &name = {}, const QString &mac = {});
    QBluetoothServiceInfo databaseServiceInfo() const;
    void invokeOnWorker(BtSocketWorker *worker, const char *method);
    void closeWorker(BtSocketWorker *worker);

    bool loadPairedDevices();
    bool savePairedDevices();
    void addPairedDevice(const QBluetoothServiceInfo &service);
    // Passes the waiting state report on when it is due, or arms the timer for when it will be.
    void passStateReport();

    QString baseDir;
    int btState = ProjectEnums::BTOFF;
    QList<QBluetoothHostInfo> localAdapters;
    BtAdapter *localDevice = nullptr;
    BtSocketWorker *uiWorker = nullptr;
    BtSocketWorker *dbWorker = nullptr;
    QBluetoothServiceInfo targetService;
    const BtRequestKeys requestKeys;
    const BtResponseKeys responseKeys;
    BtScanner *scanner = nullptr;
    PairedDeviceStore pairedDevices;
    QList<QBluetoothServiceInfo> discoveredServices;
    int scanningMode = 0;
    QString lastMac;
    bool userDisconnect = false;
    bool osPairingPending = false;
    bool pairingUnreadable = false; // the UI link about to close refused an undecipherable pairing message
    int reconnectAttempts = 0;
    bool reconnectScheduled = false;
    bool reconnecting = false;
    quint64 reconnectGeneration = 0;
    quint64 scanRetryGeneration = 0; // a connect voids the pending retry of a failed scan
    int protocolAttempts = 0;
    int frameMode = BtSocketWorker::NewRawFrame;
    bool handshakeOk = false;
    bool dbAllowed = false;
    bool dbReady = false;
    bool dbConnectScheduled = false;
    bool dbSoftResetActive = false;
    bool dbCloseExpected = false;
    int dbSoftResetRetries = 0;
    bool dbSoftResetRetryArmed = false;
    bool fileTransferOnUi = false;
    QList<QJsonObject> pendingDbRequests;
    bool stateGateOn = false;
    StateReportGate stateReports;
    QTimer *stateReportTimer = nullptr;
    QElapsedTimer stateClock; // monotonic, whatever a test does to the application's clock
    bool verbose = false;
};
