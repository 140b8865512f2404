#pragma once

#include "LogCategories.h"
#include "ProjectEnums.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothServiceDiscoveryAgent>
#include <QBluetoothServiceInfo>
#include <QBluetoothUuid>
#include <QList>
#include <QObject>

class BtDiscovery;

// One discovery of devices of the product: a classic inquiry filtered by name (mode 0), a service
// search by UUID (mode 1), or an inquiry followed by a service search per device (mode 2).
class BtScanner : public QObject
{
    Q_OBJECT
public:
    BtScanner();
    ~BtScanner() override;

    void startDeviceScan(int mode, const QString &namePrefix);
    void startServiceScan(int mode, const QBluetoothUuid &uuid);
    void startDeviceServiceScan(int mode, const QBluetoothUuid &uuid, const QString &namePrefix);
    void stop();
    int mode() const { return m_mode; }

signals:
    void deviceFound(QBluetoothServiceInfo servInfo);
    void scanFinished();
    void scanCancelled();
    void scanError(ProjectEnums::BluetoothScanError e);

private slots:
    void scanServiceFound(QBluetoothServiceInfo serviceInfo);
    void scanServiceFinished();
    void scanServiceCancelled();
    void scanServiceError(QBluetoothServiceDiscoveryAgent::Error e);
    void scanDeviceFound(QBluetoothDeviceInfo deviceInfo);
    void scanDeviceFinished();
    void scanDeviceCancelled();
    void scanDeviceError(QBluetoothDeviceDiscoveryAgent::Error e);

private:
    void startScan();
    void scanServicesOfDevice();

    BtDiscovery *m_discovery = nullptr; // both agents of the seam
    QList<QBluetoothServiceInfo> m_foundServices;
    QList<QBluetoothDeviceInfo> m_foundDevices;
    int m_mode = 0;
    QBluetoothUuid m_uuidFilter;
    QString m_namePrefix;
    int m_deviceIndex = 0;
    QString m_currentDeviceName;
    int m_restartCancels = 0; // cancellations caused by restarting an active agent
    bool m_verbose = lcBt().isDebugEnabled();
};
