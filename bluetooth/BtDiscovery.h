/*
 * Abstract interface for two separate searches, one for devices and one for the services of a
 * single remote device. Each has its own start, stop and active query, and reports through its own
 * set of signals, so listeners work the same with either backend.
 */
#pragma once

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothServiceDiscoveryAgent>
#include <QBluetoothServiceInfo>
#include <QBluetoothUuid>
#include <QObject>

// Classic inquiry and service search, with Qt's signals and error enumerations.
class BtDiscovery : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void startDeviceDiscovery() = 0;
    virtual void stopDeviceDiscovery() = 0;
    virtual bool isDeviceDiscoveryActive() const = 0;
    // The search is narrowed to one address and one service UUID.
    virtual void startServiceDiscovery(const QBluetoothAddress &remote, const QBluetoothUuid &uuid) = 0;
    virtual void stopServiceDiscovery() = 0;
    virtual bool isServiceDiscoveryActive() const = 0;

signals:
    void deviceDiscovered(const QBluetoothDeviceInfo &info);
    void deviceDiscoveryFinished();
    void deviceDiscoveryCanceled();
    void deviceDiscoveryError(QBluetoothDeviceDiscoveryAgent::Error error);
    void serviceDiscovered(const QBluetoothServiceInfo &info);
    void serviceDiscoveryFinished();
    void serviceDiscoveryCanceled();
    void serviceDiscoveryError(QBluetoothServiceDiscoveryAgent::Error error);
};
